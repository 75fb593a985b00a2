#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/dos/temp_drive.h"

namespace krx::e2e {

// A program running in its own tmux server (private socket, no configuration file) on
// an 80 x 25 pane, for end-to-end tests through a real pseudo-terminal. The pane stays
// after the program ends, so its exit status, last screen and terminal state can be read.
class TmuxSession {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    // Runs argv in workingDirectory with these variables added to the environment.
    TmuxSession(const std::vector<std::string>& argv, const std::filesystem::path& workingDirectory,
                const Environment& environment);
    ~TmuxSession();  // kills the server and removes its socket
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Keys by tmux name ("M-f", "C-F4", "Enter") or single characters.
    void sendKeys(const std::vector<std::string>& keys);
    // Bytes typed literally.
    void type(std::string_view text);

    // Bytes handed to the program as its terminal would send them (mouse reports, say).
    void sendBytes(std::string_view bytes);
    // The text pasted as the terminal pastes, bracketed when the program asked for
    // that; line breaks go as they stand.
    void paste(std::string_view text);

    // The visible pane, rows joined by '\n'.
    std::string screen() const;
    // The same with the SGR sequences of its colours and attributes.
    std::string screenWithColours() const;

    struct Cursor {
        int row = 0;
        int col = 0;
        bool visible = false;
        bool operator==(const Cursor&) const = default;
    };
    Cursor cursor() const;
    // Polls the screen until it contains text; false after the timeout.
    bool waitForText(std::string_view text,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Polls until the program has ended; its exit status, or nothing after the timeout.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // Sends a signal to the program (the child of the pane's shell); false when it is
    // not running.
    bool signalProgram(int signal) const;
    // A tmux format expanded for the pane, such as "#{alternate_on}".
    std::string format(std::string_view text) const;

private:
    std::string tmux(const std::vector<std::string>& arguments) const;
    std::filesystem::path statusFile() const;

    test::TempDir m_directory;
    std::filesystem::path m_socket;
};

}  // namespace krx::e2e
