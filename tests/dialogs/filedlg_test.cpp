/*
 * Plays a user's keys and clicks against the file dialog on a headless screen, then checks the
 * files on a temporary drive C, the editor's boxes and the shell trace. A test first puts its
 * files on the drive, then calls start, which builds the harness and opens the editor; the helpers
 * that press menu keys need that harness. Most of the cases turn on two things: whether the dialog
 * is in Save As or Open mode, and whether the editor's Text3 holds the leave marker, which makes
 * leaving the dialog end the program.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "services/dos/runtime_error.h"
#include "tests/dialogs/dialog_harness.h"

namespace krx::dialogs::testing {
namespace {

namespace fs = std::filesystem;

// Both texts are searched for within single screen rows, so the message box has to show each of
// them unbroken.
constexpr std::string_view kRefusal = "Please select a VALID filename, or CLOSE the window.";
constexpr std::string_view kRefusalTitle = "Is this your first error today?";

// Gives each test its own drive and scratch directory. The helpers only act and leave the checking
// to the test, since the same steps may end in a saved file, a refusal or a stopped program.
class FiledlgTest : public ::testing::Test {
protected:
    FiledlgTest() { m_drives.add('C', m_drive.path()); }

    // The program starts in the subdirectory `cwd` of drive C.
    Harness& start(EditorSetup setup = {}, const fs::path& cwd = "") {
        // An empty cwd means the root of the drive. Directories that exist already are accepted,
        // so a test can fill one before it calls start.
        fs::create_directories(host(cwd));
        m_harness.emplace(m_scratch, m_drives, host(cwd), std::move(setup));
        // Loads the editor, whose Load handler puts the setup into its boxes. The file dialog
        // stays unloaded until a menu command asks for it.
        m_harness->driver().start("Editform");
        return *m_harness;
    }
    fs::path host(const fs::path& relative) const { return m_drive.path() / relative; }

    // Replaces the proposed name and clicks ACCEPT. On return the dialog may be hidden, a refusal
    // may be on the screen, or the program may have stopped.
    void saveAs(std::string_view name) {
        forms::TestDriver& d = m_harness->driver();
        d.alt('f');
        d.type("a");
        m_harness->typeName(name);
        m_harness->clickControl("Filedlg", "Command1");
    }
    // The click goes to the first place on the screen where the name appears, so it must be listed
    // already and must not also stand in the text above or left of the list.
    void openFile(std::string_view name) {
        forms::TestDriver& d = m_harness->driver();
        d.alt('f');
        d.type("o");
        m_harness->clickText(name);
        m_harness->clickControl("Filedlg", "Command1");
    }
    // Sets the leave marker and opens Save As, so the program is still running when this returns.
    void quit() {
        m_harness->driver().alt('f');
        m_harness->driver().type("q");
    }
    bool running() const { return !m_harness->driver().finished(); }
    // The driver keeps the exception that stopped the program; rethrowing it inside errorNumberOf
    // yields its number. With no exception kept the lambda throws nothing, and the tests below
    // take 0 to mean no error.
    int runtimeErrorNumber() const {
        const std::exception_ptr error = m_harness->driver().error();
        return test::errorNumberOf([&] {
            if (error) std::rethrow_exception(error);
        });
    }

    // The harness keeps a reference to m_scratch and works on files in both directories, so it is
    // declared last and destroyed first.
    test::TempDir m_drive;
    // Holds the trace and the shell's output away from drive C, where they would turn up in the
    // dialog's file list.
    test::TempDir m_scratch;
    dos::DriveMap m_drives;
    // Optional because the drives, the files and the setup have to be ready before it is built,
    // and so that one test can run several programs in turn.
    std::optional<Harness> m_harness;
};

TEST_F(FiledlgTest, SaveAsModeShowsTheNameBoxAndHidesTheFileList) {
    // With a file on the drive, its absence from the screen below shows that the list is hidden
    // and not just empty.
    m_drive.writeFile("LISTED.TXT", "x");
    Harness& h = start({.text = "", .currentFile = "C:\\NONAME.TXT"});
    h.driver().alt('f');
    h.driver().type("a");
    EXPECT_TRUE(h.visible("Filedlg"));
    EXPECT_EQ(h.text("Filedlg", ""), "Save As...");
    EXPECT_TRUE(h.visible("Filedlg", "Text1"));
    EXPECT_TRUE(h.visible("Filedlg", "Command2"));
    EXPECT_TRUE(h.visible("Filedlg", "Label1"));
    EXPECT_FALSE(h.visible("Filedlg", "File1"));
    // The dialog's Text2 shows the full path, while Text1 proposes only the name part.
    EXPECT_EQ(h.text("Filedlg", "Text2"), "C:\\NONAME.TXT");
    EXPECT_TRUE(h.driver().screenContains("CANCEL"));
    EXPECT_TRUE(h.driver().screenContains("Save-As Filename"));
    EXPECT_TRUE(h.driver().screenContains("ACCEPT"));
    EXPECT_FALSE(h.driver().screenContains("LISTED.TXT"));
}

TEST_F(FiledlgTest, OpenModeShowsTheFileListInPlaceOfCancelAndTheNameBox) {
    m_drive.writeFile("LISTED.TXT", "x");
    Harness& h = start();
    h.driver().alt('f');
    h.driver().type("o");
    EXPECT_EQ(h.text("Filedlg", ""), "Open");
    EXPECT_FALSE(h.visible("Filedlg", "Text1"));
    EXPECT_FALSE(h.visible("Filedlg", "Command2"));
    EXPECT_FALSE(h.visible("Filedlg", "Label1"));
    EXPECT_TRUE(h.visible("Filedlg", "File1"));
    EXPECT_TRUE(h.driver().screenContains("LISTED.TXT"));
    EXPECT_FALSE(h.driver().screenContains("CANCEL"));
    EXPECT_FALSE(h.driver().screenContains("Save-As Filename"));
}

TEST_F(FiledlgTest, SaveAtTheRootWritesTextAndCrLf) {
    Harness& h = start({.text = "abc"});
    // The dialog is loaded by its first use, not at program start.
    EXPECT_FALSE(h.loaded("Filedlg"));
    saveAs("NEW.TXT");
    EXPECT_EQ(m_drive.readFile("NEW.TXT"), "abc\r\n");
    EXPECT_EQ(h.text("Editform", "Text2"), "C:\\NEW.TXT");
    EXPECT_FALSE(h.visible("Filedlg"));
    EXPECT_TRUE(running());
}

TEST_F(FiledlgTest, SaveBelowTheRootWritesIntoTheListedDirectory) {
    Harness& h = start({.text = "abc"}, "MAIL");
    saveAs("NEW.TXT");
    EXPECT_EQ(m_drive.readFile("MAIL/NEW.TXT"), "abc\r\n");
    // Rules out a save that ignores the listed directory and goes to the root.
    EXPECT_FALSE(m_drive.exists("NEW.TXT"));
    EXPECT_EQ(h.text("Editform", "Text2"), "C:\\MAIL\\NEW.TXT");
}

TEST_F(FiledlgTest, SaveThroughTheKeysAlone) {
    Harness& h = start({.text = "keys", .currentFile = "C:\\NO.TXT"});
    h.driver().alt('f');
    h.driver().type("a");
    h.driver().key(term::Key::Tab);  // Dir1, Drive1, then the name box
    h.driver().key(term::Key::Tab);
    h.driver().key(term::Key::End);
    // Six Backspaces, one for each character of NO.TXT. The Tab after the typing leads to ACCEPT.
    for (int i = 0; i < 6; ++i) h.driver().key(term::Key::Backspace);
    h.driver().type("KEYS.TXT");
    h.driver().key(term::Key::Tab);
    h.driver().key(term::Key::Enter);
    EXPECT_EQ(m_drive.readFile("KEYS.TXT"), "keys\r\n");
    EXPECT_FALSE(h.visible("Filedlg"));
}

TEST_F(FiledlgTest, OpenThroughTheKeysAlone) {
    m_drive.writeFile("FIRST.TXT", "first");
    m_drive.writeFile("SECOND.TXT", "second");
    Harness& h = start();
    h.driver().alt('f');
    h.driver().type("o");
    // Open mode hides the name box and CANCEL, so Tab passes them by and the third one reaches the
    // file list.
    for (int i = 0; i < 3; ++i) h.driver().key(term::Key::Tab);  // Dir1, Drive1, ACCEPT, File1
    // Nothing is selected at first: one Down selects FIRST.TXT, the second SECOND.TXT. Enter in
    // the list then opens the file as ACCEPT would.
    h.driver().key(term::Key::Down);
    h.driver().key(term::Key::Down);
    h.driver().key(term::Key::Enter);
    EXPECT_EQ(h.text("Editform", "Text1"), "second");
    EXPECT_EQ(h.text("Editform", "Text2"), "C:\\SECOND.TXT");
}

TEST_F(FiledlgTest, SaveWritesEveryByteUnchanged) {
    // 1000 bytes run through all 256 values three times and on to 231, so a save that cut the text
    // at a NUL or translated a line end would show.
    const std::string text = allBytes(1000);
    start({.text = text});
    saveAs("BYTES.BIN");
    EXPECT_EQ(m_drive.readFile("BYTES.BIN"), text + "\r\n");
}

TEST_F(FiledlgTest, SaveOfAnEmptyBoxWritesCrLfAlone) {
    start({.text = ""});
    saveAs("EMPTY.TXT");
    EXPECT_EQ(m_drive.readFile("EMPTY.TXT"), "\r\n");
}

TEST_F(FiledlgTest, SaveOverALongerFileLeavesExactlyTheNewText) {
    // The new content is 5 bytes against 5000, so anything left of the old file would show in the
    // comparison.
    m_drive.writeFile("OLD.TXT", std::string(5000, 'o'));
    start({.text = "new"});
    saveAs("OLD.TXT");
    EXPECT_EQ(m_drive.readFile("OLD.TXT"), "new\r\n");
}

// The dialog was first loaded before FRESH.TXT existed, so a list filled at that time and kept
// would miss it.
TEST_F(FiledlgTest, SavedFileIsListedWhenOpenModeShowsTheList) {
    Harness& h = start({.text = "abc"});
    saveAs("FRESH.TXT");
    h.driver().alt('f');
    h.driver().type("o");
    EXPECT_TRUE(h.driver().screenContains("FRESH.TXT"));
}

TEST_F(FiledlgTest, RefusedNameShowsTheMessageAndKeepsTheDialogForAnotherTry) {
    Harness& h = start({.text = "abc", .currentFile = "C:\\KEEP.TXT"});
    // Refused for its four characters after the dot. Nothing is written, and the editor's current
    // file stays as it was.
    saveAs("LETTER.TEXT");
    EXPECT_TRUE(h.driver().screenContains(kRefusal));
    EXPECT_TRUE(h.driver().screenContains(kRefusalTitle));
    h.driver().key(term::Key::Enter);
    EXPECT_FALSE(h.driver().screenContains(kRefusal));
    EXPECT_TRUE(h.visible("Filedlg"));
    EXPECT_EQ(h.text("Editform", "Text2"), "C:\\KEEP.TXT");
    EXPECT_FALSE(m_drive.exists("LETTER.TEXT"));
    // The focus is back in the name box: typing goes on where the refused name ends.
    h.driver().key(term::Key::End);
    // Takes off the last T. LETTER.TEX has three characters after the dot and passes, which also
    // proves that the refused name was still in the box.
    h.driver().key(term::Key::Backspace);
    h.clickControl("Filedlg", "Command1");
    EXPECT_EQ(m_drive.readFile("LETTER.TEX"), "abc\r\n");
}

TEST_F(FiledlgTest, EmptyNameIsRefused) {
    // A path that ends in a backslash has an empty name part, so the box is empty without any
    // typing. MAIL need not exist, as only the text of the path is used.
    Harness& h = start({.text = "abc", .currentFile = "C:\\MAIL\\"});
    h.driver().alt('f');
    h.driver().type("a");
    EXPECT_EQ(h.text("Filedlg", "Text1"), "");
    h.clickControl("Filedlg", "Command1");
    EXPECT_TRUE(h.driver().screenContains(kRefusal));
}

TEST_F(FiledlgTest, FirstOpeningShowsTheNamePartWhereverTheListStands) {
    // The name comes from the current file, but the directory list stays at the working directory.
    // Accepting here would therefore write below ELSEWHERE, not below MAIL.
    Harness& h = start({.currentFile = "C:\\MAIL\\MSG.TXT"}, "ELSEWHERE");
    h.driver().alt('f');
    h.driver().type("a");
    EXPECT_EQ(h.text("Filedlg", "Text1"), "MSG.TXT");
    EXPECT_EQ(std::get<std::string>(*h.driver().setting("Filedlg", "Dir1", "Path")),
              "C:\\ELSEWHERE");
}

// The parameter is the size in bytes of the file to open.
class FiledlgOpenTest : public FiledlgTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(FiledlgOpenTest, OpenLoadsTheFileByteForByte) {
    const std::string content = allBytes(GetParam());
    fs::create_directories(host("MAIL"));
    m_drive.writeFile("MAIL/IN.MSG", content);
    Harness& h = start({.text = "old text", .currentFile = "C:\\NONAME.TXT"}, "MAIL");
    // Counted after start, so the harness's own open files are in both numbers and a difference
    // can only come from the opening.
    const int descriptors = test::openDescriptors();
    openFile("IN.MSG");
    EXPECT_EQ(test::openDescriptors(), descriptors);
    EXPECT_EQ(h.text("Editform", "Text1"), content);
    EXPECT_EQ(h.text("Editform", "Text2"), "C:\\MAIL\\IN.MSG");
    // The dialog is hidden but still loaded, or this read would throw. Its name box has taken over
    // the opened file's name for the next Save As.
    EXPECT_EQ(h.text("Filedlg", "Text1"), "IN.MSG");
    EXPECT_FALSE(h.visible("Filedlg"));
    EXPECT_TRUE(running());
}

// 0 checks that an empty file replaces the old text with nothing; 32767 is the longest that fits,
// as the next test fails with one byte more.
INSTANTIATE_TEST_SUITE_P(Sizes, FiledlgOpenTest, ::testing::Values(300, 256, 128, 0, 32767));

TEST_F(FiledlgTest, OpenOfAFileLongerThanTheBoxStopsWithError5) {
    m_drive.writeFile("BIG.TXT", std::string(32768, 'b'));
    Harness& h = start();
    // The file has to be closed on the failing path too, so the count must match after the error
    // as it does after a successful open.
    const int descriptors = test::openDescriptors();
    openFile("BIG.TXT");
    EXPECT_TRUE(h.driver().finished());
    EXPECT_EQ(runtimeErrorNumber(), 5);
    EXPECT_EQ(test::openDescriptors(), descriptors);
    EXPECT_EQ(m_drive.readFile("BIG.TXT").size(), 32768u);
}

TEST_F(FiledlgTest, OpenOfAFileGoneBeforeItIsReadStopsWithARuntimeError) {
    m_drive.writeFile("GONE.TXT", "x");
    Harness& h = start();
    h.driver().alt('f');
    h.driver().type("o");
    h.clickText("GONE.TXT");
    // The file disappears after it was selected. The list still shows the name, so the failure
    // comes only when ACCEPT tries to read it.
    fs::remove(host("GONE.TXT"));
    h.clickControl("Filedlg", "Command1");
    EXPECT_TRUE(h.driver().finished());
    EXPECT_EQ(runtimeErrorNumber(), 53);
}

// Unlike a refusal in Save As mode, which keeps the dialog for another try, this one hides it once
// the message is closed. The editor's text and current file stay untouched.
TEST_F(FiledlgTest, OpenWithNothingSelectedRefusesAndHidesTheDialog) {
    m_drive.writeFile("A.TXT", "a");
    Harness& h = start({.text = "keep", .currentFile = "C:\\KEEP.TXT"});
    h.driver().alt('f');
    h.driver().type("o");
    h.clickControl("Filedlg", "Command1");
    EXPECT_TRUE(h.driver().screenContains(kRefusal));
    h.driver().key(term::Key::Enter);
    EXPECT_FALSE(h.visible("Filedlg"));
    EXPECT_EQ(h.text("Editform", "Text1"), "keep");
    EXPECT_EQ(h.text("Editform", "Text2"), "C:\\KEEP.TXT");
    EXPECT_TRUE(running());
}

TEST_F(FiledlgTest, DoubleClickOpensAsAcceptDoes) {
    m_drive.writeFile("TWICE.TXT", "twice");
    Harness& h = start();
    h.driver().alt('f');
    h.driver().type("o");
    h.doubleClickText("TWICE.TXT");
    EXPECT_EQ(h.text("Editform", "Text1"), "twice");
    EXPECT_EQ(h.text("Editform", "Text2"), "C:\\TWICE.TXT");
    EXPECT_FALSE(h.visible("Filedlg"));
}

// The dialog was loaded by the opening, so Save As must take its name from the opened file and not
// from FIRST.TXT, and must bring back the controls Open mode had hidden.
TEST_F(FiledlgTest, AfterAnOpenSaveAsShowsTheOpenedName) {
    m_drive.writeFile("OPENED.TXT", "o");
    Harness& h = start({.currentFile = "C:\\FIRST.TXT"});
    openFile("OPENED.TXT");
    h.driver().alt('f');
    h.driver().type("a");
    EXPECT_EQ(h.text("Filedlg", "Text1"), "OPENED.TXT");
    EXPECT_TRUE(h.visible("Filedlg", "Label1"));
    EXPECT_TRUE(h.driver().screenContains("Save-As Filename"));
}

TEST_F(FiledlgTest, ChangingTheDirectoryMovesTheFileList) {
    fs::create_directories(host("SUB"));
    m_drive.writeFile("SUB/INSIDE.TXT", "inside");
    Harness& h = start();
    h.driver().alt('f');
    h.driver().type("o");
    EXPECT_FALSE(h.driver().screenContains("INSIDE.TXT"));
    h.doubleClickText("SUB");
    EXPECT_EQ(std::get<std::string>(*h.driver().setting("Filedlg", "Dir1", "Path")), "C:\\SUB");
    // The file list has a path of its own, which must follow each change of the directory list.
    EXPECT_EQ(std::get<std::string>(*h.driver().setting("Filedlg", "File1", "Path")), "C:\\SUB");
    EXPECT_TRUE(h.driver().screenContains("INSIDE.TXT"));
    // Goes through the menu once more while the dialog is up; the lists must still stand in SUB
    // for the file to be found.
    openFile("INSIDE.TXT");
    EXPECT_EQ(h.text("Editform", "Text2"), "C:\\SUB\\INSIDE.TXT");
    EXPECT_EQ(h.text("Editform", "Text1"), "inside");
}

TEST_F(FiledlgTest, ChangingTheDriveMovesBothLists) {
    // Drive D is a directory inside the scratch directory and is mapped before start builds the
    // program's file system.
    m_drives.add('D', m_scratch.makeDirectory("D"));
    m_scratch.writeFile("D/ONDRIVED.TXT", "d");
    Harness& h = start();
    h.driver().alt('f');
    h.driver().type("o");
    h.clickControl("Filedlg", "Drive1");
    // The drive list stands on C, so one Down moves to D and Enter chooses it. The directory list
    // then follows the drive, and the file list follows the directory list.
    h.driver().key(term::Key::Down);
    h.driver().key(term::Key::Enter);
    EXPECT_EQ(std::get<std::string>(*h.driver().setting("Filedlg", "Drive1", "Drive")), "D:");
    EXPECT_EQ(std::get<std::string>(*h.driver().setting("Filedlg", "Dir1", "Path")), "D:\\");
    EXPECT_EQ(std::get<std::string>(*h.driver().setting("Filedlg", "File1", "Path")), "D:\\");
    openFile("ONDRIVED.TXT");
    EXPECT_EQ(h.text("Editform", "Text2"), "D:\\ONDRIVED.TXT");
    EXPECT_EQ(h.text("Editform", "Text1"), "d");
}

TEST_F(FiledlgTest, CancelHidesTheDialogWithoutWriting) {
    Harness& h = start({.text = "abc", .currentFile = "C:\\KEEP.TXT"});
    h.driver().alt('f');
    h.driver().type("a");
    h.clickControl("Filedlg", "Command2");
    EXPECT_FALSE(h.visible("Filedlg"));
    // KEEP.TXT was the proposed name, so this is the file an unwanted save would have made.
    EXPECT_FALSE(m_drive.exists("KEEP.TXT"));
    EXPECT_TRUE(running());
    // The command belongs to the program's end and must not run when only the dialog is left.
    EXPECT_FALSE(h.shellRan("mode co80"));
}

TEST_F(FiledlgTest, MovingAwayHidesTheDialogAndKeepsItsState) {
    Harness& h = start({.currentFile = "C:\\FIRST.TXT"});
    h.driver().alt('f');
    h.driver().type("a");
    h.typeName("TYPED.TXT");
    // Row 22, column 5 lies on the editor, which fills the screen behind the dialog, so the click
    // takes the focus away from the dialog.
    h.driver().click(22, 5);
    EXPECT_FALSE(h.visible("Filedlg"));
    EXPECT_TRUE(running());
    h.driver().alt('f');
    h.driver().type("a");
    EXPECT_EQ(h.text("Filedlg", "Text1"), "TYPED.TXT");
}

TEST_F(FiledlgTest, ClosingTheDialogUnloadsItAndTheNextOpeningLoadsAfresh) {
    Harness& h = start({.currentFile = "C:\\FIRST.TXT"});
    h.driver().alt('f');
    h.driver().type("a");
    h.typeName("TYPED.TXT");
    // Closing differs from moving away: the window is unloaded and the typed name is lost, so the
    // next opening takes the name from the editor's current file again.
    h.driver().key(term::Key::F4, {.ctrl = true});
    EXPECT_FALSE(h.loaded("Filedlg"));
    EXPECT_TRUE(running());
    h.driver().alt('f');
    h.driver().type("a");
    EXPECT_EQ(h.text("Filedlg", "Text1"), "FIRST.TXT");
}

// The leave marker set by Quit: every way out but a Save-As refusal ends the program.
TEST_F(FiledlgTest, AfterQuitCancelEndsWithoutWriting) {
    Harness& h = start({.text = "abc", .currentFile = "C:\\MSG.TXT"});
    quit();
    EXPECT_EQ(h.text("Filedlg", ""), "Save As...");
    EXPECT_EQ(h.text("Filedlg", "Text1"), "MSG.TXT");
    h.clickControl("Filedlg", "Command2");
    EXPECT_TRUE(h.driver().finished());
    EXPECT_EQ(h.driver().exitStatus(), 0);
    EXPECT_TRUE(h.shellRan("mode co80"));
    // Holds for hidden and for unloaded windows alike; what matters is that neither is shown after
    // the end.
    EXPECT_FALSE(h.visible("Filedlg"));
    EXPECT_FALSE(h.visible("Editform"));
    EXPECT_FALSE(m_drive.exists("MSG.TXT"));
}

TEST_F(FiledlgTest, OnlyTheExactLeaveMarkerEndsTheProgram) {
    // The comparison is exact: capitals, a space before or after, and a marker one letter short
    // all leave the program running.
    const std::pair<std::string, bool> cases[] = {
        {"wegermee", true},   {"WEGERMEE", false}, {"wegermee ", false},
        {"wegerme", false},   {" wegermee", false}, {"", false},
    };
    for (const auto& [marker, ends] : cases) {
        // Each round runs a program of its own. The new harness removes the old trace, so a
        // command from an earlier round cannot satisfy shellRan.
        m_harness.reset();
        Harness& h = start({.leaveMarker = marker});
        h.driver().alt('f');
        h.driver().type("a");
        h.clickControl("Filedlg", "Command2");
        EXPECT_EQ(h.driver().finished(), ends) << '"' << marker << '"';
        EXPECT_EQ(h.shellRan("mode co80"), ends) << '"' << marker << '"';
    }
}

TEST_F(FiledlgTest, AfterQuitAnAcceptedNameWritesThenEnds) {
    Harness& h = start({.text = "abc", .currentFile = "C:\\MSG.TXT"});
    quit();
    h.clickControl("Filedlg", "Command1");
    // The proposed name was accepted as it stood. The save has to be finished before the program
    // ends, which the file's content confirms.
    EXPECT_EQ(h.driver().exitStatus(), 0);
    EXPECT_TRUE(h.shellRan("mode co80"));
    EXPECT_EQ(m_drive.readFile("MSG.TXT"), "abc\r\n");
}

TEST_F(FiledlgTest, AfterQuitARefusedNameKeepsTheDialogOpen) {
    Harness& h = start({.text = "abc"});
    quit();
    // Refused because the dot is the tenth character; eight characters before it are the limit.
    // The marker is set, yet a refused name must not cost the user the text.
    h.typeName("ABCDEFGHI.TX");
    h.clickControl("Filedlg", "Command1");
    EXPECT_TRUE(h.driver().screenContains(kRefusal));
    h.driver().key(term::Key::Enter);
    EXPECT_TRUE(running());
    EXPECT_TRUE(h.visible("Filedlg"));
    EXPECT_FALSE(h.shellRan("mode co80"));
}

TEST_F(FiledlgTest, AfterQuitMovingAwayEndsTheProgram) {
    Harness& h = start({.text = "abc"});
    quit();
    h.driver().click(22, 5);
    EXPECT_EQ(h.driver().exitStatus(), 0);
    EXPECT_TRUE(h.shellRan("mode co80"));
    // NONAME.TXT is the default current file and so the name that was proposed.
    EXPECT_FALSE(m_drive.exists("NONAME.TXT"));
}

TEST_F(FiledlgTest, AfterQuitClosingTheDialogEndsTheProgram) {
    Harness& h = start({.text = "abc"});
    quit();
    h.driver().key(term::Key::F4, {.ctrl = true});
    EXPECT_EQ(h.driver().exitStatus(), 0);
    EXPECT_TRUE(h.shellRan("mode co80"));
}

// Quit only ever opens Save As; a marker set at start reaches Open mode as a later
// Save As or Open would.
TEST_F(FiledlgTest, WithTheMarkerSetAnOpenEndsOnceTheFileIsRead) {
    m_drive.writeFile("READ.TXT", "read");
    Harness& h = start({.leaveMarker = "wegermee"});
    openFile("READ.TXT");
    EXPECT_EQ(h.driver().exitStatus(), 0);
    // The editor stays loaded after the end, so its box can still be read; it shows that the file
    // arrived before the program stopped.
    EXPECT_EQ(h.text("Editform", "Text1"), "read");
    EXPECT_TRUE(h.shellRan("mode co80"));
}

TEST_F(FiledlgTest, WithTheMarkerSetAnOpenModeRefusalEndsAfterTheMessage) {
    m_drive.writeFile("READ.TXT", "read");
    Harness& h = start({.text = "keep", .leaveMarker = "wegermee"});
    h.driver().alt('f');
    h.driver().type("o");
    h.clickControl("Filedlg", "Command1");
    EXPECT_TRUE(h.driver().screenContains(kRefusal));
    // The program has to wait for the message to be closed, or the user would never get to read
    // it.
    EXPECT_TRUE(running());
    h.driver().key(term::Key::Enter);
    EXPECT_EQ(h.driver().exitStatus(), 0);
    EXPECT_EQ(h.text("Editform", "Text1"), "keep");
}

TEST_F(FiledlgTest, NameTheFileSystemRefusesStopsWithARuntimeErrorAndDamagesNothing) {
    // A directory bears the name, so the name check passes and only the file system can object.
    // The number is left open; the test asks just for some error.
    fs::create_directories(host("TAKEN.TXT"));
    Harness& h = start({.text = "abc", .currentFile = "C:\\KEEP.TXT"});
    saveAs("TAKEN.TXT");
    EXPECT_TRUE(h.driver().finished());
    EXPECT_NE(runtimeErrorNumber(), 0);
    EXPECT_TRUE(fs::is_directory(host("TAKEN.TXT")));
}

TEST_F(FiledlgTest, NamesPassingTheCheckButNotTheFileSystemStopWithARuntimeError) {
    // These pass because the check looks only at length and the first dot: AB.C.D has its dot at 3
    // and three characters after it, and .TXT has its dot at 1.
    for (const char* name : {"A*B.TXT", "A?.TXT", "AB.C.D", ".TXT"}) {
        m_harness.reset();
        Harness& h = start({.text = "abc", .currentFile = "C:\\KEEP.TXT"});
        saveAs(name);
        EXPECT_TRUE(h.driver().finished()) << name;
        EXPECT_NE(runtimeErrorNumber(), 0) << name;
        // The editor already names the new path although the write failed, unlike after a name the
        // dialog itself refuses.
        EXPECT_EQ(h.text("Editform", "Text2"), std::string("C:\\") + name) << name;
        EXPECT_FALSE(m_drive.exists(name)) << name;
    }
}

TEST_F(FiledlgTest, MissingSubdirectoryInTheNameStopsWithARuntimeError) {
    Harness& h = start({.text = "abc"});
    // Without a dot there is no length limit, so the backslash passes the check and the missing
    // directory is found only by the file system.
    saveAs("NOSUCH\\X");
    EXPECT_TRUE(h.driver().finished());
    EXPECT_EQ(runtimeErrorNumber(), 76);
}

TEST_F(FiledlgTest, ReadOnlyFileIsRefusedAndKeepsItsContent) {
    m_drive.writeFile("RO.TXT", "old");
    fs::permissions(host("RO.TXT"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    m_drive.openToEveryone();
    m_scratch.openToEveryone();
    // Permission bits do not hold back a privileged user, so the save is tried without privileges.
    // The lambda reports by its return value: empty for the expected error 75, otherwise a
    // description of what happened.
    const std::optional<std::string> outcome = test::runWithoutPrivileges([this]() -> std::string {
        Harness& h = start({.text = "new"});
        saveAs("RO.TXT");
        if (!h.driver().finished()) return "the program did not stop";
        const int number = runtimeErrorNumber();
        return number == 75 ? "" : "error " + std::to_string(number);
    });
    // Where privileges cannot be given up the outcome is empty and the test is skipped, as it
    // would prove nothing.
    if (!outcome) GTEST_SKIP() << "cannot run without privileges here";
    EXPECT_EQ(*outcome, "");
    EXPECT_EQ(m_drive.readFile("RO.TXT"), "old");
}

TEST_F(FiledlgTest, NamesWithControlBytesTakeOneCellPerByte) {
    // The literal is split because B is a hexadecimal digit and would otherwise be read as part of
    // the escape.
    m_drive.writeFile("A\x01" "B.TXT", "x");
    fs::create_directories(host("D\x1b" "IR"));
    Harness& h = start();
    h.driver().alt('f');
    h.driver().type("o");
    EXPECT_TRUE(h.driver().screenContains("A\x01" "B.TXT"));
    EXPECT_TRUE(h.driver().screenContains("D\x1b" "IR"));
}

}  // namespace
}  // namespace krx::dialogs::testing
