/*
 * Runs real command-line programs for the end-to-end tests, either in a terminal pane or through a
 * shell whose standard output is collected. The fixture keeps one temporary root with a home
 * folder inside it, and both routes point HOME there, so a repository prepared by shell commands
 * is seen with the same settings by the program in the pane. A test prepares its files first,
 * drives the pane until the program exits, and then reads the results back.
 */
#include "tests/e2e/client_programs.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace krx::e2e {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPath = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin";

}  // namespace

bool installed(std::string_view program) {
    // /usr/local is not searched: a program found only there counts as not installed.
    for (std::string_view directory : {"/usr/sbin", "/usr/bin", "/sbin", "/bin"}) {
        if (::access((fs::path(directory) / program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

std::string output(const std::string& command, int* status) {
    std::string out;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> pipe(::popen(command.c_str(), "r"), &::pclose);
    // status stays untouched here, so a caller that starts it at -1 sees a failure.
    if (!pipe) return "no pipe";
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) out.append(buffer.data(), n);
    // release() takes the pipe from the deleter, which would otherwise close it a second time; the
    // deleter serves only when an append throws.
    const int result = ::pclose(pipe.release());
    if (status != nullptr) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return out;
}

// Spaces and $ stay literal, but the path itself must hold no single quote.
std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

ClientsEndToEnd::ClientsEndToEnd() : m_home(m_root.makeDirectory("home")) {}

std::unique_ptr<TmuxSession> ClientsEndToEnd::start(const std::vector<std::string>& argv, const fs::path& directory,
                                                    TmuxSession::Environment extra) {
    TmuxSession::Environment environment{{"HOME", m_home.string()},
                                         {"PATH", std::string(kPath)},
                                         {"LC_ALL", "C.UTF-8"},
                                         {"EDITOR", KRX_BINARY},
                                         {"VISUAL", KRX_BINARY},
                                         {"KRX_HOST", "unix"},
                                         {"KRX_SOUND", "none"}};
    for (auto& variable : extra) {
        // Each name stays unique: KRX_HOST=dos replaces "unix" in place, while SUDO_EDITOR is
        // appended.
        const auto given = std::find_if(environment.begin(), environment.end(),
                                        [&variable](const auto& set) { return set.first == variable.first; });
        if (given != environment.end()) {
            given->second = std::move(variable.second);
        } else {
            environment.push_back(std::move(variable));
        }
    }
    return std::make_unique<TmuxSession>(argv, directory, environment);
}

fs::path ClientsEndToEnd::makeRepository(std::string_view name) {
    const fs::path repository = m_root.makeDirectory(name);
    for (const char* step : {"init -q", "config user.name Ann", "config user.email ann@example.org"}) {
        int status = -1;
        git(repository, step, &status);
        if (status != 0) return {};
    }
    return repository;
}

std::string ClientsEndToEnd::git(const fs::path& repository, const std::string& arguments, int* status) const {
    return output("cd " + quoted(repository) + " && HOME=" + quoted(m_home) + " GIT_CONFIG_NOSYSTEM=1 git " + arguments,
                  status);
}

std::string ClientsEndToEnd::headMessage(const fs::path& repository) const {
    const std::string commit = git(repository, "cat-file commit HEAD");
    // The first blank line ends the commit's headers: "tree ...\n\nHi\n" yields "Hi\n", final
    // newline included.
    const std::size_t body = commit.find("\n\n");
    return body == std::string::npos ? std::string() : commit.substr(body + 2);
}

std::unique_ptr<TmuxSession> ClientsEndToEnd::startGit(const std::vector<std::string>& argv, const fs::path& repository) {
    return start(argv, repository, {{"GIT_EDITOR", KRX_BINARY}, {"GIT_CONFIG_NOSYSTEM", "1"}});
}

void ClientsEndToEnd::expectSettingsInTheConfigurationFolderOnly() const {
    // Without this check the loop would also pass when no krx.cfg was written at all.
    EXPECT_TRUE(fs::exists(m_home / ".config" / "krx" / "krx.cfg"));
    for (const auto& entry : fs::recursive_directory_iterator(m_root.path())) {
        if (entry.path().filename() == "krx.cfg") {
            EXPECT_EQ(entry.path(), m_home / ".config" / "krx" / "krx.cfg");
        }
    }
}

}  // namespace krx::e2e
