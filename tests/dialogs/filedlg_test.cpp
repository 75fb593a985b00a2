#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "services/dos/runtime_error.h"
#include "tests/dialogs/dialog_harness.h"

namespace krx::dialogs::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRefusal = "Please select a VALID filename, or CLOSE the window.";
constexpr std::string_view kRefusalTitle = "Is this your first error today?";

class FiledlgTest : public ::testing::Test {
protected:
    FiledlgTest() {
        fs::create_directories(host(""));
        m_drives.add('C', host(""));
    }

    // The program starts in the subdirectory `cwd` of drive C.
    Harness& start(EditorSetup setup = {}, const fs::path& cwd = "") {
        fs::create_directories(host(cwd));
        m_harness.emplace(m_scratch.path(), m_drives, host(cwd), std::move(setup));
        m_harness->driver().start("Editform");
        return *m_harness;
    }
    fs::path host(const fs::path& relative) const { return m_scratch.path() / "C" / relative; }

    void saveAs(std::string_view name) {
        forms::TestDriver& d = m_harness->driver();
        d.alt('f');
        d.type("a");
        m_harness->typeName(name);
        m_harness->clickControl("Filedlg", "Command1");
    }
    void openFile(std::string_view name) {
        forms::TestDriver& d = m_harness->driver();
        d.alt('f');
        d.type("o");
        m_harness->clickText(name);
        m_harness->clickControl("Filedlg", "Command1");
    }
    void quit() {
        m_harness->driver().alt('f');
        m_harness->driver().type("q");
    }
    bool running() const { return !m_harness->driver().finished(); }
    int runtimeErrorNumber() const {
        try {
            if (m_harness->driver().error()) std::rethrow_exception(m_harness->driver().error());
        } catch (const dos::RuntimeError& e) {
            return e.number();
        }
        return 0;
    }

    TempDir m_scratch;
    dos::DriveMap m_drives;
    std::optional<Harness> m_harness;
};

TEST_F(FiledlgTest, SaveAsModeShowsTheNameBoxAndHidesTheFileList) {
    writeFile(host("LISTED.TXT"), "x");
    Harness& h = start({.text = "", .currentFile = "C:\\NONAME.TXT"});
    h.driver().alt('f');
    h.driver().type("a");
    EXPECT_TRUE(h.visible("Filedlg"));
    EXPECT_EQ(h.text("Filedlg", ""), "Save As...");
    EXPECT_TRUE(h.visible("Filedlg", "Text1"));
    EXPECT_TRUE(h.visible("Filedlg", "Command2"));
    EXPECT_TRUE(h.visible("Filedlg", "Label1"));
    EXPECT_FALSE(h.visible("Filedlg", "File1"));
    EXPECT_EQ(h.text("Filedlg", "Text2"), "C:\\NONAME.TXT");
    EXPECT_TRUE(h.driver().screenContains("CANCEL"));
    EXPECT_TRUE(h.driver().screenContains("Save-As Filename"));
    EXPECT_TRUE(h.driver().screenContains("ACCEPT"));
    EXPECT_FALSE(h.driver().screenContains("LISTED.TXT"));
}

TEST_F(FiledlgTest, OpenModeShowsTheFileListInPlaceOfCancelAndTheNameBox) {
    writeFile(host("LISTED.TXT"), "x");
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
    EXPECT_FALSE(h.loaded("Filedlg"));
    saveAs("NEW.TXT");
    EXPECT_EQ(readFile(host("NEW.TXT")), "abc\r\n");
    EXPECT_EQ(h.text("Editform", "Text2"), "C:\\NEW.TXT");
    EXPECT_FALSE(h.visible("Filedlg"));
    EXPECT_TRUE(running());
}

TEST_F(FiledlgTest, SaveBelowTheRootWritesIntoTheListedDirectory) {
    Harness& h = start({.text = "abc"}, "MAIL");
    saveAs("NEW.TXT");
    EXPECT_EQ(readFile(host("MAIL/NEW.TXT")), "abc\r\n");
    EXPECT_FALSE(fs::exists(host("NEW.TXT")));
    EXPECT_EQ(h.text("Editform", "Text2"), "C:\\MAIL\\NEW.TXT");
}

TEST_F(FiledlgTest, SaveThroughTheKeysAlone) {
    Harness& h = start({.text = "keys", .currentFile = "C:\\NO.TXT"});
    h.driver().alt('f');
    h.driver().type("a");
    h.driver().key(term::Key::Tab);  // Dir1, Drive1, then the name box
    h.driver().key(term::Key::Tab);
    h.driver().key(term::Key::End);
    for (int i = 0; i < 6; ++i) h.driver().key(term::Key::Backspace);
    h.driver().type("KEYS.TXT");
    h.driver().key(term::Key::Tab);
    h.driver().key(term::Key::Enter);
    EXPECT_EQ(readFile(host("KEYS.TXT")), "keys\r\n");
    EXPECT_FALSE(h.visible("Filedlg"));
}

TEST_F(FiledlgTest, OpenThroughTheKeysAlone) {
    writeFile(host("FIRST.TXT"), "first");
    writeFile(host("SECOND.TXT"), "second");
    Harness& h = start();
    h.driver().alt('f');
    h.driver().type("o");
    for (int i = 0; i < 3; ++i) h.driver().key(term::Key::Tab);  // Dir1, Drive1, ACCEPT, File1
    h.driver().key(term::Key::Down);
    h.driver().key(term::Key::Down);
    h.driver().key(term::Key::Enter);
    EXPECT_EQ(h.text("Editform", "Text1"), "second");
    EXPECT_EQ(h.text("Editform", "Text2"), "C:\\SECOND.TXT");
}

TEST_F(FiledlgTest, SaveWritesEveryByteUnchanged) {
    const std::string text = allBytes(1000);
    start({.text = text});
    saveAs("BYTES.BIN");
    EXPECT_EQ(readFile(host("BYTES.BIN")), text + "\r\n");
}

TEST_F(FiledlgTest, SaveOfAnEmptyBoxWritesCrLfAlone) {
    start({.text = ""});
    saveAs("EMPTY.TXT");
    EXPECT_EQ(readFile(host("EMPTY.TXT")), "\r\n");
}

TEST_F(FiledlgTest, SaveOverALongerFileLeavesExactlyTheNewText) {
    writeFile(host("OLD.TXT"), std::string(5000, 'o'));
    start({.text = "new"});
    saveAs("OLD.TXT");
    EXPECT_EQ(readFile(host("OLD.TXT")), "new\r\n");
}

TEST_F(FiledlgTest, SavedFileIsListedWhenOpenModeShowsTheList) {
    Harness& h = start({.text = "abc"});
    saveAs("FRESH.TXT");
    h.driver().alt('f');
    h.driver().type("o");
    EXPECT_TRUE(h.driver().screenContains("FRESH.TXT"));
}

TEST_F(FiledlgTest, RefusedNameShowsTheMessageAndKeepsTheDialogForAnotherTry) {
    Harness& h = start({.text = "abc", .currentFile = "C:\\KEEP.TXT"});
    saveAs("LETTER.TEXT");
    EXPECT_TRUE(h.driver().screenContains(kRefusal));
    EXPECT_TRUE(h.driver().screenContains(kRefusalTitle));
    h.driver().key(term::Key::Enter);
    EXPECT_FALSE(h.driver().screenContains(kRefusal));
    EXPECT_TRUE(h.visible("Filedlg"));
    EXPECT_EQ(h.text("Editform", "Text2"), "C:\\KEEP.TXT");
    EXPECT_FALSE(fs::exists(host("LETTER.TEXT")));
    // The focus is back in the name box: typing goes on where the refused name ends.
    h.driver().key(term::Key::End);
    h.driver().key(term::Key::Backspace);
    h.clickControl("Filedlg", "Command1");
    EXPECT_EQ(readFile(host("LETTER.TEX")), "abc\r\n");
}

TEST_F(FiledlgTest, EmptyNameIsRefused) {
    Harness& h = start({.text = "abc", .currentFile = "C:\\MAIL\\"});
    h.driver().alt('f');
    h.driver().type("a");
    EXPECT_EQ(h.text("Filedlg", "Text1"), "");
    h.clickControl("Filedlg", "Command1");
    EXPECT_TRUE(h.driver().screenContains(kRefusal));
}

TEST_F(FiledlgTest, FirstOpeningShowsTheNamePartWhereverTheListStands) {
    Harness& h = start({.currentFile = "C:\\MAIL\\MSG.TXT"}, "ELSEWHERE");
    h.driver().alt('f');
    h.driver().type("a");
    EXPECT_EQ(h.text("Filedlg", "Text1"), "MSG.TXT");
    EXPECT_EQ(std::get<std::string>(*h.driver().setting("Filedlg", "Dir1", "Path")),
              "C:\\ELSEWHERE");
}

class FiledlgOpenTest : public FiledlgTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(FiledlgOpenTest, OpenLoadsTheFileByteForByte) {
    const std::string content = allBytes(GetParam());
    fs::create_directories(host("MAIL"));
    writeFile(host("MAIL/IN.MSG"), content);
    Harness& h = start({.text = "old text", .currentFile = "C:\\NONAME.TXT"}, "MAIL");
    const int descriptors = openDescriptors();
    openFile("IN.MSG");
    EXPECT_EQ(openDescriptors(), descriptors);
    EXPECT_EQ(h.text("Editform", "Text1"), content);
    EXPECT_EQ(h.text("Editform", "Text2"), "C:\\MAIL\\IN.MSG");
    EXPECT_EQ(h.text("Filedlg", "Text1"), "IN.MSG");
    EXPECT_FALSE(h.visible("Filedlg"));
    EXPECT_TRUE(running());
}

INSTANTIATE_TEST_SUITE_P(Sizes, FiledlgOpenTest, ::testing::Values(300, 256, 128, 0, 32767));

TEST_F(FiledlgTest, OpenOfAFileLongerThanTheBoxStopsWithError5) {
    writeFile(host("BIG.TXT"), std::string(32768, 'b'));
    Harness& h = start();
    const int descriptors = openDescriptors();
    openFile("BIG.TXT");
    EXPECT_TRUE(h.driver().finished());
    EXPECT_EQ(runtimeErrorNumber(), 5);
    EXPECT_EQ(openDescriptors(), descriptors);
    EXPECT_EQ(readFile(host("BIG.TXT")).size(), 32768u);
}

TEST_F(FiledlgTest, OpenOfAFileGoneBeforeItIsReadStopsWithARuntimeError) {
    writeFile(host("GONE.TXT"), "x");
    Harness& h = start();
    h.driver().alt('f');
    h.driver().type("o");
    h.clickText("GONE.TXT");
    fs::remove(host("GONE.TXT"));
    h.clickControl("Filedlg", "Command1");
    EXPECT_TRUE(h.driver().finished());
    EXPECT_EQ(runtimeErrorNumber(), 53);
}

TEST_F(FiledlgTest, OpenWithNothingSelectedRefusesAndHidesTheDialog) {
    writeFile(host("A.TXT"), "a");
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
    writeFile(host("TWICE.TXT"), "twice");
    Harness& h = start();
    h.driver().alt('f');
    h.driver().type("o");
    h.doubleClickText("TWICE.TXT");
    EXPECT_EQ(h.text("Editform", "Text1"), "twice");
    EXPECT_EQ(h.text("Editform", "Text2"), "C:\\TWICE.TXT");
    EXPECT_FALSE(h.visible("Filedlg"));
}

TEST_F(FiledlgTest, AfterAnOpenSaveAsShowsTheOpenedName) {
    writeFile(host("OPENED.TXT"), "o");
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
    writeFile(host("SUB/INSIDE.TXT"), "inside");
    Harness& h = start();
    h.driver().alt('f');
    h.driver().type("o");
    EXPECT_FALSE(h.driver().screenContains("INSIDE.TXT"));
    h.doubleClickText("SUB");
    EXPECT_EQ(std::get<std::string>(*h.driver().setting("Filedlg", "Dir1", "Path")), "C:\\SUB");
    EXPECT_EQ(std::get<std::string>(*h.driver().setting("Filedlg", "File1", "Path")), "C:\\SUB");
    EXPECT_TRUE(h.driver().screenContains("INSIDE.TXT"));
    openFile("INSIDE.TXT");
    EXPECT_EQ(h.text("Editform", "Text2"), "C:\\SUB\\INSIDE.TXT");
    EXPECT_EQ(h.text("Editform", "Text1"), "inside");
}

TEST_F(FiledlgTest, ChangingTheDriveMovesBothLists) {
    fs::create_directories(m_scratch.path() / "D");
    writeFile(m_scratch.path() / "D" / "ONDRIVED.TXT", "d");
    m_drives.add('D', m_scratch.path() / "D");
    Harness& h = start();
    h.driver().alt('f');
    h.driver().type("o");
    h.clickControl("Filedlg", "Drive1");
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
    EXPECT_FALSE(fs::exists(host("KEEP.TXT")));
    EXPECT_TRUE(running());
    EXPECT_FALSE(h.shellRan("mode co80"));
}

TEST_F(FiledlgTest, MovingAwayHidesTheDialogAndKeepsItsState) {
    Harness& h = start({.currentFile = "C:\\FIRST.TXT"});
    h.driver().alt('f');
    h.driver().type("a");
    h.typeName("TYPED.TXT");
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
    EXPECT_FALSE(h.visible("Filedlg"));
    EXPECT_FALSE(h.visible("Editform"));
    EXPECT_FALSE(fs::exists(host("MSG.TXT")));
}

TEST_F(FiledlgTest, OnlyTheExactLeaveMarkerEndsTheProgram) {
    const std::pair<std::string, bool> cases[] = {
        {"wegermee", true},   {"WEGERMEE", false}, {"wegermee ", false},
        {"wegerme", false},   {" wegermee", false}, {"", false},
    };
    for (const auto& [marker, ends] : cases) {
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
    EXPECT_EQ(h.driver().exitStatus(), 0);
    EXPECT_TRUE(h.shellRan("mode co80"));
    EXPECT_EQ(readFile(host("MSG.TXT")), "abc\r\n");
}

TEST_F(FiledlgTest, AfterQuitARefusedNameKeepsTheDialogOpen) {
    Harness& h = start({.text = "abc"});
    quit();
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
    EXPECT_FALSE(fs::exists(host("NONAME.TXT")));
}

TEST_F(FiledlgTest, AfterQuitClosingTheDialogEndsTheProgram) {
    Harness& h = start({.text = "abc"});
    quit();
    h.driver().key(term::Key::F4, {.ctrl = true});
    EXPECT_EQ(h.driver().exitStatus(), 0);
    EXPECT_TRUE(h.shellRan("mode co80"));
}

TEST_F(FiledlgTest, NameTheFileSystemRefusesStopsWithARuntimeErrorAndDamagesNothing) {
    fs::create_directories(host("TAKEN.TXT"));
    Harness& h = start({.text = "abc", .currentFile = "C:\\KEEP.TXT"});
    saveAs("TAKEN.TXT");
    EXPECT_TRUE(h.driver().finished());
    EXPECT_NE(runtimeErrorNumber(), 0);
    EXPECT_TRUE(fs::is_directory(host("TAKEN.TXT")));
}

TEST_F(FiledlgTest, MissingSubdirectoryInTheNameStopsWithARuntimeError) {
    Harness& h = start({.text = "abc"});
    saveAs("NOSUCH\\X");
    EXPECT_TRUE(h.driver().finished());
    EXPECT_EQ(runtimeErrorNumber(), 76);
}

TEST_F(FiledlgTest, ReadOnlyFileIsRefusedAndKeepsItsContent) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write any file";
    writeFile(host("RO.TXT"), "old");
    fs::permissions(host("RO.TXT"), fs::perms::owner_read);
    Harness& h = start({.text = "new"});
    saveAs("RO.TXT");
    EXPECT_TRUE(h.driver().finished());
    EXPECT_NE(runtimeErrorNumber(), 0);
    EXPECT_EQ(readFile(host("RO.TXT")), "old");
}

TEST_F(FiledlgTest, NamesWithControlBytesTakeOneCellPerByte) {
    writeFile(host("A\x01" "B.TXT"), "x");
    fs::create_directories(host("D\x1b" "IR"));
    Harness& h = start();
    h.driver().alt('f');
    h.driver().type("o");
    EXPECT_TRUE(h.driver().screenContains("A\x01" "B.TXT"));
    EXPECT_TRUE(h.driver().screenContains("D\x1b" "IR"));
}

}  // namespace
}  // namespace krx::dialogs::testing
