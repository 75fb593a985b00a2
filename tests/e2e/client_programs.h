#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/dos/temp_drive.h"
#include "tests/e2e/tmux_session.h"

namespace krx::e2e {

// Whether a program is installed in one of the system's program folders.
bool installed(std::string_view program);

// A shell command's standard output, and its exit status when status is given.
std::string output(const std::string& command, int* status = nullptr);

// A path quoted for the shell.
std::string quoted(const std::filesystem::path& path);

// A Unix program started in a pane, with krx as its editor in the unix host mode, a
// home of its own and a UTF-8 locale. Nothing outside the test's folders is touched.
class ClientsEndToEnd : public ::testing::Test {
protected:
    ClientsEndToEnd();

    // extra adds variables, or replaces those of the same name.
    std::unique_ptr<TmuxSession> start(const std::vector<std::string>& argv, const std::filesystem::path& directory,
                                       TmuxSession::Environment extra = {});

    // A git repository in the test's folder, configured in the test's home; "" when git
    // failed. git() runs a git command in it, with that home.
    std::filesystem::path makeRepository(std::string_view name);
    std::string git(const std::filesystem::path& repository, const std::string& arguments, int* status = nullptr) const;
    // The message of the repository's newest commit.
    std::string headMessage(const std::filesystem::path& repository) const;
    // git started in a pane on the repository, with krx as its editor.
    std::unique_ptr<TmuxSession> startGit(const std::vector<std::string>& argv, const std::filesystem::path& repository);

    // The settings went to the configuration folder, nowhere else.
    void expectSettingsInTheConfigurationFolderOnly() const;

    test::TempDir m_root;
    std::filesystem::path m_home;
};

}  // namespace krx::e2e
