/*
 * Runs the drive, directory and file lists, and a list box filled by the program, on a headless
 * screen over a temporary directory tree. In the first fixture a change passes down a chain of
 * handlers: the drive list sets the directory list's path, whose own Change sets the file list's.
 * Tests send keys and clicks through the driver, then compare the controls' state, the event log
 * and the screen's rows. The screen rows follow only when the driver presents again, so state set
 * by the program is read from the control or after a further key.
 */
#include <gtest/gtest.h>

#include "tests/forms/forms_fixture.h"

namespace krx::test {
namespace {

using forms::ControlKind;
using forms::Event;
using term::Key;
using Log = std::vector<std::string>;

// Names mix upper and lower case, so that sorting and lookup without regard to case differ from
// byte order, and the dot names must stay out of the lists. The tree is made before the file
// services that start in C:\mail.
dos::FileSystem twoDrives(const TempDir& dir) {
    dir.makeDirectory("c/mail/archive");
    dir.makeDirectory("c/mail/Drafts");
    dir.makeDirectory("c/mail/.hidden");
    dir.writeFile("c/mail/b.txt", "b");
    dir.writeFile("c/mail/A.TXT", "a");
    dir.writeFile("c/mail/notes.msg", "n");
    dir.writeFile("c/mail/.secret", "s");
    dir.writeFile("c/mail/bell\x07.txt", "!");
    dir.writeFile("c/mail/archive/old.msg", "o");
    dir.makeDirectory("d/out");
    dos::DriveMap drives;
    drives.add('C', dir.path() / "c");
    drives.add('D', dir.path() / "d");
    return dos::FileSystem(std::move(drives), dir.path() / "c" / "mail");
}

// The file dialog's left column and file list, wired the same way: a new drive sets
// the directory list's path, a new directory the file list's.
class ListsTest : public FormsTest {
protected:
    ListsTest() : FormsTest(twoDrives) {
        forms::WindowDesign design = windowDesign("Files", 0, 0, 13, 44);
        // The tab order starts at the directory list, so one Tab reaches the drive list and two
        // the file list. The window's frame and the list's own each take a cell: the directory
        // list at 2, 1 has its first inner cell at screen row 4, column 3.
        design.controls = {control(ControlKind::DirList, "Dir1", 2, 1, 9, 19, "", 0),
                           control(ControlKind::DriveList, "Drive1", 1, 1, 1, 19, "", 1),
                           control(ControlKind::FileList, "File1", 0, 22, 8, 19, "", 2)};
        add(design, [this](forms::Window& w) {
            w.on("Drive1", Event::Change, [this] {
                // Logged before the path is set, because setPath() fires Dir1.Change from inside
                // this handler; the log then reads in the order of the chain.
                events().push_back("Drive1.Change");
                forms::Window& files = window("Files");
                // A bare "C:" is enough of a path: it opens that drive's current directory,
                // C:\mail here, and not its root.
                files.control<forms::DirList>("Dir1").setPath(files.control<forms::DriveList>("Drive1").drive());
            });
            w.on("Dir1", Event::Change, [this] {
                events().push_back("Dir1.Change");
                forms::Window& files = window("Files");
                files.control<forms::FileList>("File1").setPath(files.control<forms::DirList>("Dir1").path());
            });
            w.on("File1", Event::DblClick, note("File1.DblClick"));
        });
    }

    template <class Type>
    Type& list(const std::string& name) { return window("Files").control<Type>(name); }
    // The directory list's inner rows: screen rows 4 to 10, columns 3 to 19.
    std::string dirRow(int index) { return row(4 + index, 3, 17); }
    // The file list's inner rows: screen rows 2 to 7, columns 24 to 40.
    std::string fileRow(int index) { return row(2 + index, 24, 17); }
};

// Fills a text to the 17 cells of a list's inner row. A longer one would wrap the count round and
// make the string constructor throw.
std::string padded(std::string text) { return text + std::string(17 - text.size(), ' '); }

TEST_F(ListsTest, TheListsStartAtTheCurrentDriveAndDirectory) {
    driver.start("Files");
    EXPECT_EQ(list<forms::DriveList>("Drive1").drive(), "C:");
    EXPECT_EQ(list<forms::DirList>("Dir1").path(), "C:\\mail");
    EXPECT_EQ(list<forms::FileList>("File1").path(), "C:\\mail");
    EXPECT_EQ(list<forms::FileList>("File1").fileName(), "");
    EXPECT_EQ(dirRow(0), padded("C:\\"));
    EXPECT_EQ(dirRow(1), padded(" mail"));
    // Each directory on the path is indented one space more than its parent, and the
    // subdirectories of the open one follow a step further in. Drafts comes after archive because
    // case is ignored, and the blank row below shows that .hidden is left out.
    EXPECT_EQ(dirRow(2), padded("  archive"));
    EXPECT_EQ(dirRow(3), padded("  Drafts"));
    EXPECT_EQ(dirRow(4), padded(""));
    // The closed drive list is one row of 19 cells: the drive, 16 spaces and the arrow.
    EXPECT_EQ(row(2, 2, 19), "C:                ↓");
}

TEST_F(ListsTest, TheFileListShowsMatchingFilesButNoHiddenOnesOrDirectories) {
    driver.start("Files");
    EXPECT_EQ(fileRow(0), padded("A.TXT"));
    EXPECT_EQ(fileRow(1), padded("b.txt"));
    // The row helper shows the control byte as "?", so the cell itself is read too: inner row 2 is
    // screen row 4, and the fifth character of the name stands at column 24 + 4 = 28.
    EXPECT_EQ(fileRow(2), padded("bell?.txt"));
    EXPECT_EQ(fileRow(3), padded("notes.msg"));
    EXPECT_EQ(fileRow(4), padded(""));
    // A control byte in a name is held as its glyph byte, never sent as a control.
    EXPECT_EQ(driver.screen().at(4, 28).glyph, U'•');
    list<forms::FileList>("File1").setProperty("Pattern", std::string("*.msg"));
    EXPECT_EQ(fileRow(0), padded("A.TXT"));  // the screen shows the next present
    driver.key(Key::Tab, {});
    EXPECT_EQ(fileRow(0), padded("notes.msg"));
    EXPECT_EQ(fileRow(1), padded(""));
}

TEST_F(ListsTest, EnterOnADirectoryOpensItAndTheFileListFollows) {
    driver.start("Files");
    // The selection starts on the open directory, mail, so one Down reaches archive. Moving it
    // fires nothing; the log below has just the Change from Enter.
    driver.key(Key::Down);
    driver.key(Key::Enter);
    EXPECT_EQ(list<forms::DirList>("Dir1").path(), "C:\\mail\\archive");
    EXPECT_EQ(list<forms::FileList>("File1").path(), "C:\\mail\\archive");
    EXPECT_EQ(dirRow(2), padded("  archive"));
    EXPECT_EQ(fileRow(0), padded("old.msg"));
    EXPECT_EQ(events(), (Log{"Dir1.Change"}));
    // Screen row 4 is the list's first inner row.
    driver.doubleClick(4, 5);  // the root
    EXPECT_EQ(list<forms::DirList>("Dir1").path(), "C:\\");
    EXPECT_EQ(dirRow(1), padded(" mail"));
    EXPECT_EQ(list<forms::FileList>("File1").path(), "C:\\");
}

TEST_F(ListsTest, SettingThePathFromTheProgramFiresChangeWhenItDiffers) {
    window("Files");
    // The driver is not started: the window taken by name has its handlers bound already. The path
    // is matched without regard to case and kept as the disk spells it, so setting that spelling
    // next is no change and fires nothing.
    list<forms::DirList>("Dir1").setPath("c:\\MAIL\\drafts");
    EXPECT_EQ(list<forms::DirList>("Dir1").path(), "C:\\mail\\Drafts");
    list<forms::DirList>("Dir1").setPath("C:\\mail\\Drafts");
    EXPECT_EQ(events(), (Log{"Dir1.Change"}));
    EXPECT_EQ(errorNumberOf([&] { list<forms::DirList>("Dir1").setPath("C:\\nowhere"); }), 76);
    // A path that fails leaves the old one in place.
    EXPECT_EQ(list<forms::DirList>("Dir1").path(), "C:\\mail\\Drafts");
}

TEST_F(ListsTest, TheFileListSelectsByKeysAndMouseAndFiresDblClick) {
    driver.start("Files");
    driver.key(Key::Tab);
    driver.key(Key::Tab);
    driver.key(Key::Enter);  // nothing selected yet
    EXPECT_TRUE(events().empty());
    driver.key(Key::Down);
    EXPECT_EQ(list<forms::FileList>("File1").fileName(), "A.TXT");
    driver.key(Key::Enter);
    EXPECT_EQ(events(), (Log{"File1.DblClick"}));
    // Rows count from screen row 2, so row 5 is the fourth file, notes.msg, and row 3 below is the
    // second, b.txt. A single click selects without adding to the log.
    driver.click(5, 26);
    EXPECT_EQ(list<forms::FileList>("File1").fileName(), "notes.msg");
    driver.doubleClick(3, 26);
    EXPECT_EQ(list<forms::FileList>("File1").fileName(), "b.txt");
    EXPECT_EQ(events(), (Log{"File1.DblClick", "File1.DblClick"}));
    list<forms::FileList>("File1").setFileName("NOTES.MSG");
    EXPECT_EQ(list<forms::FileList>("File1").fileName(), "notes.msg");
    // A name that is not in the list clears the selection instead of failing.
    list<forms::FileList>("File1").setFileName("missing");
    EXPECT_EQ(list<forms::FileList>("File1").fileName(), "");
}

TEST_F(ListsTest, RefreshReadsTheDirectoryAgain) {
    window("Files");
    list<forms::FileList>("File1").setFileName("b.txt");
    dir.writeFile("c/mail/new.txt", "");
    // The new file sorts between bell and notes.msg and pushes the latter from row 3 to row 4,
    // while the selected b.txt stays selected.
    list<forms::FileList>("File1").refresh();
    driver.start("Files");
    EXPECT_EQ(fileRow(4), padded("notes.msg"));
    EXPECT_EQ(fileRow(3), padded("new.txt"));
    EXPECT_EQ(list<forms::FileList>("File1").fileName(), "b.txt");
}

TEST_F(ListsTest, TheDriveListStepsDropsDownAndFiresChange) {
    driver.start("Files");
    driver.key(Key::Tab);
    // Down on the closed list steps straight to the next drive and fires Change, without dropping
    // the list.
    driver.key(Key::Down);
    EXPECT_EQ(list<forms::DriveList>("Drive1").drive(), "D:");
    EXPECT_EQ(list<forms::DirList>("Dir1").path(), "D:\\");
    EXPECT_EQ(events(), (Log{"Drive1.Change", "Dir1.Change"}));
    driver.key(Key::Enter);
    std::string line;
    // The line character takes several bytes in UTF-8, so it is repeated as a string and not by a
    // count of chars.
    for (int i = 0; i < 17; ++i) line += "─";
    EXPECT_EQ(row(3, 2, 19), "┌" + line + "┐");
    EXPECT_EQ(row(4, 2, 19), "│" + padded("C:") + "│");
    EXPECT_EQ(row(5, 2, 19), "│" + padded("D:") + "│");
    EXPECT_EQ(row(6, 2, 19), "└" + line + "┘");
    driver.key(Key::Escape);
    EXPECT_EQ(list<forms::DriveList>("Drive1").drive(), "D:");
    driver.click(2, 5);
    // The dropped list lies over the directory list, whose root entry is also on screen row 4; the
    // click must go to the drive on top. C: then opens at C:\mail again, the directory that drive
    // was left in.
    driver.click(4, 4);
    EXPECT_EQ(list<forms::DriveList>("Drive1").drive(), "C:");
    EXPECT_EQ(list<forms::DirList>("Dir1").path(), "C:\\mail");
    EXPECT_EQ(errorNumberOf([&] { list<forms::DriveList>("Drive1").setDrive("q:"); }), 68);
    // The letter alone will do, in either case; drive() gives it back as "D:".
    list<forms::DriveList>("Drive1").setDrive("d");
    EXPECT_EQ(list<forms::DriveList>("Drive1").drive(), "D:");
}


// A list the program fills: the spelling check's suggestions.
class ListBoxTest : public FormsTest {
protected:
    // The box is five rows high with its frame, so its entries show on screen rows 2 to 4, from
    // column 2.
    ListBoxTest() {
        forms::WindowDesign design = windowDesign("Words", 0, 0, 10, 30);
        design.controls = {control(ControlKind::ListBox, "List1", 0, 0, 5, 20, "", 0)};
        add(design, [this](forms::Window& w) {
            w.on("List1", Event::Click, note("List1.Click"));
            w.on("List1", Event::DblClick, note("List1.DblClick"));
        });
    }
    forms::ListBox& words() { return window("Words").control<forms::ListBox>("List1"); }
};

TEST_F(ListBoxTest, ArrowsChooseAndEnterOpensTheChosenEntry) {
    driver.start("Words");
    words().setEntries({"reply", "replay", "really", "replevy"});
    // New entries leave nothing chosen, and Enter then opens nothing.
    EXPECT_EQ(words().listIndex(), -1);
    driver.key(Key::Enter);
    EXPECT_EQ(events(), Log{});
    // Choosing from the program fires no Click: the one in the log below comes from the Down key.
    words().setListIndex(0);
    driver.key(Key::Down);
    EXPECT_EQ(words().chosen(), "replay");
    driver.key(Key::Enter);
    EXPECT_EQ(events(), (Log{"List1.Click", "List1.DblClick"}));
    // Three rows inside the frame: the fourth entry scrolls into view.
    driver.key(Key::End);
    EXPECT_EQ(row(4, 2, 7), "replevy");
    // Four entries take indexes up to 3, so 4 is refused.
    EXPECT_EQ(errorNumberOf([this] { words().setListIndex(4); }), 380);
    // Emptying the list drops the choice as well, and chosen() gives an empty text instead of
    // failing.
    words().setEntries({});
    EXPECT_EQ(words().chosen(), "");
}

TEST_F(ListBoxTest, ADoubleClickChoosesAndOpens) {
    driver.start("Words");
    words().setEntries({"reply", "replay"});
    // Screen row 3 is the second entry. The two presses make one Click, which chooses it, and then
    // one DblClick.
    driver.doubleClick(3, 3);
    EXPECT_EQ(words().chosen(), "replay");
    EXPECT_EQ(events(), (Log{"List1.Click", "List1.DblClick"}));
}

}  // namespace
}  // namespace krx::test
