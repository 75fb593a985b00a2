#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "services/dos/drive_map.h"

namespace krx::dos {

// The platform's file services over the host file system. Names are DOS paths
// (C:\MAIL\MSG.TXT, \MAIL\X, MSG.TXT, C:MSG.TXT, ..\X) resolved through the drive map.
// Every failure is a RuntimeError with the platform's number.
class FileSystem {
public:
    FileSystem(DriveMap drives, const std::filesystem::path& hostWorkingDirectory);

    char currentDrive() const;
    // DOS form with the host's spelling, no trailing backslash except at a root: C:\home\ann
    std::string currentDirectory() const;
    std::string currentDirectory(char drive) const;
    std::vector<char> drives() const;

    // Host path for a DOS path; components matched without regard to case, exact first.
    std::filesystem::path resolve(std::string_view dosPath) const;
    // The full DOS form of a DOS path naming a directory (for the directory list).
    std::string fullDirectory(std::string_view dosPath) const;

    // Sorted by name; hidden entries (a leading ".") are left out.
    std::vector<std::string> subdirectories(std::string_view dosDirectory) const;
    std::vector<std::string> files(std::string_view dosDirectory, std::string_view pattern) const;

    // Numbered open files, as the platform's file numbers. No file stays open between
    // events: every operation that opens ends with closeAll().
    int openReadWrite(std::string_view dosPath);  // created when missing; read-only if it may only be read
    int openRead(std::string_view dosPath);
    int openAppend(std::string_view dosPath);     // created when missing
    int create(std::string_view dosPath);         // created, or emptied when it exists
    std::string read(int handle, std::size_t count);  // fewer bytes at the end, none past it
    void write(int handle, std::string_view bytes);
    long long length(int handle) const;
    void closeAll();
    void remove(std::string_view dosPath);

    // Replaces the whole file safely: a temporary file beside it, flushed, renamed over
    // it, permission bits kept, written through a symbolic link. A failed write leaves
    // the old file exactly as it was.
    void replaceFile(std::string_view dosPath, std::string_view bytes);
};

}  // namespace krx::dos
