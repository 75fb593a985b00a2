/*
 * Checks how names in DOS form and names on the host lead to each other when case or character set
 * makes them differ. The first fixture holds files that differ in case alone and tests how a name
 * typed by the caller, kept beside its upper-case DOS form, still picks the right one. The second
 * holds UTF-8 and other names and tests their conversion to code page 437 bytes and back. Both run
 * a real FileSystem over a temporary folder mapped as drive C.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/dos/command_tail.h"
#include "services/dos/file_system.h"
#include "services/dos/host_names.h"
#include "tests/dos/temp_drive.h"

namespace krx::dos {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Drive C over a tree whose names differ only in case, working in C:\work.
class CallerSpelling : public ::testing::Test {
protected:
    // The tree needs a host file system that tells case apart; otherwise REPLY.TXT would overwrite
    // reply.txt and the two could not be told apart.
    CallerSpelling() {
        for (const char* directory : {"work", "Mixed/Case", "MIXED"}) c.makeDirectory(directory);
        c.writeFile("work/reply.txt", "lower");
        c.writeFile("work/REPLY.TXT", "upper");
        c.writeFile("work/Notes.txt", "");
        c.writeFile("Mixed/Case/Msg.txt", "");
        c.writeFile("MIXED/x", "");
        files.emplace(test::fileSystemOn(c.path(), c.path() / "work"));
    }

    // The expected path starts from the canonical root, so a symbolic link in the temporary
    // folder's own path does not make the comparison fail. The relative part is appended as
    // written because the file may not exist yet.
    fs::path host(const std::string& relative) const { return fs::weakly_canonical(c.path()) / relative; }

    TempDir c;
    // Optional because the FileSystem is built at the end of the constructor, once the tree it
    // works in exists.
    std::optional<FileSystem> files;
};

TEST_F(CallerSpelling, TheNameHeldInDosFormReachesTheFileTheCallerSpelled) {
    struct Case {
        std::string spelling;
        std::string dosName;
        std::string host;  // relative to the drive's root
    };
    // Folders are matched one by one with the same rule as files. In "/Mixed/CASE/msg.txt" the
    // exact Mixed wins over MIXED, then CASE and msg.txt fall back to Case and Msg.txt. A part
    // that matches nothing, such as Reply.New, keeps the caller's spelling.
    const Case cases[] = {
        {"reply.txt", "REPLY.TXT", "work/reply.txt"},
        {"REPLY.TXT", "REPLY.TXT", "work/REPLY.TXT"},
        {"Reply.txt", "REPLY.TXT", "work/REPLY.TXT"},  // no exact match: the first in byte order
        {"notes.TXT", "NOTES.TXT", "work/Notes.txt"},
        {"newfile.txt", "NEWFILE.TXT", "work/newfile.txt"},
        {"\\Mixed\\Case\\Msg.txt", "\\MIXED\\CASE\\MSG.TXT", "Mixed/Case/Msg.txt"},
        {"/Mixed/CASE/msg.txt", "/MIXED/CASE/MSG.TXT", "Mixed/Case/Msg.txt"},
        {"/MIXED/x", "/MIXED/X", "MIXED/x"},
        {"c:\\Mixed\\Case\\Reply.New", "C:\\MIXED\\CASE\\REPLY.NEW", "Mixed/Case/Reply.New"},
        {"..\\work\\reply.txt", "..\\WORK\\REPLY.TXT", "work/reply.txt"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(commandLineName(k.spelling), k.dosName);
        // A new FileSystem for each row, so a spelling kept for one row cannot affect the next.
        FileSystem spelled = test::fileSystemOn(c.path(), c.path() / "work");
        spelled.keepCallerSpelling(k.dosName, k.spelling);
        EXPECT_EQ(spelled.resolve(k.dosName), host(k.host)) << k.spelling;
    }
}

TEST_F(CallerSpelling, OnlyTheNameExactlyAsHeldTakesTheCallersSpelling) {
    files->keepCallerSpelling("REPLY.TXT", "reply.txt");
    // The same DOS name reaches two files, depending on how it is written. As held, it takes the
    // kept spelling, reply.txt. With its folder in front it is an ordinary lookup, which finds
    // REPLY.TXT exactly. "reply.TXT" is not the held form either and, without an exact match,
    // falls to the first name in byte order, REPLY.TXT.
    EXPECT_EQ(files->resolve("REPLY.TXT"), host("work/reply.txt"));
    EXPECT_EQ(files->resolve("C:\\work\\REPLY.TXT"), host("work/REPLY.TXT"));
    EXPECT_EQ(files->resolve("reply.TXT"), host("work/REPLY.TXT"));
}

// Another path naming the caller's file without regard to case, which on its own would
// reach the file beside it that differs only in case.
TEST_F(CallerSpelling, AnotherSpellingOfTheCallersNameIsToldApart) {
    files->keepCallerSpelling("REPLY.TXT", "reply.txt");
    struct Case {
        std::string path;
        bool another;
    };
    // The answer is true when the path names the caller's file without regard to case and yet
    // resolves to a different host file. Here reply.txt is the caller's, so what resolves to
    // REPLY.TXT is another.
    const Case cases[] = {
        {"C:\\work\\REPLY.TXT", true},
        {"\\WORK\\reply.txt", false},   // reaches reply.txt itself
        {"\\WORK\\reply.TXT", true},    // no exact match: REPLY.TXT, first in byte order
        {"..\\work\\Reply.Txt", true},
        {"REPLY.TXT", false},            // the caller's name itself
        {"NOTES.TXT", false},            // another file
        {"C:\\MIXED\\REPLY.TXT", false}, // another folder
        {"Q:\\REPLY.TXT", false},        // an unmapped drive resolves to nothing
    };
    for (const Case& k : cases) EXPECT_EQ(files->reachesAnotherSpellingOf(k.path, "REPLY.TXT"), k.another) << k.path;
    // Without a second spelling on the host, every spelling reaches the same file.
    EXPECT_FALSE(files->reachesAnotherSpellingOf("C:\\WORK\\NOTES.TXT", "notes.txt"));
}

TEST_F(CallerSpelling, ANewFileIsCreatedWithTheCallersSpelling) {
    files->keepCallerSpelling("NEWFILE.TXT", "newfile.txt");
    // Opening with ReadWriteCreating is what makes the file; the blocks it returns are not needed.
    files->readBlocks("NEWFILE.TXT", ReadAccess::ReadWriteCreating, kReadBlock);
    EXPECT_TRUE(c.exists("work/newfile.txt"));
    EXPECT_FALSE(c.exists("work/NEWFILE.TXT"));
    // A later write under the same DOS name must land in the file just created and not start a
    // second one in upper case.
    files->replaceFile("NEWFILE.TXT", "saved");
    EXPECT_EQ(c.readFile("work/newfile.txt"), "saved");
}

// UTF-8 host names held as the code page 437 bytes of their characters.
class Utf8Names : public ::testing::Test {
protected:
    Utf8Names() {
        c.makeDirectory("M\xc3\xbcll");
        c.writeFile("M\xc3\xbcll/caf\xc3\xa9.txt", "utf-8");   // Müll/café.txt
        c.writeFile("M\xc3\xbcll/caf\xe9.txt", "latin-1");     // not UTF-8: held as bytes
        c.writeFile("M\xc3\xbcll/\xe2\x82\xac.txt", "euro");   // € has no code page 437 byte
        c.writeFile("M\xc3\xbcll/plain.txt", "");
    }

    // Maps the same tree again with the chosen treatment of names, so one test can compare Utf8
    // with Bytes. The current directory is the folder with the umlaut, which puts its name into
    // relative lookups too.
    FileSystem on(HostNames names) const {
        DriveMap drives;
        drives.add('C', c.path());
        return FileSystem(std::move(drives), c.path() / "M\xc3\xbcll", names);
    }
    fs::path host(const std::string& relative) const { return fs::weakly_canonical(c.path()) / relative; }

    TempDir c;
};

TEST(HostNameForm, EachComponentConvertsOnItsOwn) {
    struct Case {
        std::string host;
        std::string utf8;
        std::string bytes;
    };
    // In "/M\xc3\xbcll/caf\xe9/\xc3\xa9/" the first part becomes M\x81ll and the last \x82, while
    // caf\xe9 is not valid UTF-8 and stays as it is. One part that cannot convert does not hold
    // back the others, and both kinds of separator divide parts. Bytes mode changes nothing.
    const Case cases[] = {
        {"plain.txt", "plain.txt", "plain.txt"},
        {"caf\xc3\xa9.txt", "caf\x82.txt", "caf\xc3\xa9.txt"},
        {"/M\xc3\xbcll/caf\xe9/\xc3\xa9/", "/M\x81ll/caf\xe9/\x82/", "/M\xc3\xbcll/caf\xe9/\xc3\xa9/"},
        {"C:\\\xe2\x82\xac\\\xc3\xa9", "C:\\\xe2\x82\xac\\\x82", "C:\\\xe2\x82\xac\\\xc3\xa9"},
        {"", "", ""},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(dosFormOf(k.host, HostNames::Utf8), k.utf8) << k.host;
        EXPECT_EQ(dosFormOf(k.host, HostNames::Bytes), k.bytes) << k.host;
    }
}

TEST_F(Utf8Names, ListsShowTheGlyphsOfEachNameThatConverts) {
    FileSystem files = on(HostNames::Utf8);
    EXPECT_EQ(files.currentDirectory(), "C:\\M\x81ll");
    EXPECT_EQ(files.subdirectories("C:\\"), (std::vector<std::string>{"M\x81ll"}));
    // The expected order follows unsigned byte values: \x82 comes before \xe9, and the euro name,
    // which starts with \xe2, comes after "plain.txt".
    EXPECT_EQ(files.files(".", "*.*"),
              (std::vector<std::string>{"caf\x82.txt", "caf\xe9.txt", "plain.txt", "\xe2\x82\xac.txt"}));
    EXPECT_EQ(on(HostNames::Bytes).currentDirectory(), "C:\\M\xc3\xbcll");
}

TEST_F(Utf8Names, ANameAsListedOrTypedReachesItsHostFile) {
    FileSystem files = on(HostNames::Utf8);
    // A name that a list shows must lead back to its file, also when it was listed as raw bytes.
    // Case is ignored for the letters around a converted byte, so CAF\x82.TXT finds the same file
    // as caf\x82.txt.
    const std::pair<std::string, std::string> cases[] = {
        {"caf\x82.txt", "M\xc3\xbcll/caf\xc3\xa9.txt"},
        {"CAF\x82.TXT", "M\xc3\xbcll/caf\xc3\xa9.txt"},
        {"caf\xe9.txt", "M\xc3\xbcll/caf\xe9.txt"},
        {"\xe2\x82\xac.txt", "M\xc3\xbcll/\xe2\x82\xac.txt"},
        {"C:\\m\x81ll\\PLAIN.TXT", "M\xc3\xbcll/plain.txt"},
        {"new\x82.txt", "M\xc3\xbcll/new\xc3\xa9.txt"},  // created in UTF-8
    };
    for (const auto& [dosName, relative] : cases) EXPECT_EQ(files.resolve(dosName), host(relative)) << dosName;
    // The answer takes its spelling from the folder on the host, not from the argument.
    EXPECT_EQ(files.fullDirectory("C:\\M\x81LL"), "C:\\M\x81ll");

    files.replaceFile("new\x82.txt", "x");
    EXPECT_EQ(c.readFile("M\xc3\xbcll/new\xc3\xa9.txt"), "x");
}

TEST_F(Utf8Names, BytesModeTakesEveryNameAsItsBytes) {
    FileSystem files = on(HostNames::Bytes);
    EXPECT_EQ(files.resolve("caf\xc3\xa9.txt"), host("M\xc3\xbcll/caf\xc3\xa9.txt"));
    // Without conversion \x82 is just a byte. No such file exists, so the result is the path of a
    // new file with that byte in its name.
    EXPECT_EQ(files.resolve("caf\x82.txt"), host("M\xc3\xbcll/caf\x82.txt"));
}

TEST_F(Utf8Names, TheCallersUtf8SpellingAndATypedNameReachTheSameFile) {
    FileSystem files = on(HostNames::Utf8);
    const std::string spelling = "caf\xc3\xa9.txt";
    // The order matters: dosFormOf first turns the two bytes \xc3\xa9 into \x82, then
    // commandLineName raises the letters and leaves \x82 alone.
    const std::string dosName = commandLineName(files.dosFormOf(spelling));
    EXPECT_EQ(dosName, "CAF\x82.TXT");
    // The second argument is the spelling on the host, still in UTF-8, and not its DOS form.
    files.keepCallerSpelling(dosName, spelling);
    EXPECT_EQ(files.resolve(dosName), host("M\xc3\xbcll/caf\xc3\xa9.txt"));
    EXPECT_EQ(files.resolve("C:\\M\x81ll\\caf\x82.txt"), host("M\xc3\xbcll/caf\xc3\xa9.txt"));
}

}  // namespace
}  // namespace krx::dos
