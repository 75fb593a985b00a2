/*
 * Builds the whole editor on a temporary directory and a headless backend, and gives tests ways to
 * drive and question it. The start functions lead to one build, which takes the host conventions,
 * the reply tools and the output as the test has set them by then; a driver is then attached to
 * the program's toolkit and opens Editform. Window texts and numbers are read through that driver,
 * so a start must come first, while the trace and the settings are read back from files on disk.
 */
#include "tests/app/editor_fixture.h"

#include <algorithm>
#include <fstream>
#include <variant>

#include "services/dos/arguments.h"
#include "services/settings/settings.h"

namespace krx::app {

namespace {

// Nothing is heard and no time passes: the trace still shows every tone and rest, and a
// tune in the foreground still returns once its sounds are through.
class InstantOutput final : public sound::Output {
public:
    void play(const sound::Sound&, sound::Pacer&) override {}
};

}  // namespace

std::string settingsFile(int fg, int bg, int prompt, int sound) {
    return settings::settingsText(fg, bg, settings::Flags{static_cast<float>(prompt), static_cast<float>(sound)});
}

dos::HostConventions unixHostConventions(const std::filesystem::path& home) {
    dos::HostConventions host;
    host.unixHost = true;
    host.lineEnds = dos::LineEnds::FollowFile;
    host.charset = dos::Charset::Utf8;
    host.settingsFile = home / ".config" / "krx" / "krx.cfg";
    host.keepCallerScreen = true;
    host.loadFailedStatus = 1;
    return host;
}

void chooseExit(forms::TestDriver& driver) {
    driver.alt('f');
    driver.type("x");
}

void saveAsThroughTheKeys(forms::TestDriver& driver, std::string_view oldName, std::string_view newName) {
    driver.key(term::Key::Tab);
    driver.key(term::Key::Tab);
    driver.key(term::Key::End);
    // One Backspace for each byte of oldName, from the end of the box, empties it for the new
    // name, provided the box holds oldName.
    for (std::size_t i = 0; i < oldName.size(); ++i) driver.key(term::Key::Backspace);
    driver.type(newName);
    driver.key(term::Key::Tab);
    driver.key(term::Key::Enter);
}

// Both folders are made under m_root, which is declared before them and so exists already.
EditorTest::EditorTest() : m_mail(m_root.makeDirectory("MAIL")), m_home(m_root.makeDirectory("home")) {}

void EditorTest::start(std::string_view commandTail) { startIn(m_mail, commandTail); }

void EditorTest::startIn(const std::filesystem::path& workingDirectory, std::string_view commandTail) {
    Program& program = build(workingDirectory, commandTail);
    m_driver.emplace(program.toolkit(), m_backend);
    m_driver->start("Editform");
}

void EditorTest::startWithArguments(const std::vector<std::string_view>& given) {
    Program& program = build(m_mail, dos::readArguments(given));
    m_driver.emplace(program.toolkit(), m_backend);
    m_driver->start("Editform");
}

Program& EditorTest::build(const std::filesystem::path& workingDirectory, std::string_view commandTail) {
    return build(workingDirectory,
                 dos::Arguments{.commandTail = std::string(commandTail), .startLine = m_startLine, .names = {}});
}

// The program is built last because it takes the file system, the trace and the player.
Program& EditorTest::build(const std::filesystem::path& workingDirectory, const dos::Arguments& arguments) {
    m_files.emplace(test::fileSystemOn(m_root.path(), workingDirectory, m_host.pathRule()));
    m_trace.emplace((m_root.path() / "trace.txt").string());
    // Moving m_output out leaves it null, so a second build without a new useOutput gets the
    // silent output.
    m_player.emplace(m_output ? std::move(m_output) : std::make_unique<InstantOutput>(),
                     [this](std::string_view line) { m_trace->line(line); });
    return m_program.emplace(m_backend, *m_files, *m_trace, *m_player, arguments, m_host,
                             std::vector<std::string>{(m_home / "krx").string()},
                             [this](bool hold) { m_letThrough.store(!hold); }, m_reply);
}

void EditorTest::writeSettings(std::string_view bytes) { m_root.writeFile("MAIL/krx.cfg", bytes); }

std::string EditorTest::settings() const { return m_root.readFile("MAIL/krx.cfg"); }

// "(not loaded)" marks a missing value, so a comparison fails with a readable message. A setting
// of another type makes std::get throw.
std::string EditorTest::text(std::string_view window, std::string_view control) const {
    const auto value = m_driver->setting(window, control, "Text");
    if (!value) return "(not loaded)";
    return std::get<std::string>(*value);
}

// -999 comes back when the setting has no value.
int EditorTest::number(std::string_view window, std::string_view control, std::string_view setting) const {
    const auto value = m_driver->setting(window, control, setting);
    return value ? std::get<int>(*value) : -999;
}

// Only the presence of the value counts: a window whose Visible is false is loaded too.
bool EditorTest::loaded(std::string_view window) const {
    return m_driver->setting(window, "", "Visible").has_value();
}

std::vector<std::string> EditorTest::fullTrace() const {
    std::ifstream in(m_root.path() / "trace.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> EditorTest::trace() const {
    std::vector<std::string> lines = fullTrace();
    std::erase_if(lines, [](const std::string& line) {
        // rfind from position 0 matches at the start alone: "tone 440" goes, "a tone " stays.
        return line.rfind("tone ", 0) == 0 || line.rfind("rest ", 0) == 0;
    });
    return lines;
}

long EditorTest::traced(std::string_view line) const {
    const std::vector<std::string> lines = trace();
    return std::count(lines.begin(), lines.end(), line);
}

}  // namespace krx::app
