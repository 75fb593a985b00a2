#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/dos/file_system.h"

namespace krx::test {

// A fresh host directory, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path makeDirectory(std::string_view relative) const;
    void writeFile(std::string_view relative, std::string_view bytes) const;
    std::string readFile(std::string_view relative) const;
    bool exists(std::string_view relative) const;
    // For a test that runs part of itself as another user.
    void openToEveryone() const;

private:
    std::filesystem::path m_path;
};

// The file services with drive C mapped to root and the working directory given.
dos::FileSystem fileSystemOn(const std::filesystem::path& root,
                             const std::filesystem::path& workingDirectory,
                             dos::PathRule rule = dos::PathRule::Dos);

// The run-time error number that call raises, as the user sees it, or 0 when it raises none.
int errorNumberOf(const std::function<void()>& call);

// The run-time error number that call raises (0 for none), with call run in a child
// process so that a call that hangs fails the test instead of stopping it: nothing
// when the child has not answered within the timeout (it is killed then).
std::optional<int> errorNumberWithin(std::chrono::milliseconds timeout,
                                     const std::function<void()>& call);

// The names in a directory, sorted: what a test expects to find there, and nothing more
// (no temporary left behind, say).
std::vector<std::string> entriesOf(const std::filesystem::path& directory);

// How many files this process holds open, for a test that no descriptor leaks.
int openDescriptors();

// Runs body with files limited to `bytes`: a write past it fails with EFBIG.
void withFileSizeLimit(std::size_t bytes, const std::function<void()>& body);

// Whether the kernel protects symbolic links in shared sticky folders
// (fs.protected_symlinks). Tests only read it: it is a setting of the whole machine.
bool symlinkProtectionOn();

// Runs body where permission bits bind: directly for an ordinary user, in a child
// process switched to the unprivileged "nobody" ids when running as root. body returns
// "" on success or what went wrong. Nothing when the ids cannot be switched.
std::optional<std::string> runWithoutPrivileges(const std::function<std::string()>& body);

}  // namespace krx::test
