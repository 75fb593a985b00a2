#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/dos/temp_drive.h"
#include "tests/eventually.h"

namespace krx::e2e {

using test::eventually;

struct PaneSize {
    int cols = 80;
    int rows = 25;
};

// A program running in its own tmux server (private socket, no configuration file) on
// a pane of 80 x 25 unless told otherwise, for end-to-end tests through a real
// pseudo-terminal. The pane stays after the program ends, so its exit status, last
// screen and terminal state can be read. A clipboard set by the program (OSC 52)
// becomes a paste buffer.
class TmuxSession {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;
    using Size = PaneSize;

    // Runs argv in workingDirectory with these variables added to the environment, and
    // SIGPIPE and SIGXFSZ at their default actions.
    TmuxSession(const std::vector<std::string>& argv, const std::filesystem::path& workingDirectory,
                const Environment& environment, Size size = {});
    ~TmuxSession();  // kills the server and removes its socket
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Keys by tmux name ("M-f", "C-F4", "Enter") or single characters.
    void sendKeys(const std::vector<std::string>& keys);
    // Bytes typed literally.
    void type(std::string_view text);
    // Resizes the pane's window, as a user dragging the terminal's corner would.
    void resize(Size size);

    // Bytes handed to the program as its terminal would send them (mouse reports, say).
    void sendBytes(std::string_view bytes);
    // The text pasted as the terminal pastes, bracketed when the program asked for
    // that; line breaks go as they stand. Any length: it goes through a file.
    void paste(std::string_view text);

    // The visible pane, rows joined by '\n'.
    std::string screen() const;
    // The same with the SGR sequences of its colours and attributes.
    std::string screenWithColours() const;
    // The pane and what has scrolled off its top, rows the terminal wrapped joined into
    // one, for the lines a program prints after it has handed the terminal back.
    std::string transcript() const;
    // A tmux format expanded for the pane, e.g. "#{pane_title}" or "#{cursor_x}".
    std::string format(std::string_view text) const;
    // The names of tmux's paste buffers, one a line; a program may set one (OSC 52).
    std::string buffers() const;
    // What the newest paste buffer holds; empty when there is none.
    std::string newestBuffer() const;

    struct Cursor {
        int row = 0;
        int col = 0;
        bool visible = false;
        bool operator==(const Cursor&) const = default;
    };
    Cursor cursor() const;
    // Whether the pane's terminal is back in its ordinary line mode, echo included, as a
    // shell needs it after the program.
    bool terminalCooked() const;

    // From now on, what the program writes to its terminal is added to file, byte for
    // byte: for terminals tmux cannot stand in for.
    void recordOutput(const std::filesystem::path& file);

    // Polls the screen until it contains text; false after the timeout.
    bool waitForText(std::string_view text,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Polls the screen until done(screen) holds; false after the timeout.
    bool waitForScreen(const std::function<bool(const std::string&)>& done,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Polls the transcript until it contains text; false after the timeout.
    bool waitForTranscript(std::string_view text,
                           std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Polls until the program has ended; its exit status, or nothing after the timeout.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // Sends a signal to the program (the child of the pane's shell); false when it is
    // not running.
    bool signalProgram(int signal) const;

private:
    std::string tmux(const std::vector<std::string>& arguments) const;
    std::filesystem::path statusFile() const;

    test::TempDir m_directory;
    std::filesystem::path m_socket;
};

}  // namespace krx::e2e
