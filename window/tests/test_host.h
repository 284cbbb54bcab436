// SPDX-License-Identifier: GPL-3.0-or-later
// The real Linux host with the test's own drives and, where a test asks, its own
// strings and a failing operation.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "host/error.h"
#include "testsupport/directory_tree_proxy.h"
#include "testsupport/system_host_proxy.h"

// The system's own tree, which says that it left directories out for want of files to
// open, as it does under a low limit.
class IncompleteTree : public testsupport::DirectoryTreeProxy
{
public:
    using DirectoryTreeProxy::DirectoryTreeProxy;
    bool incomplete() const override { return true; }
};

class TestHost : public testsupport::SystemHostProxy
{
public:
    std::vector<host::Drive> drives() override
    {
        if (!testDrives.empty())
            return testDrives;
        return SystemHostProxy::drives();
    }
    std::string loadString(int id) override
    {
        const auto it = strings.find(id);
        return it != strings.end() ? it->second : SystemHostProxy::loadString(id);
    }
    std::unique_ptr<host::DirectoryTree> newDirectoryTree() override
    {
        if (failTrees)
            throw host::Error("The device is not ready");
        if (incompleteTrees)
            return std::make_unique<IncompleteTree>(SystemHostProxy::newDirectoryTree());
        return SystemHostProxy::newDirectoryTree();
    }
    std::string modulePath() override { return module.empty() ? SystemHostProxy::modulePath() : module; }
    void startBatch(const std::string& path) override
    {
        startedBatches.push_back(path);
        if (runBatches)
            SystemHostProxy::startBatch(path);
    }

    std::vector<host::Drive> testDrives;
    std::map<int, std::string> strings;
    bool failTrees = false;
    bool incompleteTrees = false;
    std::string module;
    std::vector<std::string> startedBatches;
    bool runBatches = false;
};
