// SPDX-License-Identifier: GPL-3.0-or-later
// The operating-system services the program relies on, behind one interface.
// Everything above host/ reaches the system only through a Host.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/directory.h"

namespace host {

// One row of the drive list: a mounted volume that stores files.
struct Drive
{
    std::string root; // where the walk starts, e.g. "/", "/mnt/data" or "C:\\"
    std::string label; // the volume's name, shown after the root
};

// A value read from the machine registry.
struct RegistryValue
{
    enum class Type { String, Other };
    Type type = Type::String;
    std::string text; // the string, when type is String
};

// A shortcut to a program, as the desktop shows it.
struct ShellLink
{
    std::string target; // full path of the program
    std::string workingDirectory; // directory to start it in
    std::string description; // name and comment shown to the user
    std::string iconLocation; // file holding the icon
};

// A file as the search listed it: its full path and the directory it was found in.
struct ListedFile
{
    const std::string& path;
    FoundIn foundIn;
};

// Why a listed file stayed in its place.
enum class Refusal {
    None,
    Denied, // the system refused: no permission
    PackageFile, // an installed package owns it; the detail names the package
    InUse, // a running program holds it open; the detail is "PROGRAM (PID)"
    ProtectedFolder, // it lies inside a folder the user protects
    FolderChanged, // its path no longer leads to the folder it was listed in
    ReadOnly, // its file system is mounted read-only
    Failed, // anything else; the detail is the system's own words
};

// What became of a file a remover was asked to remove.
struct Removal
{
    // Removed: deleted now. Trashed: moved into the trash now (it still takes its room
    // there). AlreadyGone: no longer in its place before this call.
    enum class Outcome { Removed, Trashed, AlreadyGone, Refused };
    Outcome outcome = Outcome::Refused;
    Refusal refusal = Refusal::None; // when refused
    std::string detail;

    static Removal Gone() { return {Outcome::Removed, Refusal::None, {}}; }
    static Removal InTrash() { return {Outcome::Trashed, Refusal::None, {}}; }
    static Removal WasGone() { return {Outcome::AlreadyGone, Refusal::None, {}}; }
    static Removal Refused(Refusal why, std::string detail = {})
    {
        return {Outcome::Refused, why, std::move(detail)};
    }
    // True when the file is no longer in its place: removed now, or gone already.
    explicit operator bool() const { return outcome != Outcome::Refused; }
};

// Removes listed files, each only through the directory it was listed in: when that
// directory is no longer what the path leads to, nothing is removed. A file the system
// protects (on Windows a protected system file or one in use; on Linux the same rules,
// kept by the host) resists both ways. One remover serves one delete pass (it may keep
// the last directory open between files, and read once what it protects).
class FileRemover
{
public:
    virtual ~FileRemover() = default;
    // Removes the file; a file already gone counts as gone.
    virtual Removal deleteFile(const ListedFile& file) = 0;
    // Moves the file into the trash: removed when it is there and gone from its place.
    virtual Removal recycle(const ListedFile& file) = 0;
};

// What a run of the system batch did: whether it found the Windows folders its lines
// name (without them it runs no line), and the files it removed with their bytes.
struct BatchReport
{
    bool foldersFound = false;
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
};

// What the system batch would remove, each file as a search lists it.
struct BatchPreview
{
    struct File
    {
        std::string path;
        FoundIn foundIn;
        FoundSize size;
    };
    bool foldersFound = false;
    std::vector<File> files;
};

class Host
{
public:
    virtual ~Host() = default;

    // Directory enumeration: one cursor per walk.
    virtual std::unique_ptr<DirectoryTree> newDirectoryTree() = 0;

    // Deletion of listed files: one remover per pass.
    virtual std::unique_ptr<FileRemover> newFileRemover() = 0;

    // Full path of the running program.
    virtual std::string modulePath() = 0;
    // Why `path` cannot be walked as a directory, in the system's words; empty text
    // when it can.
    virtual std::string directoryProblem(const std::string& path) = 0;
    // The image file of the icon of the program at `programPath`.
    virtual std::string programIconFile(const std::string& programPath) = 0;
    // The user's folder for the program's files that are neither settings nor data
    // (not made here), or empty text when the user has none. On Linux root's is in root's
    // own home: its environment may be another user's (sudo -E, su -m).
    virtual std::string stateDirectory() = 0;
    // Writes `bytes` as the file `name` in `directory`, in place of whatever has that name
    // there, making the folder and its missing parents first when `makeFolder` is set.
    // Linux writes only into a folder of the user's own, which no one else can write to
    // nor move: owned by the effective user, writable by no one else, and reached through
    // folders and links only root and that user can change; the file is new (no link at
    // the name is followed, no FIFO waited on) and only its owner may write to it.
    // Windows does the same in a folder the user (or, elevated, the Administrators group)
    // owns that is no reparse point. Returns empty text when written, otherwise why not,
    // in the C library's words.
    virtual std::string writeOwnFile(
        const std::string& directory, std::string_view name, std::string_view bytes, bool makeFolder)
        = 0;
    // The mounted volumes that store files: on Linux the root first, on Windows the
    // drives in letter order.
    virtual std::vector<Drive> drives() = 0;

    // Machine registry. Reading gives nothing when the key cannot be opened or the
    // value is missing; writing returns false when the key cannot be opened.
    virtual std::optional<RegistryValue> readMachineValue(
        std::string_view keyPath, std::string_view valueName)
        = 0;
    virtual bool writeMachineString(
        std::string_view keyPath, std::string_view valueName, std::string_view text)
        = 0;

    // The system's default language identifier (a Windows LANGID).
    virtual int systemDefaultLanguageId() = 0;
    // The user's desktop folder, or empty text when there is none.
    virtual std::string desktopDirectory() = 0;
    // Writes a shortcut named `name` (without extension) into `directory`.
    virtual void createShellLink(const ShellLink& link, const std::string& directory, const std::string& name)
        = 0;
    // The string resource `id`, or empty text.
    virtual std::string loadString(int id) = 0;
    // Starts a batch file as a separate process without a window; not awaited. Where
    // batchReports() says so, the run leaves a report for batchReport.
    virtual void startBatch(const std::string& path) = 0;
    // Whether this system's batch runs report what they removed (batchReport) and can
    // be previewed (previewBatch); where not, a batch runs unobserved.
    virtual bool batchReports() = 0;
    // The report of the run of the batch at `path` that startBatch began last, once
    // that run has ended; nothing before, or when there is none.
    virtual std::optional<BatchReport> batchReport(const std::string& path) = 0;
    // What the batch at `path` would remove, from a run of it that removes nothing;
    // returns when that run has ended. Nothing where batchReports() says no.
    virtual BatchPreview previewBatch(const std::string& path) = 0;
    // Whether the program runs with the system's full rights (root, an elevated
    // administrator).
    virtual bool runningAsAdministrator() = 0;
};

// The host of the system the program runs on.
Host& SystemHost();

} // namespace host
