#include "tests/e2e/tmux_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace krx::e2e {

namespace {

// Runs a program without a shell and returns what it printed on standard output.
std::string runCapture(const std::vector<std::string>& argv) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);

    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("cannot start " + argv[0]);
    }
    std::string output;
    std::array<char, 4096> buffer;
    for (ssize_t n; (n = read(pipeFds[0], buffer.data(), buffer.size())) > 0;) {
        output.append(buffer.data(), static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return output;
}

// Whether a process has ended: gone, or a zombie its parent has not yet reaped.
bool ended(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return true;
    const std::size_t name = stat.rfind(')');
    return name == std::string::npos || name + 2 >= stat.size() || stat[name + 2] == 'Z';
}

std::string shellQuoted(std::string_view word) {
    std::string quoted = "'";
    for (char c : word) {
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    return quoted + "'";
}

}  // namespace

TmuxSession::TmuxSession(const std::vector<std::string>& argv,
                         const std::filesystem::path& workingDirectory,
                         const Environment& environment, Size size)
    : m_socket(m_directory.path() / "socket") {
    // The shell records the exit status itself: tmux may learn of a pane's end late. It
    // stays, so the pane shows the terminal as the program left it. SIGPIPE and SIGXFSZ
    // are put back to their defaults, as a user's shell has them: Python and some shells
    // start their children with both ignored, which would hide how a program meets them.
    std::string command = "env --default-signal=PIPE,XFSZ";
    for (const std::string& word : argv) command += " " + shellQuoted(word);
    const std::string status = shellQuoted(statusFile().string());
    command += "; echo $? >" + status + ".new && mv " + status + ".new " + status + "; sleep 600";

    std::vector<std::string> arguments = {"start-server", ";", "set-option", "-g", "remain-on-exit", "on",
                                          ";", "set-option", "-s", "set-clipboard", "on",
                                          ";", "new-session", "-d", "-x", std::to_string(size.cols),
                                          "-y", std::to_string(size.rows), "-c",
                                          workingDirectory.string()};
    for (const auto& [name, value] : environment) {
        arguments.push_back("-e");
        arguments.push_back(name + "=" + value);
    }
    arguments.push_back(command);
    tmux(arguments);
}

TmuxSession::~TmuxSession() {
    // The pane's shell and program end on the hang-up that killing the server sends, and
    // may still write (the exit status, a trace, a rescue) after that returns: they are
    // waited for, so that nothing lands in folders the test is about to remove.
    std::vector<pid_t> processes;
    try {
        const std::string shell = format("#{pane_pid}");
        if (std::atoi(shell.c_str()) > 0) {
            processes.push_back(std::atoi(shell.c_str()));
            std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
            for (pid_t child = 0; children >> child;) processes.push_back(child);
        }
        tmux({"kill-server"});
    } catch (const std::exception&) {
        return;
    }
    // One that has not ended by then will not: the sanitizers' leak check at exit can
    // spin for good when the hang-up comes in the middle of it. It must not outlive the
    // test and eat a core.
    for (pid_t pid : processes) {
        if (!eventually([pid] { return ended(pid); }, std::chrono::seconds(5))) ::kill(pid, SIGKILL);
    }
}

std::string TmuxSession::tmux(const std::vector<std::string>& arguments) const {
    // UTF-8 whatever the locale of the tests: the panes show code page 437 glyphs.
    std::vector<std::string> argv = {"tmux", "-u", "-S", m_socket.string(), "-f", "/dev/null"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runCapture(argv);
}

void TmuxSession::recordOutput(const std::filesystem::path& file) {
    tmux({"pipe-pane", "-O", "-t", "0", "cat >>" + shellQuoted(file.string())});
}

void TmuxSession::sendKeys(const std::vector<std::string>& keys) {
    // One key per call, so that an Esc prefix never merges with the next key.
    for (const std::string& key : keys) tmux({"send-keys", "-t", "0", key});
}

void TmuxSession::type(std::string_view text) { tmux({"send-keys", "-t", "0", "-l", std::string(text)}); }

void TmuxSession::resize(Size size) {
    tmux({"resize-window", "-t", "0", "-x", std::to_string(size.cols), "-y", std::to_string(size.rows)});
}

void TmuxSession::sendBytes(std::string_view bytes) {
    std::vector<std::string> arguments = {"send-keys", "-t", "0", "-H"};
    constexpr std::string_view kHex = "0123456789abcdef";
    for (unsigned char byte : bytes) arguments.push_back({kHex[byte >> 4], kHex[byte & 15]});
    tmux(arguments);
}

void TmuxSession::paste(std::string_view text) {
    // Through a file: a command line to the tmux server has a small size limit.
    const std::filesystem::path file = m_directory.path() / "paste";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out) throw std::runtime_error("cannot write the paste");
    }
    tmux({"load-buffer", "-b", "krx-e2e", file.string()});
    tmux({"paste-buffer", "-p", "-r", "-d", "-b", "krx-e2e", "-t", "0"});
}

std::string TmuxSession::screen() const { return tmux({"capture-pane", "-p", "-t", "0"}); }

std::string TmuxSession::transcript() const { return tmux({"capture-pane", "-p", "-J", "-S", "-", "-t", "0"}); }

std::string TmuxSession::format(std::string_view text) const {
    std::string expanded = tmux({"display-message", "-p", "-t", "0", std::string(text)});
    if (!expanded.empty() && expanded.back() == '\n') expanded.pop_back();
    return expanded;
}

std::string TmuxSession::buffers() const { return tmux({"list-buffers", "-F", "#{buffer_name}"}); }

std::string TmuxSession::newestBuffer() const { return buffers().empty() ? std::string() : tmux({"show-buffer"}); }

std::string TmuxSession::screenWithColours() const { return tmux({"capture-pane", "-p", "-e", "-t", "0"}); }

TmuxSession::Cursor TmuxSession::cursor() const {
    std::istringstream fields(tmux({"display-message", "-p", "-t", "0", "#{cursor_y} #{cursor_x} #{cursor_flag}"}));
    Cursor cursor;
    int visible = 0;
    fields >> cursor.row >> cursor.col >> visible;
    cursor.visible = visible != 0;
    return cursor;
}

bool TmuxSession::waitForText(std::string_view text, std::chrono::milliseconds timeout) const {
    return waitForScreen([text](const std::string& shown) { return shown.find(text) != std::string::npos; },
                         timeout);
}

bool TmuxSession::waitForScreen(const std::function<bool(const std::string&)>& done,
                                std::chrono::milliseconds timeout) const {
    return eventually([&] { return done(screen()); }, timeout);
}

bool TmuxSession::waitForTranscript(std::string_view text, std::chrono::milliseconds timeout) const {
    return eventually([&] { return transcript().find(text) != std::string::npos; }, timeout);
}

bool TmuxSession::signalProgram(int signal) const {
    const std::string shell = format("#{pane_pid}");
    std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
    pid_t program = 0;
    if (!(children >> program) || program <= 0) return false;
    return ::kill(program, signal) == 0;
}

bool TmuxSession::terminalCooked() const {
    const int fd = ::open(format("#{pane_tty}").c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    termios settings{};
    const bool read = ::tcgetattr(fd, &settings) == 0;
    ::close(fd);
    return read && (settings.c_lflag & ICANON) != 0 && (settings.c_lflag & ECHO) != 0;
}

std::filesystem::path TmuxSession::statusFile() const { return m_directory.path() / "status"; }

std::optional<int> TmuxSession::waitForExit(std::chrono::milliseconds timeout) const {
    std::optional<int> status;
    eventually(
        [&] {
            std::ifstream in(statusFile());
            int shown = 0;
            if (!(in >> shown)) return false;
            status = shown;
            return true;
        },
        timeout);
    return status;
}

}  // namespace krx::e2e
