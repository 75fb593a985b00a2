/*
 * Follows a session to its end along each way out and compares what is left on disk, the exit
 * status and the traced actions. A test prepares files and settings under m_root, calls start(),
 * sends keys through driver() and then looks at the results; two tests queue their input and call
 * Program::run() instead. The trace tells the routes apart: Exit leaves "shell CLS", closing or
 * Quit without the warning "shell cls", and the last-minute Save As "shell mode co80". The flags
 * for sound and warning are set before start() here, so they hold from the first cue on.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "services/dos/runtime_error.h"
#include "tests/app/editor_fixture.h"

namespace krx::app {
namespace {

using term::Key;

// Exit adds the CR LF to what it writes. The trace is compared with its case, as only the capitals
// of CLS set this route apart from closing.
TEST_F(EditorTest, ExitWritesTheTextAndOneLineEnd) {
    m_root.writeFile("MAIL/msg.txt", "");
    start("msg.txt");
    driver().type("abc");
    chooseExit(driver());

    ASSERT_TRUE(driver().finished());
    EXPECT_EQ(driver().exitStatus(), 0);
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "abc\r\n");
    EXPECT_EQ(trace(), (std::vector<std::string>{"shell CLS"}));
}

// Needs a file system that tells case apart; elsewhere the second writeFile would replace the
// content of the first. The name box shows REPLY.TXT for either file, so the loaded text and the
// contents on disk are what prove which one is in use.
TEST_F(EditorTest, TheFileTheCallerSpelledIsLoadedAndSavedWhereNamesDifferOnlyInCase) {
    m_root.writeFile("MAIL/reply.txt", "lower");
    m_root.writeFile("MAIL/REPLY.TXT", "upper");
    start("reply.txt");
    EXPECT_EQ(text("Editform", "Text2"), "REPLY.TXT");
    EXPECT_EQ(text("Editform", "Text1"), "lower");
    driver().type("new ");
    chooseExit(driver());

    EXPECT_EQ(m_root.readFile("MAIL/reply.txt"), "new lower\r\n");
    EXPECT_EQ(m_root.readFile("MAIL/REPLY.TXT"), "upper");
}

// Save As offers the current file's name in DOS form: accepting it, or typing it in
// another case, writes the file the caller named, not the one beside it that differs
// only in case.
class SaveAsOfTheCurrentName : public EditorTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SaveAsOfTheCurrentName, WritesTheFileTheCallerSpelled) {
    m_root.writeFile("MAIL/reply.txt", "lower");
    m_root.writeFile("MAIL/REPLY.TXT", "upper");
    start("reply.txt");
    driver().type("new ");
    driver().alt('f');
    driver().type("a");
    saveAsThroughTheKeys(driver(), "REPLY.TXT", GetParam());
    EXPECT_EQ(m_root.readFile("MAIL/reply.txt"), "new lower\r\n");
    EXPECT_EQ(m_root.readFile("MAIL/REPLY.TXT"), "upper");
    // The caret still stands behind "new ", so this lands in the middle of the text. The line end
    // of the first save went to the file only: the second save again ends in one CR LF, not two.
    driver().type("again ");
    chooseExit(driver());
    EXPECT_EQ(m_root.readFile("MAIL/reply.txt"), "new again lower\r\n");
    EXPECT_EQ(m_root.readFile("MAIL/REPLY.TXT"), "upper");
}

INSTANTIATE_TEST_SUITE_P(Names, SaveAsOfTheCurrentName, ::testing::Values("REPLY.TXT", "Reply.Txt"));

// A name that is no spelling of the current file reaches its own file.
TEST_F(EditorTest, SaveAsOfAnotherFilesNameStillWritesThatFile) {
    m_root.writeFile("MAIL/reply.txt", "lower");
    m_root.writeFile("MAIL/other.txt", "other");
    start("reply.txt");
    driver().type("new ");
    driver().alt('f');
    driver().type("a");
    // The first name is the one the dialog offers, the second the one typed over it.
    saveAsThroughTheKeys(driver(), "REPLY.TXT", "OTHER.TXT");
    EXPECT_EQ(m_root.readFile("MAIL/other.txt"), "new lower\r\n");
    EXPECT_EQ(m_root.readFile("MAIL/reply.txt"), "lower");
}

TEST_F(EditorTest, ExitOfAnEmptyBoxWritesTwoBytes) {
    start("msg.txt");
    chooseExit(driver());
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "\r\n");
}

// The line end is added without regard to how the text ends, so loading and leaving is not
// neutral: 6 bytes become 8.
TEST_F(EditorTest, ExitAddsALineEndToTextThatHasOne) {
    m_root.writeFile("MAIL/msg.txt", "line\r\n");
    start("msg.txt");
    chooseExit(driver());
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "line\r\n\r\n");
}

TEST_F(EditorTest, ExitWithoutANameWritesNoNameIntoTheStartDirectory) {
    start();
    driver().type("note");
    chooseExit(driver());
    EXPECT_EQ(m_root.readFile("MAIL/NONAME.TXT"), "note\r\n");
}

TEST_F(EditorTest, ExitPlaysTheLeaveCueBeforeClearing) {
    soundOn();
    m_root.writeFile("MAIL/msg.txt", "");
    start("msg.txt");
    chooseExit(driver());
    ASSERT_TRUE(driver().finished());
    EXPECT_EQ(trace(),
              (std::vector<std::string>{std::string(kStartTune), std::string(kLeaveTune), "shell CLS"}));
    // One player serves every cue, so the leave cue keeps the start cue's octave 3.
    const std::vector<std::string> full = fullTrace();
    // fullTrace() also has the "tone" entries that trace() leaves out. The two ASSERTs have to
    // precede leave[1], which would otherwise read past the end, and rfind from position 0 is a
    // prefix test, so whatever follows the frequency is ignored.
    const auto leave = std::find(full.begin(), full.end(), kLeaveTune);
    ASSERT_NE(leave, full.end());
    ASSERT_NE(leave + 1, full.end());
    EXPECT_EQ(leave[1].rfind("tone 392 ", 0), 0u) << leave[1];  // G of octave 3, not 784 of octave 4
}

TEST_F(EditorTest, ExitAfterSaveAsThroughTheKeysWritesToTheNewName) {
    m_root.writeFile("MAIL/msg.txt", "abc");
    start("msg.txt");
    driver().alt('f');
    driver().type("a");
    saveAsThroughTheKeys(driver(), "MSG.TXT", "NEW.TXT");
    // After Save As the box holds a full DOS path in place of the bare name, with MAIL under
    // m_root seen as C:\MAIL. The Exit below writes to this name, so msg.txt must keep its old
    // text.
    ASSERT_EQ(text("Editform", "Text2"), "C:\\MAIL\\NEW.TXT");
    driver().type("x");
    chooseExit(driver());

    ASSERT_TRUE(driver().finished());
    EXPECT_EQ(m_root.readFile("MAIL/NEW.TXT"), "xabc\r\n");
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "abc");
}

TEST_F(EditorTest, LastMinuteSaveAsSavesAndEnds) {
    promptOn();
    m_root.writeFile("MAIL/msg.txt", "abc");
    start("msg.txt");
    driver().alt('f');
    driver().type("q");
    // Accepting the name both saves and ends the run; no further key is sent.
    saveAsThroughTheKeys(driver(), "MSG.TXT", "LAST.TXT");

    ASSERT_TRUE(driver().finished());
    EXPECT_EQ(driver().exitStatus(), 0);
    EXPECT_EQ(m_root.readFile("MAIL/LAST.TXT"), "abc\r\n");
    EXPECT_EQ(trace(), (std::vector<std::string>{"shell mode co80"}));
}

TEST_F(EditorTest, LastMinuteSaveAsCancelledEndsWithoutSaving) {
    promptOn();
    m_root.writeFile("MAIL/msg.txt", "abc");
    start("msg.txt");
    driver().type("lost ");
    driver().alt('f');
    driver().type("q");
    for (int i = 0; i < 4; ++i) driver().key(Key::Tab);  // past the name box and ACCEPT to CANCEL
    driver().key(Key::Enter);

    ASSERT_TRUE(driver().finished());
    EXPECT_EQ(driver().exitStatus(), 0);
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "abc");
    EXPECT_FALSE(m_root.exists("MAIL/LOST.TXT"));
    // Cancelling leaves the same trace and status as saving does, so only the files show the
    // difference.
    EXPECT_EQ(trace(), (std::vector<std::string>{"shell mode co80"}));
}

TEST_F(EditorTest, ExitIntoADirectoryStopsWithTheRunTimeError) {
    // Exit without a name writes to NONAME.TXT, and a directory in its place makes that write fail
    // even for a privileged user.
    m_root.makeDirectory("MAIL/NONAME.TXT");
    soundOn();
    start();
    driver().type("text");
    chooseExit(driver());

    ASSERT_TRUE(driver().finished());
    // The driver keeps the exception instead of letting it out. This has to be an ASSERT, because
    // std::rethrow_exception must not be given a null pointer.
    ASSERT_TRUE(driver().error());
    try {
        std::rethrow_exception(driver().error());
    } catch (const dos::RuntimeError& error) {
        EXPECT_EQ(dos::numberOf(error.number()), 75);
    }
    // Nothing of the way out ran: the window stays shown and no leave cue plays.
    EXPECT_EQ(number("Editform", "", "Visible"), -1);
    EXPECT_EQ(trace(), (std::vector<std::string>{std::string(kStartTune)}));
}

// Goes through Program::run() to see what a caller of the program sees: an error that nothing
// handles becomes one line on stderr and the status 255.
TEST_F(EditorTest, UnhandledErrorIsReportedWithStatus255) {
    m_root.makeDirectory("MAIL/NONAME.TXT");
    Program& program = build(m_mail, "");
    // The whole session queued up front; the end of input only guards against a hang.
    term::HeadlessBackend& backend = this->backend();
    // run() does not return between keys, so the input has to be queued before it is called: Alt+F
    // opens the menu and x chooses Exit.
    backend.push(term::KeyEvent{Key::Char, 'f', {.alt = true}});
    backend.push(term::KeyEvent{Key::Char, 'x', {}});
    backend.push(term::EndOfInput{});

    ::testing::internal::CaptureStderr();
    const int status = program.run();
    const std::string report = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, 255);
    EXPECT_EQ(report, "krx: run-time error 75: Path/File access error\n");
    EXPECT_TRUE(backend.released());
    // The "exit" entry appears in the tests that call run(); the sessions stepped by the driver
    // end without one. No "shell CLS" comes before it, as the failed write stops the way out.
    EXPECT_EQ(trace(), (std::vector<std::string>{"exit 255"}));
}

TEST_F(EditorTest, ProgramTracesItsExit) {
    m_root.writeFile("MAIL/msg.txt", "");
    Program& program = build(m_mail, "msg.txt");
    term::HeadlessBackend& backend = this->backend();
    backend.push(term::KeyEvent{Key::F4, 0, {.ctrl = true}});
    backend.push(term::EndOfInput{});

    EXPECT_EQ(program.run(), 0);
    EXPECT_EQ(trace(), (std::vector<std::string>{"shell cls", "exit 0"}));
}

TEST_F(EditorTest, ExitIntoAReadOnlyFileKeepsItsContent) {
    writeSettings(settingsFile(7, 8, 0, 0));
    m_root.writeFile("MAIL/msg.txt", "old");
    namespace fs = std::filesystem;
    fs::permissions(m_mail / "msg.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    m_root.openToEveryone();

    // Permission bits do not hold back a privileged user such as root, so the session runs without
    // privileges. The lambda reports by its return value: "" for the expected error 75, otherwise
    // a text that says what went wrong.
    const std::optional<std::string> outcome = test::runWithoutPrivileges([this]() -> std::string {
        start("msg.txt");
        // Shows that reading still works, so the error expected below belongs to the write.
        if (text("Editform", "Text1") != "old") return "the read-only file was not loaded";
        driver().type("new ");
        chooseExit(driver());
        if (!driver().finished()) return "the program did not stop";
        try {
            if (driver().error()) std::rethrow_exception(driver().error());
            return "no run-time error";
        } catch (const dos::RuntimeError& error) {
            const int number = dos::numberOf(error.number());
            return number == 75 ? "" : "error " + std::to_string(number);
        }
    });
    // No value means that the session could not be run this way, which is a skip and not a
    // failure.
    if (!outcome) GTEST_SKIP() << "cannot run without privileges here";
    EXPECT_EQ(*outcome, "");
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "old");
}

// With the warning on, closing is Quit: the last-minute Save As, the window kept for it.
TEST_F(EditorTest, CloseWithTheWarningOnTakesQuitsPath) {
    promptOn();
    m_root.writeFile("MAIL/msg.txt", "old");
    start("msg.txt");
    driver().type("new ");
    driver().key(Key::F4, {.ctrl = true});

    ASSERT_FALSE(driver().finished());
    // Text3 holds this word while the last-minute Save As is open; the test of Quit with the
    // warning expects the same.
    EXPECT_EQ(text("Editform", "Text3"), "wegermee");
    // Visible is -1 for true, as in Basic.
    EXPECT_EQ(number("Filedlg", "", "Visible"), -1);
    EXPECT_EQ(std::get<std::string>(*driver().setting("Filedlg", "", "Caption")), "Save As...");
    EXPECT_EQ(number("Editform", "", "Visible"), -1);
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "old");
    // The screen command belongs to the end of the run, so nothing may be traced while the dialog
    // still waits.
    EXPECT_TRUE(trace().empty());
}

TEST_F(EditorTest, CloseWithTheWarningOffLeavesWithoutSaving) {
    m_root.writeFile("MAIL/msg.txt", "old");
    start("msg.txt");
    driver().type("new ");
    driver().key(Key::F4, {.ctrl = true});

    ASSERT_TRUE(driver().finished());
    EXPECT_EQ(driver().exitStatus(), 0);
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "old");
    // The dialog is not just hidden: without the warning it is not loaded at all.
    EXPECT_FALSE(loaded("Filedlg"));
    EXPECT_EQ(trace(), (std::vector<std::string>{"shell cls"}));
}

TEST_F(EditorTest, ClosePlaysTheLeaveCue) {
    soundOn();
    start();
    driver().key(Key::F4, {.ctrl = true});
    EXPECT_EQ(trace(),
              (std::vector<std::string>{std::string(kStartTune), std::string(kLeaveTune), "shell cls"}));
}

TEST_F(EditorTest, QuitWithoutTheWarningLeavesAsCloseDoes) {
    soundOn();
    m_root.writeFile("MAIL/msg.txt", "old");
    start("msg.txt");
    driver().type("new ");
    driver().alt('f');
    driver().type("q");

    ASSERT_TRUE(driver().finished());
    EXPECT_EQ(driver().exitStatus(), 0);
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "old");
    // Exactly the trace that closing gives, lower-case cls included.
    EXPECT_EQ(trace(),
              (std::vector<std::string>{std::string(kStartTune), std::string(kLeaveTune), "shell cls"}));
}

TEST_F(EditorTest, QuitWithTheWarningOffersTheLastMinuteSaveAs) {
    // The third value is the warning and the fourth the sound, with -1 for on.
    writeSettings(settingsFile(7, 8, -1, -1));
    m_root.writeFile("MAIL/msg.txt", "old");
    start("msg.txt");
    driver().alt('f');
    driver().type("q");

    ASSERT_FALSE(driver().finished());
    EXPECT_EQ(text("Editform", "Text3"), "wegermee");
    EXPECT_EQ(number("Filedlg", "", "Visible"), -1);
    EXPECT_EQ(std::get<std::string>(*driver().setting("Filedlg", "", "Caption")), "Save As...");
    EXPECT_EQ(text("Filedlg", "Text2"), "MSG.TXT");
    EXPECT_EQ(text("Filedlg", "Text1"), "MSG.TXT");
    EXPECT_EQ(number("Editform", "", "Visible"), -1);
    // The dialog opens with the attention cue; the leave cue must not play yet, since the run goes
    // on.
    EXPECT_EQ(trace(),
              (std::vector<std::string>{std::string(kStartTune), std::string(kAttentionTune)}));
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "old");
}

// After Quit the Save As onto a file changed outside asks first; No keeps the dialog, as
// any move away from it would end the run unsaved.
TEST_F(EditorTest, QuitsSaveAsOntoAFileChangedOutsideStaysForAnotherNameOnNo) {
    promptOn();
    m_root.writeFile("MAIL/msg.txt", "old");
    start("msg.txt");
    driver().type("new ");
    // Comes after start(), so the file on disk no longer matches what was loaded.
    m_root.writeFile("MAIL/msg.txt", "changed outside");
    driver().alt('f');
    driver().type("q");
    // The dialog opens with the focus two stops before the name box: two Tabs reach the box, the
    // third ACCEPT, and a fourth would reach CANCEL.
    driver().key(Key::Tab);
    driver().key(Key::Tab);
    driver().key(Key::Tab);
    driver().key(Key::Enter);
    ASSERT_TRUE(driver().screenContains("Changed outside!")) << driver().screenText();
    EXPECT_TRUE(driver().screenContains("C:\\MAIL\\MSG.TXT")) << driver().screenText();
    driver().type("n");

    ASSERT_FALSE(driver().finished());
    EXPECT_FALSE(driver().screenContains("Changed outside!"));
    EXPECT_EQ(number("Filedlg", "", "Visible"), -1);
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "changed outside");
    // The name box has the focus again.
    driver().key(Key::End);
    // Seven is the length of "MSG.TXT", so from its end this empties the box. A single Tab then
    // leads to ACCEPT.
    for (int i = 0; i < 7; ++i) driver().key(Key::Backspace);
    driver().type("KEPT.TXT");
    driver().key(Key::Tab);
    driver().key(Key::Enter);
    ASSERT_TRUE(driver().finished());
    EXPECT_EQ(m_root.readFile("MAIL/KEPT.TXT"), "new old\r\n");
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "changed outside");
}

// Saving in place is Exit's write: it asks before overwriting a change made outside,
// and No writes nothing. Its own write is no change from outside.
TEST_F(EditorTest, SavingInPlaceAsksBeforeOverwritingAChangeMadeOutside) {
    m_root.writeFile("MAIL/msg.txt", "old");
    start("msg.txt");
    driver().type("new ");
    m_root.writeFile("MAIL/msg.txt", "changed outside");
    driver().ctrl('s');
    ASSERT_TRUE(driver().screenContains("Changed outside!")) << driver().screenText();
    driver().type("n");
    EXPECT_FALSE(driver().screenContains("Changed outside!"));
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "changed outside");

    // No leaves the conflict standing: the next save has to ask again and not take the earlier
    // answer for consent.
    driver().ctrl('s');
    ASSERT_TRUE(driver().screenContains("Changed outside!")) << driver().screenText();
    driver().type("y");
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "new old\r\n");
    // After Yes the program's own write is the state to compare with, so this save goes through
    // without a question. The text still ends in one CR LF after two saves, because the added line
    // end never enters the box.
    driver().type("more ");
    driver().ctrl('s');
    EXPECT_FALSE(driver().screenContains("Changed outside!"));
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "new more old\r\n");
    ASSERT_FALSE(driver().finished());
}

}  // namespace
}  // namespace krx::app
