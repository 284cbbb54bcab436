// SPDX-License-Identifier: GPL-3.0-or-later
// A file remover whose plain deletion always refuses, as DeleteFileA does for a
// read-only file on Windows, so that every entry tries the trash.
#pragma once

#include <memory>
#include <utility>

#include "host/host.h"

namespace testsupport {

class RefusingRemover : public host::FileRemover
{
public:
    explicit RefusingRemover(std::unique_ptr<host::FileRemover> real)
        : real_(std::move(real))
    {
    }
    host::Removal deleteFile(const host::ListedFile&) override
    {
        return host::Removal::Refused(host::Refusal::Denied);
    }
    host::Removal recycle(const host::ListedFile& file) override { return real_->recycle(file); }

private:
    std::unique_ptr<host::FileRemover> real_;
};

} // namespace testsupport
