// SPDX-License-Identifier: GPL-3.0-or-later
// Debug-build checks of the thread that may use an object and of the lock a function
// needs; with NDEBUG they compile to nothing.
#pragma once

#include <cassert>
#include <mutex>
#include <thread>

namespace host {

// The one thread that may use an object: the thread that made it.
class OwnerThread
{
public:
    // Asserts that the calling thread made the object.
    void check() const
    {
#ifndef NDEBUG
        assert(owner_ == std::this_thread::get_id() && "used from a thread that does not own it");
#endif
    }

private:
#ifndef NDEBUG
    std::thread::id owner_ = std::this_thread::get_id();
#endif
};

// Asserts that `lock` holds `mutex`. A member function named ...Locked takes the lock
// it needs, so that no caller can reach it without one and a debug build sees which.
template <class Mutex>
void AssertHolds([[maybe_unused]] const std::unique_lock<Mutex>& lock, [[maybe_unused]] const Mutex& mutex)
{
    assert(lock.owns_lock() && lock.mutex() == &mutex && "called without the lock it needs");
}

} // namespace host
