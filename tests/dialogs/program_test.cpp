#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/editor_fixture.h"
#include "tests/dialogs/dialog_harness.h"

// The two dialogs inside the whole program, started in C:\MAIL of a fresh drive C.
namespace krx::app {
namespace {

using term::Key;

// A key that is not a character carries byte 0. The event is only queued here and waits until the
// program reads its input.
void press(term::HeadlessBackend& backend, Key key, term::Modifiers mods = {}) {
    backend.push(term::KeyEvent{key, 0, mods});
}
// The cast keeps a letter above 0x7F from turning negative where char is signed.
void typeKey(term::HeadlessBackend& backend, char letter, term::Modifiers mods = {}) {
    backend.push(term::KeyEvent{Key::Char, static_cast<std::uint8_t>(letter), mods});
}

using dialogs::testing::clickControl;

TEST_F(EditorTest, QuitThenAcceptSavesUnderTheOfferedNameAndEnds) {
    promptOn();
    m_root.writeFile("MAIL/msg.txt", "old");
    start("msg.txt");
    driver().type("new ");
    driver().alt('f');
    driver().type("q");
    clickControl(driver(), "Filedlg", "Command1");

    ASSERT_TRUE(driver().finished());
    EXPECT_EQ(driver().exitStatus(), 0);
    // The typing lands in front of the old text, and the save adds a CR LF that the file did not
    // have. The offered upper-case name reaches the existing lower-case msg.txt.
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "new old\r\n");
    EXPECT_EQ(text("Editform", "Text2"), "C:\\MAIL\\MSG.TXT");
    EXPECT_EQ(trace(), (std::vector<std::string>{"shell mode co80"}));
}

TEST_F(EditorTest, QuitThenCancelEndsWithoutSaving) {
    promptOn();
    m_root.writeFile("MAIL/msg.txt", "old");
    start("msg.txt");
    driver().type("new ");
    driver().alt('f');
    driver().type("q");
    clickControl(driver(), "Filedlg", "Command2");

    ASSERT_TRUE(driver().finished());
    EXPECT_EQ(driver().exitStatus(), 0);
    // The CR LF that a save adds is missing too, so the file was not even rewritten with its old
    // text.
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "old");
    EXPECT_EQ(trace(), (std::vector<std::string>{"shell mode co80"}));
}

TEST_F(EditorTest, ExitAfterSaveAsByMouseWritesToTheNewName) {
    m_root.writeFile("MAIL/msg.txt", "old");
    start("msg.txt");
    driver().alt('f');
    driver().type("a");
    clickControl(driver(), "Filedlg", "Text1");
    driver().key(Key::End);
    // MSG.TXT has seven characters, so seven backspaces from the end remove just the file name.
    for (int i = 0; i < 7; ++i) driver().key(Key::Backspace);
    driver().type("NEW.TXT");
    clickControl(driver(), "Filedlg", "Command1");
    EXPECT_EQ(m_root.readFile("MAIL/NEW.TXT"), "old\r\n");

    // An edit after the save shows that Exit wrote the new name again.
    driver().type("x");
    driver().alt('f');
    driver().type("x");
    ASSERT_TRUE(driver().finished());
    EXPECT_EQ(m_root.readFile("MAIL/NEW.TXT"), "xold\r\n");
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "old");
}

TEST_F(EditorTest, ColoursAcceptedAreStoredAndDrawn) {
    writeSettings(settingsFile(7, 8, -1, 0));
    start();
    driver().alt('o');
    driver().type("c");
    clickControl(driver(), "Colinit", "Command1");
    clickControl(driver(), "Colinit", "Command1");
    clickControl(driver(), "Colinit", "Command2");
    clickControl(driver(), "Colinit", "Command3");

    EXPECT_EQ(settings(), settingsFile(9, 9, -1, 0));
    EXPECT_EQ(number("Editform", "Text1", "ForeColor"), 9);
    EXPECT_EQ(number("Editform", "Text1", "BackColor"), 9);
    const term::Cell cell = driver().screen().at(12, 40);
    EXPECT_EQ(cell.fg, 9);
    EXPECT_EQ(cell.bg, 9);

    // With the warning on, closing is Quit: its Save As, cancelled, ends the run.
    driver().key(Key::F4, {.ctrl = true});
    ASSERT_FALSE(driver().finished());
    clickControl(driver(), "Filedlg", "Command2");
    EXPECT_TRUE(driver().finished());
}

// The user's text stays in the box when the open fails, and it is what is rescued, beside
// the file it came from (here the unnamed one), not the file that failed to open.
TEST_F(EditorTest, OpeningAFileLongerThanTheBoxEndsWithTheRunTimeErrorReport) {
    m_root.writeFile("MAIL/big.txt", std::string(40000, 'b'));
    Program& program = build(m_mail, "");
    term::HeadlessBackend& backend = this->backend();
    for (char c : std::string("Dear Ann")) typeKey(backend, c);
    typeKey(backend, 'f', {.alt = true});
    typeKey(backend, 'o');
    for (int i = 0; i < 3; ++i) press(backend, Key::Tab);  // Dir1, Drive1, ACCEPT, File1
    press(backend, Key::Down);
    press(backend, Key::Enter);
    backend.push(term::EndOfInput{});

    ::testing::internal::CaptureStderr();
    const int status = program.run();
    const std::string report = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, 255);
    const std::string rescue = (m_mail / "NONAME.TXT.save").string();
    EXPECT_EQ(report, "krx: run-time error 5: Illegal function call (text rescued in " + rescue + ")\n");
    EXPECT_EQ(m_root.readFile("MAIL/NONAME.TXT.save"), "Dear Ann");
    EXPECT_FALSE(m_root.exists("MAIL/big.txt.save"));
    EXPECT_EQ(m_root.readFile("MAIL/big.txt").size(), 40000u);
}

}  // namespace
}  // namespace krx::app
