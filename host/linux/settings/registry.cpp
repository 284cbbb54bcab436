// SPDX-License-Identifier: GPL-3.0-or-later
// HKEY_LOCAL_MACHINE as a hive file in the user's configuration folder.
#include <QFile>
#include <QStandardPaths>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <thread>
#include <utility>

#include "host/linux/linux_host.h"
#include "host/linux/new_file.h"
#include "host/linux/settings/interface_font.h"
#include "host/linux/settings/registry_hive.h"
#include "host/linux/unique_fd.h"
#include "host/registry_keys.h"
#include "host/settings_in_use.h"

namespace host::linux_host {
namespace {

constexpr std::string_view kFontKey = kFontAssociationKey;
constexpr std::string_view kFontValue = kFontAssociationValue;
constexpr mode_t kNewHiveMode = 0600;
// How long a call waits for another process to let go of the settings: kLockWait past the
// last change that process made to the hive, never more than kLongestLockWait in all.
constexpr std::chrono::milliseconds kLockWait(1500);
constexpr std::chrono::milliseconds kLongestLockWait(30000);
constexpr std::chrono::milliseconds kLockRetry(2);

std::filesystem::path HivePath()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        return {};
    return std::filesystem::path(QFile::encodeName(config).toStdString()) / "vantrel" / "machine.reg";
}

// A hive read while holding the lock beside it, which every reader and writer takes, so that
// a read, an edit and the replacement of the file happen as one step.
struct OpenHive
{
    std::filesystem::path path;
    RegistryHive hive;
    mode_t mode = kNewHiveMode;
    UniqueFd lock{-1};
};

// A hidden file beside the hive: ".machine.reg" + suffix.
std::filesystem::path Beside(const std::filesystem::path& hive, std::string_view suffix)
{
    return hive.parent_path() / ("." + hive.filename().string() + std::string(suffix));
}

// Whether the last wait for the lock ran out. Until the lock is had again, another program
// keeps the settings (one stopped, or hung), so a later call tries once and does not wait again.
std::atomic<bool> lockWasHeldElsewhere{false};

// What every write changes: a write replaces the file and sets its time.
struct HiveStamp
{
    ino_t inode = 0;
    timespec modified{};

    explicit HiveStamp(const std::filesystem::path& hive)
    {
        struct stat st
        {
        };
        if (::stat(hive.c_str(), &st) == 0) {
            inode = st.st_ino;
            modified = st.st_mtim;
        }
    }
    bool operator==(const HiveStamp& other) const
    {
        return inode == other.inode && modified.tv_sec == other.modified.tv_sec
            && modified.tv_nsec == other.modified.tv_nsec;
    }
};

enum class Lock { Taken, InUse, Failed };

// Takes the lock file beside the hive (created when missing). Only a regular file is taken for
// one, and the lock ends with the process that holds it, however it ends. flock has no time
// limit, so the lock is tried again after short pauses: a holder that keeps writing the hive
// is busy and waited for, one that changes nothing for kLockWait is stuck (stopped, hung) and
// the caller goes on without the settings.
Lock LockBeside(const std::filesystem::path& hive, UniqueFd& lock)
{
    UniqueFd fd(::open(Beside(hive, ".lock").c_str(),
        O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK, kNewHiveMode));
    struct stat st
    {
    };
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return Lock::Failed;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::time_point giveUp = start + (lockWasHeldElsewhere ? std::chrono::milliseconds(0) : kLockWait);
    HiveStamp seen(hive);
    while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return Lock::Failed;
        const Clock::time_point now = Clock::now();
        if (const HiveStamp stamp(hive); !(stamp == seen)) {
            seen = stamp;
            giveUp = std::min(now + kLockWait, start + kLongestLockWait);
        }
        if (now >= giveUp) {
            lockWasHeldElsewhere = true;
            CountSettingsInUse();
            return Lock::InUse;
        }
        std::this_thread::sleep_for(kLockRetry);
    }
    lockWasHeldElsewhere = false;
    lock = std::move(fd);
    return Lock::Taken;
}

// Replaces the file in one step: a reader sees the old hive or the new one, never a part. The
// temporary file has one fixed name, used under the lock only, so a writer that was killed
// leaves at most that one file, which the next write replaces.
bool Save(const OpenHive& open)
{
    const std::filesystem::path temporary = Beside(open.path, ".tmp");
    ::unlink(temporary.c_str());
    UniqueFd fd(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kNewHiveMode));
    if (fd.get() < 0)
        return false;
    const bool written = WriteAll(fd.get(), open.hive.text()) && ::fchmod(fd.get(), open.mode) == 0
        && ::fsync(fd.get()) == 0;
    const bool closed = ::close(fd.release()) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), open.path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// Reads the file, refusing anything beyond the size a hive may have.
std::optional<std::string> ReadHiveFile(int fd)
{
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)
        || static_cast<std::uintmax_t>(st.st_size) > RegistryHive::kMaxFileSize)
        return std::nullopt;
    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > RegistryHive::kMaxFileSize)
            return std::nullopt;
    }
}

// Opens the hive as RegCreateKeyEx opens a key with full access: only when the hive can be
// written, creating the folder, the file and (when asked) the key. A hive that cannot be parsed
// does not open, so it is never overwritten. The hive stays locked until the result is gone;
// `inUse` tells whether another process kept it locked.
std::optional<OpenHive> OpenForWriting(std::string_view keyPath, bool createKey, bool& inUse)
{
    inUse = false;
    OpenHive open;
    open.path = HivePath();
    if (open.path.empty())
        return std::nullopt;
    std::error_code error;
    std::filesystem::create_directories(open.path.parent_path(), error);
    if (error)
        return std::nullopt;
    // A link to a hive elsewhere is followed, so the rename replaces the hive and not the link.
    if (std::filesystem::is_symlink(open.path, error)) {
        open.path = std::filesystem::canonical(open.path, error);
        if (error)
            return std::nullopt;
    }
    if (::access(open.path.parent_path().c_str(), W_OK | X_OK) != 0)
        return std::nullopt;
    // Anything but a regular file (a pipe, a device, a folder) is no hive: it is not even opened,
    // and no lock file is made beside it.
    struct stat st
    {
    };
    if (::lstat(open.path.c_str(), &st) == 0 ? !S_ISREG(st.st_mode) : errno != ENOENT)
        return std::nullopt;
    const Lock lock = LockBeside(open.path, open.lock);
    inUse = lock == Lock::InUse;
    if (lock != Lock::Taken)
        return std::nullopt;

    UniqueFd fd(::open(open.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK));
    const bool exists = fd.get() >= 0;
    if (!exists && errno != ENOENT)
        return std::nullopt;
    if (exists) {
        if (::access(open.path.c_str(), W_OK) != 0 || ::fstat(fd.get(), &st) != 0)
            return std::nullopt;
        open.mode = st.st_mode & 07777;
        const auto text = ReadHiveFile(fd.get());
        if (!text)
            return std::nullopt;
        auto hive = RegistryHive::Parse(*text);
        if (!hive)
            return std::nullopt;
        open.hive = std::move(*hive);
    }

    if (createKey && (!exists || !open.hive.hasKey(keyPath))) {
        if (!open.hive.createKey(keyPath) || !Save(open))
            return std::nullopt;
    }
    return open;
}

} // namespace

std::optional<RegistryValue> LinuxHost::readMachineValue(std::string_view keyPath, std::string_view valueName)
{
    std::optional<RegistryValue> value;
    {
        bool inUse = false;
        const auto open = OpenForWriting(keyPath, true, inUse);
        if (!open && !inUse)
            return std::nullopt;
        // A hive another program holds reads as if the value were missing.
        if (open)
            value = open->hive.value(keyPath, valueName);
    } // unlocked before fontconfig, which may take a while
    if (!value && SameRegistryName(NormalizeKeyPath(keyPath), kFontKey)
        && SameRegistryName(valueName, kFontValue)) {
        if (auto family = EastAsianFontFamily())
            value = RegistryValue{RegistryValue::Type::String, std::move(*family)};
    }
    return value;
}

bool LinuxHost::writeMachineString(
    std::string_view keyPath, std::string_view valueName, std::string_view text)
{
    bool inUse = false;
    auto open = OpenForWriting(keyPath, false, inUse);
    return open && open->hive.setString(keyPath, valueName, text) && Save(*open);
}

} // namespace host::linux_host
