/*
 * Checks that edited text reaches a .save file when the program ends on a run-time error or loses
 * its input, and that no new one appears when the text is as last loaded or saved. Each test lays
 * out files in MAIL, queues keys and clicks through the helpers and then calls run, which builds
 * the program and plays the queue. Input therefore has to be queued before run. Afterwards the
 * exit status, the captured error output in m_report and the files on disk are compared.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/editor_fixture.h"

// The rescue of the user's text on the ways out that no procedure takes: the whole
// program on the headless backend, the session queued up front, then Program::run.
namespace krx::app {
namespace {

namespace fs = std::filesystem;
using term::Key;

// Holds each byte value once, among them NUL, CR, LF and those above 127, so a rescue that stops
// at a NUL or converts line ends would not match.
std::string everyByte() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes;
}

// The input helpers are public because the lambdas in StoredCase call them from outside the class.
class RescueTest : public EditorTest {
public:
    void press(Key key, term::Modifiers mods = {}) { backend().push(term::KeyEvent{key, 0, mods}); }
    void type(std::string_view text) {
        // The cast keeps a byte above 127 from turning negative where char is signed.
        for (char c : text) backend().push(term::KeyEvent{Key::Char, static_cast<std::uint8_t>(c), {}});
    }
    void menu(char item) {
        backend().push(term::KeyEvent{Key::Char, 'f', {.alt = true}});
        type(std::string(1, item));
    }
    void click(int row, int col) {
        backend().push(term::MouseEvent{term::MouseAction::Press, row, col, {}});
        backend().push(term::MouseEvent{term::MouseAction::Release, row, col, {}});
    }

    // The file dialog stands at row 3, column 15, framed: its name box is clicked at
    // row 9, column 47, its ACCEPT button at row 13.
    void saveAs(std::string_view name) {
        menu('a');
        click(9, 47);
        // Backspace deletes to the left, so the cursor goes to the end first; fifteen of them
        // clear a proposed name of up to that length.
        press(Key::End);
        for (int i = 0; i < 15; ++i) press(Key::Backspace);
        type(name);
        click(13, 47);
    }
    // Opens the first file the dialog lists.
    void openFirstFile() {
        menu('o');
        for (int i = 0; i < 3; ++i) press(Key::Tab);  // Dir1, Drive1, ACCEPT, File1
        press(Key::Down);
        press(Key::Enter);
    }

protected:
    // Runs the queued session to its end, with the end of input as the last event.
    int run(std::string_view commandTail) {
        Program& program = build(m_mail, commandTail);
        // A session that fails earlier ends with status 255 and does not get this far; one that
        // reaches this event ends with status 1.
        backend().push(term::EndOfInput{});
        ::testing::internal::CaptureStderr();
        const int status = program.run();
        m_report = ::testing::internal::GetCapturedStderr();
        return status;
    }

    // Every file the rescue could have made, in MAIL and in the home directory.
    std::vector<std::string> rescueFiles() const {
        std::vector<std::string> names;
        for (const fs::path& directory : {m_mail, m_home}) {
            for (const auto& entry : fs::directory_iterator(directory)) {
                const std::string name = entry.path().filename().native();
                // The search looks anywhere in the name, so numbered rescues such as
                // msg.txt.save.1 are found too.
                if (name.find(".save") != std::string::npos) names.push_back(name);
            }
        }
        return names;
    }

    // A file that fails every write with "Disk full".
    void fullDisk(std::string_view name) { fs::create_symlink("/dev/full", m_mail / name); }

    std::string m_report;
};

TEST_F(RescueTest, ARunTimeErrorAfterEditingRescuesTheTextBesideTheFile) {
    m_root.writeFile("MAIL/msg.txt", everyByte());
    fullDisk("out.txt");
    type("new ");
    saveAs("OUT.TXT");

    EXPECT_EQ(run("msg.txt"), 255);
    // The dialog was given OUT.TXT, but the file on disk is out.txt, and the rescue takes the
    // spelling on disk.
    const std::string rescue = (m_mail / "out.txt.save").native();
    EXPECT_EQ(m_report, "krx: run-time error 61: Disk full (text rescued in " + rescue + ")\n");
    // The cursor starts at the beginning of the text, so what is typed stands before the loaded
    // bytes.
    EXPECT_EQ(m_root.readFile("MAIL/out.txt.save"), "new " + everyByte());
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), everyByte());
    // The screen is not cleared through the shell here, as it is when the program leaves in the
    // ordinary way.
    EXPECT_EQ(trace(), (std::vector<std::string>{"exit 255"}));
}

// With a name that cannot exist there is no file to put the rescue beside, so it gets a fixed name
// in the home directory.
TEST_F(RescueTest, ANameTheFileSystemRefusesRescuesIntoTheHomeDirectory) {
    m_root.writeFile("MAIL/msg.txt", "old");
    type("new ");
    saveAs("A*B");

    EXPECT_EQ(run("msg.txt"), 255);
    EXPECT_EQ(m_report, "krx: run-time error 64: Bad file name (text rescued in " +
                            (m_home / "krx.save").native() + ")\n");
    EXPECT_EQ(m_root.readFile("home/krx.save"), "new old");
}

// Edits that end with the text as its file holds it, before a save fails.
struct StoredCase {
    // Becomes part of the test's name, so it may hold letters and digits but no blanks.
    const char* name;
    void (*edits)(RescueTest& test);
};

class TextStored : public RescueTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(TextStored, NoRescueWhenTheTextIsAsLastLoadedOrSaved) {
    m_root.writeFile("MAIL/msg.txt", "old");
    m_root.writeFile("MAIL/a.txt", "other");
    fullDisk("out.txt");
    GetParam().edits(*this);
    saveAs("OUT.TXT");

    EXPECT_EQ(run("msg.txt"), 255);
    EXPECT_EQ(m_report, "krx: run-time error 61: Disk full\n");
    EXPECT_EQ(rescueFiles(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextStored,
    ::testing::Values(StoredCase{"TypedAndTakenBack",
                                 [](RescueTest& test) {
                                     // The text goes from "old" to "xold" and back, so it is the
                                     // content that decides and not whether a key was pressed.
                                     test.type("x");
                                     test.press(Key::Backspace);
                                 }},
                      StoredCase{"SavedAs",
                                 [](RescueTest& test) {
                                     // "new old" differs from msg.txt, but it was stored in
                                     // NEW.TXT, and that later save is what counts.
                                     test.type("new ");
                                     test.saveAs("NEW.TXT");
                                 }},
                      StoredCase{"Opened",
                                 [](RescueTest& test) {
                                     test.type("new ");
                                     test.openFirstFile();
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RescueTest, TextEditedAfterASaveIsRescued) {
    m_root.writeFile("MAIL/msg.txt", "old");
    fullDisk("out.txt");
    saveAs("NEW.TXT");
    type("more ");
    saveAs("OUT.TXT");

    EXPECT_EQ(run("msg.txt"), 255);
    // The save puts CR LF after the last line in the file, while the text in the editor stays
    // "old". The rescue writes the text as it stands, so "more old" has no line end.
    EXPECT_EQ(m_root.readFile("MAIL/NEW.TXT"), "old\r\n");
    EXPECT_EQ(m_root.readFile("MAIL/out.txt.save"), "more old");
}

// Both spellings exist, so the one that matches the command tail exactly has to be loaded, and the
// rescue has to follow it.
TEST_F(RescueTest, TheTextIsRescuedBesideTheFileTheCallerSpelled) {
    m_root.writeFile("MAIL/reply.txt", "lower");
    m_root.writeFile("MAIL/REPLY.TXT", "upper");
    type("new ");

    EXPECT_EQ(run("reply.txt"), 1);
    EXPECT_EQ(m_report, "krx: the terminal is gone (text rescued in " + (m_mail / "reply.txt.save").native() + ")\n");
    EXPECT_EQ(m_root.readFile("MAIL/reply.txt.save"), "new lower");
}

struct GoneCase {
    const char* name;
    const char* commandTail;
    const char* typed;
    const char* rescueFile;  // in MAIL; "" for none
};

class TerminalGone : public RescueTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(TerminalGone, RescuesTheEditedTextAndNamesItsFile) {
    m_root.writeFile("MAIL/msg.txt", "old");
    // Takes the first rescue name, so a new rescue must move on to msg.txt.save.1 and leave this
    // one as it is.
    m_root.writeFile("MAIL/msg.txt.save", "an earlier rescue");
    type(GetParam().typed);

    EXPECT_EQ(run(GetParam().commandTail), 1);
    const std::string file = GetParam().rescueFile;
    if (file.empty()) {
        EXPECT_EQ(m_report, "krx: the terminal is gone\n");
        // The one name left is the file laid out above, so nothing was added.
        EXPECT_EQ(rescueFiles(), std::vector<std::string>{"msg.txt.save"});
        return;
    }
    EXPECT_EQ(m_report, "krx: the terminal is gone (text rescued in " + (m_mail / file).native() + ")\n");
    // Without a command tail the editor starts empty, so the rescue holds just "note"; with
    // msg.txt it holds "new " and then "old".
    EXPECT_EQ(m_root.readFile("MAIL/" + file), std::string(GetParam().typed) +
                                                   (std::string(GetParam().commandTail).empty() ? "" : "old"));
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt.save"), "an earlier rescue");
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "old");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalGone,
    ::testing::Values(GoneCase{"Edited", "msg.txt", "new ", "msg.txt.save.1"},
                      GoneCase{"Unedited", "msg.txt", "", ""},
                      GoneCase{"WithoutAName", "", "note", "NONAME.TXT.save"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace krx::app
