#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/dos/file_system.h"
#include "services/dos/runtime_error.h"
#include "tests/dos/temp_drive.h"

namespace krx::dos {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Names under the host's rule, working in work/ of a folder that drive C maps and where
// every name that the platform's rule would bend stands beside the one it would reach.
class HostPaths : public ::testing::Test {
protected:
    HostPaths() {
        c.makeDirectory("work");
        c.makeDirectory("Other");
        c.writeFile("work/NOTES.TXT", "upper");
        c.writeFile("work/slash.txt", "slash");
        c.writeFile("work/back\\slash.txt", "backslash");
        c.writeFile("x", "root x");
        c.writeFile("Other/m.txt", "other");
        DriveMap drives;
        drives.add('C', c.path());
        drives.add('D', d.path());
        files.emplace(std::move(drives), c.path() / "work", HostNames::Bytes, PathRule::Host);
    }

    fs::path host(const std::string& relative) const { return fs::canonical(c.path()) / relative; }

    TempDir c;
    TempDir d;
    std::optional<FileSystem> files;
};

TEST_F(HostPaths, ANameReachesTheHostFileOfExactlyItsSpelling) {
    const std::pair<std::string, std::string> cases[] = {
        {"notes.txt", "work/notes.txt"},  // never NOTES.TXT
        {"NOTES.TXT", "work/NOTES.TXT"},
        {"Notes.Txt", "work/Notes.Txt"},
        {"back\\slash.txt", "work/back\\slash.txt"},
        {"\\x", "work/\\x"},
        {"c:x", "work/c:x"},
        {"C:\\x", "work/C:\\x"},
        {"D:", "work/D:"},
        {"caf\xc3\xa9 \xe2\x82\xac.txt", "work/caf\xc3\xa9 \xe2\x82\xac.txt"},
        {"reply to ann.txt", "work/reply to ann.txt"},
        {" lead and trail ", "work/ lead and trail "},
        // What the platform refuses or bends for a new name is the host's to take.
        {"a.b.c", "work/a.b.c"},
        {".hidden", "work/.hidden"},
        {"letter.", "work/letter."},
        {"what?*<>|\":", "work/what?*<>|\":"},
        {"../Other/m.txt", "work/../Other/m.txt"},
        {"..//other//m.txt", "work/../other/m.txt"},
    };
    for (const auto& [name, relative] : cases) EXPECT_EQ(files->resolve(name), host(relative)) << name;
    // A full path is the host's, whatever the drives map.
    const std::string outside = (fs::canonical(d.path()) / "Elsewhere.TXT").string();
    EXPECT_EQ(files->resolve(outside), fs::path(outside));
    EXPECT_EQ(files->resolve("/"), fs::path("/"));
}

TEST_F(HostPaths, ReadsAndWritesTouchOnlyTheFileOfTheSpelling) {
    EXPECT_EQ(files->readBlocks("back\\slash.txt", ReadAccess::Read, 100), "backslash");
    EXPECT_EQ(test::errorNumberOf([&] { files->readBlocks("notes.txt", ReadAccess::Read, 100); }), 53);
    files->replaceFile("notes.txt", "lower");
    files->replaceFile("a.b.c", "dots");
    EXPECT_EQ(c.readFile("work/notes.txt"), "lower");
    EXPECT_EQ(c.readFile("work/NOTES.TXT"), "upper");
    EXPECT_EQ(c.readFile("work/a.b.c"), "dots");
    EXPECT_EQ(c.readFile("work/slash.txt"), "slash");
    // No two spellings are one name, so Save As never takes the caller's file for another.
    EXPECT_FALSE(files->reachesAnotherSpellingOf("NOTES.TXT", "notes.txt"));
}

TEST_F(HostPaths, RefusesWhatNamesNoFileWithItsNumber) {
    struct Case {
        std::string name;
        int number;
    };
    const Case cases[] = {
        {"", 64},
        {"Other/", 64},
        {std::string("a\0b", 3), 64},
        {std::string(256, 'x'), 64},
        {"nowhere/msg.txt", 76},
        {"NOTES.TXT/x", 76},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(test::errorNumberOf([&] { files->readBlocks(k.name, ReadAccess::ReadWriteCreating, 100); }), k.number)
            << k.name;
    }
}

TEST_F(HostPaths, TheDialogsDirectoriesAreHostPaths) {
    EXPECT_EQ(files->separator(), '/');
    EXPECT_EQ(files->currentDrive(), 'C');
    EXPECT_EQ(files->currentDirectory(), host("work").string());
    EXPECT_EQ(files->fullDirectory(".."), fs::canonical(c.path()).string());
    EXPECT_EQ(files->fullDirectory("../Other/"), host("Other").string());
    EXPECT_EQ(files->fullDirectory("/"), "/");
    EXPECT_EQ(test::errorNumberOf([&] { files->fullDirectory("../other"); }), 76);
    EXPECT_EQ(test::errorNumberOf([&] { files->fullDirectory("NOTES.TXT"); }), 76);
    // The drive list's drives open their roots; the current drive its working directory.
    EXPECT_EQ(files->directoryOfDrive('D'), fs::canonical(d.path()).string());
    EXPECT_EQ(files->directoryOfDrive('C'), host("work").string());
    EXPECT_EQ(test::errorNumberOf([&] { files->directoryOfDrive('E'); }), 68);
    EXPECT_EQ(files->files(host("work").string(), "*.*"),
              (std::vector<std::string>{"back\\slash.txt", "NOTES.TXT", "slash.txt"}));
    EXPECT_EQ(files->subdirectories(".."), (std::vector<std::string>{"Other", "work"}));
}

// Names need no drive: outside every drive krx still starts, and the drive list on the
// first one.
TEST(HostPathsOutsideTheDrives, TheWorkingDirectoryNeedsNoDrive) {
    TempDir c;
    TempDir elsewhere;
    DriveMap drives;
    drives.add('D', c.path());
    FileSystem files(std::move(drives), elsewhere.path(), HostNames::Bytes, PathRule::Host);
    EXPECT_EQ(files.currentDrive(), 'D');
    EXPECT_EQ(files.currentDirectory(), fs::canonical(elsewhere.path()).string());
    EXPECT_EQ(files.directoryOfDrive('D'), files.currentDirectory());
    EXPECT_EQ(files.resolve("m.txt"), fs::canonical(elsewhere.path()) / "m.txt");
}

// A name held in code page 437 for the lists goes back to the host as the UTF-8 it came
// from, a backslash in it and all.
TEST(HostPathsInUtf8, AHeldNameReachesTheHostNameItCameFrom) {
    TempDir c;
    c.makeDirectory("w");
    c.writeFile("w/b\\\xc3\xa9.txt", "e acute");
    DriveMap drives;
    drives.add('C', c.path());
    FileSystem files(std::move(drives), c.path() / "w", HostNames::Utf8, PathRule::Host);
    const std::string held = files.dosFormOf("b\\\xc3\xa9.txt");
    EXPECT_EQ(held, "b\\\x82.txt");
    EXPECT_EQ(files.files(".", "*.*"), std::vector<std::string>{held});
    EXPECT_EQ(files.readBlocks(held, ReadAccess::Read, 100), "e acute");
    files.replaceFile("n\x82w.txt", "new");
    EXPECT_EQ(c.readFile("w/n\xc3\xa9w.txt"), "new");
}

TEST(NamesAFile, NeedsALastComponentUnderEitherRule) {
    struct Case {
        std::string path;
        bool dos;
        bool host;
    };
    const Case cases[] = {
        {"msg.txt", true, true},
        {"a/msg.txt", true, true},
        {"C:\\MAIL\\MSG.TXT", true, true},
        {"back\\", false, true},
        {"C:\\", false, true},
        {"a/", false, false},
        {"a/..", false, false},
        {".", false, false},
        {"", false, false},
    };
    TempDir c;
    for (const PathRule rule : {PathRule::Dos, PathRule::Host}) {
        const FileSystem files = test::fileSystemOn(c.path(), c.path(), rule);
        for (const Case& k : cases) {
            EXPECT_EQ(files.namesAFile(k.path), rule == PathRule::Dos ? k.dos : k.host) << k.path;
        }
    }
}

}  // namespace
}  // namespace krx::dos
