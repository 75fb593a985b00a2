#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/dos/drive_map.h"
#include "services/dos/file_stamp.h"
#include "services/dos/host_names.h"
#include "services/dos/wait_hooks.h"
#include "services/dos/read_blocks.h"

namespace krx::dos {

// The platform's file services over the host file system. Names are DOS paths
// (C:\MAIL\MSG.TXT, \MAIL\X, MSG.TXT, C:MSG.TXT, ..\X) resolved through the drive map;
// under PathRule::Host they are host paths instead, exactly as spelled (/home/ann/x,
// mail/x, back\slash.txt), and the drives only give the drive list its roots.
// Every failure is a RuntimeError with the platform's number.
class FileSystem {
public:
    // Raises StartupError when the working directory lies outside every drive (under the
    // host's rule only when no drive is mapped at all). Roots and the working directory
    // are taken with their symbolic links resolved.
    FileSystem(DriveMap drives, const std::filesystem::path& hostWorkingDirectory,
               HostNames hostNames = HostNames::Bytes, PathRule rule = PathRule::Dos);
    // KRX_DRIVES, the process's working directory and the locale's way of writing names.
    static FileSystem fromEnvironment(PathRule rule = PathRule::Dos);

    char currentDrive() const;
    // DOS form with the host's spelling, no trailing backslash except at a root: C:\home\ann
    std::string currentDirectory() const;
    std::string currentDirectory(char drive) const;  // another drive's is its root
    std::vector<char> drives() const;
    // What choosing a drive in the drive list opens: the drive's current directory ("D:"
    // under the platform's rule, its full path under the host's).
    std::string directoryOfDrive(char drive) const;
    // The separator written between folders: "\", or "/" under the host's rule.
    char separator() const;
    // Whether the path names a file rather than a folder: a last component that is
    // neither "." nor "..", and no separator after it.
    bool namesAFile(std::string_view path) const;

    // The form in which the program holds a host name or path (see HostNames).
    std::string dosFormOf(std::string_view host) const;

    // The name the program was started with is held in DOS form, but it names the file
    // that the caller's own spelling finds: from now on dosName, exactly as written,
    // resolves as the host spelling does, each component matched exactly first, then
    // without regard to case, and created as spelled when it matches nothing.
    void keepCallerSpelling(std::string_view dosName, std::string_view spelling);

    // Whether dosPath names the file of `other` (the same DOS path without regard to
    // case) but reaches another host file than it, as where two names differ only in
    // case and `other` is the name the caller spelled. False for any path that cannot be
    // resolved, and under the host's rule, where no two spellings name one file.
    bool reachesAnotherSpellingOf(std::string_view dosPath, std::string_view other) const;

    // Host path for a DOS path; components matched without regard to case, exact first.
    // Raises 68 for an unmapped drive, 64 for a NUL, a name too long for the host, or a
    // name the platform refuses that matches no existing entry.
    std::filesystem::path resolve(std::string_view dosPath) const;
    // The full DOS form of a DOS path naming a directory (for the directory list), with
    // the host's spelling. Raises 76 when it names no directory.
    std::string fullDirectory(std::string_view dosPath) const;

    // Sorted by name without regard to case; hidden entries (a leading ".") are left out.
    // The pattern holds * and ? wildcards, several separated by ";"; "*.*" matches all.
    std::vector<std::string> subdirectories(std::string_view dosDirectory) const;
    std::vector<std::string> files(std::string_view dosDirectory, std::string_view pattern) const;

    // The file's bytes as dos::readBlocks reads them.
    std::string readBlocks(std::string_view dosPath, ReadAccess access, std::size_t limit) const;

    // Replaces the whole file safely, as dos::replaceFile does.
    void replaceFile(std::string_view dosPath, std::string_view bytes);

    // The same on host paths, for a file outside the drives (the settings file of a Unix
    // host). makeHostDirectories makes the missing folders of a path (mode 0700), at most
    // the last `most` of them, with the run-time error of a failed write when one cannot
    // be made; more missing than that is error 76 and makes none.
    std::string readHostBlocks(const std::filesystem::path& host, ReadAccess access, std::size_t limit) const;
    void replaceHostFile(const std::filesystem::path& host, std::string_view bytes);
    void makeHostDirectories(const std::filesystem::path& host, std::size_t most);

    // The stamp of the file a DOS path names (FileStamp); nothing when it names none.
    std::optional<FileStamp> stampOf(std::string_view dosPath) const;

    // Called around every read, write and directory listing (WaitHooks), so that the
    // program can take what may be a long wait as it takes any other.
    void setWaitHooks(WaitHooks hooks);

private:
    // The hooks' pair around one operation; an operation inside another makes none.
    class Waiting {
    public:
        explicit Waiting(const FileSystem& files);
        ~Waiting();
        Waiting(const Waiting&) = delete;
        Waiting& operator=(const Waiting&) = delete;

    private:
        const FileSystem& m_files;
    };

    // A DOS path taken apart: its drive and the components below the drive's root, in
    // the host's spelling where they match an existing entry.
    struct Location {
        char drive;
        std::vector<std::string> parts;
    };

    // How the components of a path are written: as the program holds names, or as the
    // host spells them.
    enum class Spelling { Dos, Host };
    struct CallerSpelling {
        std::string dosName;
        std::string spelling;
    };

    // Under the host's rule: the host path, each component found by its exact spelling.
    std::filesystem::path hostLocate(std::string_view path, Spelling spelling) const;
    // The host path of any path the program holds, under either rule.
    std::filesystem::path hostPathOf(std::string_view path) const;
    // The host path of a path that must name a directory (76 when it does not).
    std::filesystem::path hostDirectory(std::string_view path) const;

    Location locate(std::string_view dosPath) const;
    Location locate(std::string_view path, Spelling spelling) const;
    // 71 when the drive's root is missing, 76 when the path names no directory.
    Location locateDirectory(std::string_view dosPath) const;
    std::filesystem::path hostPath(const Location& location) const;
    std::string dosForm(const Location& location) const;
    // The host path of a DOS path that must name a file: 64 when it has no name part.
    std::filesystem::path hostFile(std::string_view dosPath) const;
    std::filesystem::path rootOf(char drive) const;  // 68 when the drive is not mapped

    DriveMap m_drives;
    HostNames m_hostNames = HostNames::Bytes;
    PathRule m_rule = PathRule::Dos;
    // The working directory's host path, its links resolved.
    std::filesystem::path m_hostWorkingDirectory;
    std::optional<CallerSpelling> m_callerSpelling;
    char m_currentDrive = 'C';
    std::vector<std::string> m_currentParts;
    WaitHooks m_waitHooks;
    mutable int m_waitDepth = 0;
};

}  // namespace krx::dos
