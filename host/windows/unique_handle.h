// SPDX-License-Identifier: GPL-3.0-or-later
// Owns a kernel handle (a file, a directory, a token) and closes it.
#pragma once

#include <windows.h>

#include <utility>

namespace host::windows_host {

// Move-only: a handle has one owner at a time, and a moved-from object keeps INVALID_HANDLE_VALUE,
// so its destructor closes nothing.
class UniqueHandle
{
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE handle)
        : handle_(handle)
    {
    }
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept
        : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE))
    {
    }
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        // Without this check a self-move would close the handle and then keep it as if it were
        // still open.
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    // Null and INVALID_HANDLE_VALUE both mean no handle, since Windows calls fail with one or the
    // other; reset closes neither.
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE get() const { return handle_; }
    void reset()
    {
        if (valid())
            CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

} // namespace host::windows_host
