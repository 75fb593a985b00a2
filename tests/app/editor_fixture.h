#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/program.h"
#include "services/dos/arguments.h"
#include "services/dos/file_system.h"
#include "services/dos/host_conventions.h"
#include "services/dos/trace.h"
#include "services/forms/test_driver.h"
#include "services/sound/player.h"
#include "services/terminal/headless_backend.h"
#include "tests/dos/temp_drive.h"

namespace krx::app {

inline constexpr std::string_view kStartTune = "play MBMSL16O4<GA>CC<A>CDP16<GA>CC<A>C<EP16GA>C<L8A";
inline constexpr std::string_view kAttentionTune = "play MBMSL2O1EMLL16DEFMSGL32GP32";
inline constexpr std::string_view kLeaveTune = "play mfl32msgfedc";

// The settings file as the program writes it.
std::string settingsFile(int fg, int bg, int prompt, int sound);

// File, Exit through its access keys.
void chooseExit(forms::TestDriver& driver);

// In the open Save As dialog, where Dir1 has the focus: two Tabs reach the name box,
// whose oldName is replaced by newName, and ACCEPT takes it.
void saveAsThroughTheKeys(forms::TestDriver& driver, std::string_view oldName, std::string_view newName);

// The conventions of a Unix host with a UTF-8 locale, the settings in the
// configuration folder of this home.
dos::HostConventions unixHostConventions(const std::filesystem::path& home);

// The whole program on the headless backend, with drive C mapped to a fresh directory
// and C:\MAIL the working directory; the trace goes to a file beside MAIL, and the home
// directory is "home" beside it.
class EditorTest : public ::testing::Test {
protected:
    EditorTest();

    // Builds the program for this command tail and runs it until it waits for input.
    void start(std::string_view commandTail = {});
    void startIn(const std::filesystem::path& workingDirectory, std::string_view commandTail);
    // The same for these command-line arguments, read as main reads them.
    void startWithArguments(const std::vector<std::string_view>& given);
    // Builds the program without starting it, for a test that runs Program::run itself.
    Program& build(const std::filesystem::path& workingDirectory, std::string_view commandTail);
    Program& build(const std::filesystem::path& workingDirectory, const dos::Arguments& arguments);
    // The tunes go to this output instead of a silent one that takes no time; before start.
    void useOutput(std::unique_ptr<sound::Output> output) { m_output = std::move(output); }
    // Whether the program lets the signals that end it through at the moment.
    bool signalsLetThrough() const { return m_letThrough.load(); }

    void writeSettings(std::string_view bytes);
    void soundOn() { writeSettings(settingsFile(7, 8, 0, -1)); }
    void promptOn() { writeSettings(settingsFile(7, 8, -1, 0)); }
    std::string settings() const;

    forms::TestDriver& driver() { return *m_driver; }
    term::HeadlessBackend& backend() { return m_backend; }
    std::string text(std::string_view window, std::string_view control) const;
    int number(std::string_view window, std::string_view control, std::string_view setting) const;
    bool loaded(std::string_view window) const;
    std::string settingsNote() const { return m_program->settingsNote(); }

    // The lines of the trace but the player's tones and rests; the count of one line.
    std::vector<std::string> trace() const;
    std::vector<std::string> fullTrace() const;
    long traced(std::string_view line) const;

    test::TempDir m_root;
    std::filesystem::path m_mail;
    std::filesystem::path m_home;
    // The +N of the command line, for the next start.
    std::optional<std::size_t> m_startLine;
    // The host's conventions for the next start: the platform's own unless a test says.
    dos::HostConventions m_host;
    // The tools for replies for the next start: no dictionary unless a test gives one.
    ReplySettings m_reply{.dictionaryFolders = {}};

private:
    term::HeadlessBackend m_backend;
    std::unique_ptr<sound::Output> m_output;
    std::atomic<bool> m_letThrough{false};
    std::optional<dos::FileSystem> m_files;
    std::optional<dos::Trace> m_trace;
    std::optional<sound::Player> m_player;
    std::optional<Program> m_program;
    std::optional<forms::TestDriver> m_driver;
};

}  // namespace krx::app
