/*
 * Gives file tests a throwaway host directory, a drive C laid over it, and ways to run a call
 * under a file size limit, a time limit or an unprivileged user. The time limit, and the user
 * switch when the caller is root, fork a child that works on its own copy of memory and answers
 * through a pipe. What the call changes in variables is then lost to the test, while what it
 * changes on disk stays.
 */
#include "tests/dos/temp_drive.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "services/dos/runtime_error.h"

namespace krx::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    // mkdtemp replaces the six X characters in this string itself, so m_path can be taken from it
    // only after the call.
    std::string pattern = (fs::temp_directory_path() / "krx-test-XXXXXX").native();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_path = fs::path(pattern);
}

TempDir::~TempDir() {
    std::error_code error;
    // Read-only directories left by a test must not keep their contents alive.
    for (auto it = fs::recursive_directory_iterator(m_path, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Rights are added when the walk reaches a directory, before the next increment opens it.
        // Symbolic links are passed over because fs::permissions would follow them and change a
        // target that may lie outside the tree.
        if (it->is_directory(error) && !it->is_symlink(error)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
    }
    fs::remove_all(m_path, error);
}

fs::path TempDir::makeDirectory(std::string_view relative) const {
    fs::path directory = m_path / relative;
    fs::create_directories(directory);
    return directory;
}

void TempDir::writeFile(std::string_view relative, std::string_view bytes) const {
    std::ofstream out(m_path / relative, std::ios::binary | std::ios::trunc);
    // A failed open needs no check of its own: the stream is already in a failed state, the write
    // does nothing, and the test below throws.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + std::string(relative));
}

std::string TempDir::readFile(std::string_view relative) const {
    std::ifstream in(m_path / relative, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + std::string(relative));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void TempDir::openToEveryone() const {
    // mkdtemp creates the directory with mode 0700, which would keep another user from reaching
    // anything inside.
    fs::permissions(m_path, fs::perms::all);
}

bool TempDir::exists(std::string_view relative) const {
    std::error_code error;
    // The link itself is examined, not its target, so a dangling symbolic link counts as existing.
    return fs::symlink_status(m_path / relative, error).type() != fs::file_type::not_found;
}

dos::FileSystem fileSystemOn(const fs::path& root, const fs::path& workingDirectory, dos::PathRule rule) {
    dos::DriveMap drives;
    drives.add('C', root);
    return dos::FileSystem(std::move(drives), workingDirectory, dos::HostNames::Bytes, rule);
}

void withFileSizeLimit(std::size_t bytes, const std::function<void()>& body) {
    rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard limit stays, so the process may raise it back
    // without privileges.
    small.rlim_cur = bytes;
    // The default action of SIGXFSZ kills the process; ignored, it lets the write return an error
    // instead.
    void (*previous)(int) = ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    body();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);
}

// Only dos::RuntimeError becomes a number; an exception of another type passes through to the
// caller.
int errorNumberOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const dos::RuntimeError& error) {
        return dos::numberOf(error.number());
    }
    return 0;
}

std::vector<std::string> entriesOf(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().native());
    std::sort(names.begin(), names.end());
    return names;
}

int openDescriptors() {
    // The count includes the descriptor that this iteration itself holds, so compare two results
    // rather than reading one as exact.
    return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

bool symlinkProtectionOn() {
    std::string value;
    // If the setting cannot be read, value stays empty and the answer is false.
    std::ifstream("/proc/sys/fs/protected_symlinks") >> value;
    return value == "1";
}

std::optional<int> errorNumberWithin(std::chrono::milliseconds timeout,
                                     const std::function<void()>& call) {
    int channel[2];
    if (::pipe(channel) != 0) throw std::runtime_error("pipe failed");
    pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(channel[0]);
        const int number = errorNumberOf(call);
        [[maybe_unused]] ssize_t n = ::write(channel[1], &number, sizeof number);
        ::_exit(0);
    }
    ::close(channel[1]);
    pollfd answer{channel[0], POLLIN, 0};
    std::optional<int> result;
    int number = 0;
    // A child that dies without answering also wakes poll, since the pipe's last write end closes;
    // read then gives 0 bytes and the result stays empty.
    if (::poll(&answer, 1, static_cast<int>(timeout.count())) == 1 &&
        ::read(channel[0], &number, sizeof number) == sizeof number) {
        result = number;
    }
    ::close(channel[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return result;
}

std::optional<std::string> runWithoutPrivileges(const std::function<std::string()>& body) {
    if (::geteuid() != 0) return body();
    int channel[2];
    if (::pipe(channel) != 0) return std::nullopt;
    pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(channel[0]);
        constexpr uid_t kNobody = 65534;
        std::string result = "\x01";
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups.
        if (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0) {
            try {
                result = body();
            } catch (const std::exception& error) {
                result = std::string("unexpected exception: ") + error.what();
            }
        }
        std::size_t done = 0;
        while (done < result.size()) {
            ssize_t n = ::write(channel[1], result.data() + done, result.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    // Reading to the end comes before waitpid, because a child with more text than the pipe holds
    // would block in write and never exit.
    std::string result;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child sends this one byte when switching ids failed, which keeps that case apart from
    // the empty string of a successful body.
    if (result == "\x01") return std::nullopt;
    if (!WIFEXITED(status)) return "the unprivileged child died";
    return result;
}

}  // namespace krx::test
