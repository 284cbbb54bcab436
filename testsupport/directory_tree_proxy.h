// SPDX-License-Identifier: GPL-3.0-or-later
// A directory tree that hands every call to another one, to derive from: a test
// overrides only what it changes (a slow disk, a tree that left folders out).
#pragma once

#include <memory>
#include <utility>

#include "host/directory.h"

namespace testsupport {

class DirectoryTreeProxy : public host::DirectoryTree
{
public:
    explicit DirectoryTreeProxy(std::unique_ptr<host::DirectoryTree> inner)
        : inner_(std::move(inner))
    {
    }
    bool openRoot(const std::string& path) override { return inner_->openRoot(path); }
    bool enter(std::string_view name) override { return inner_->enter(name); }
    void leave() override { inner_->leave(); }
    bool read(host::DirectoryListing& listing) override { return inner_->read(listing); }
    host::DirectoryId currentDirectory() const override { return inner_->currentDirectory(); }
    std::optional<std::uint64_t> fileSize(std::string_view name) override { return inner_->fileSize(name); }
    void readAhead(std::shared_ptr<const host::ReadAheadPlan> plan) override
    {
        inner_->readAhead(std::move(plan));
    }
    bool readsSizesLater() const override { return inner_->readsSizesLater(); }
    void requestSize(std::string_view name, std::uint64_t ticket) override
    {
        inner_->requestSize(name, ticket);
    }
    bool takeSizes(std::vector<host::LateSize>& out, std::chrono::milliseconds waitForAll) override
    {
        return inner_->takeSizes(out, waitForAll);
    }
    bool incomplete() const override { return inner_->incomplete(); }

private:
    std::unique_ptr<host::DirectoryTree> inner_;
};

} // namespace testsupport
