/*
 * Checks how a DOS path name becomes a host path and back, through FileSystem objects built over
 * temporary folders. The fixture lays out a tree, maps it as drives C and D and works in C:\Mail;
 * the tests then compare what resolve(), currentDirectory(), fullDirectory() and the listings
 * give. Failures are compared by number: 64 for a bad name, 68 for an unmapped drive, 71 for a
 * drive whose root is missing, 76 for a directory that is not there. The last test does without
 * the fixture and starts from the environment.
 */
#include <cstdlib>
#include <random>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "services/dos/file_system.h"
#include "services/dos/runtime_error.h"
#include "services/dos/startup_error.h"
#include "tests/dos/temp_drive.h"

namespace krx::dos {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Drive C over a tree with mixed spellings, working in C:\Mail; drive D elsewhere.
class PathResolution : public ::testing::Test {
protected:
    PathResolution() {
        c.makeDirectory("Mail");
        c.writeFile("Mail/Msg.txt", "m");
        c.makeDirectory("Docs/Sub");
        c.makeDirectory("both");
        // The two names differ only in case, so the host folder must tell them apart. An exact
        // match wins: Readme reaches Readme, while readme matches neither and reaches README.
        c.writeFile("both/Readme", "1");
        c.writeFile("both/README", "2");
        c.writeFile(".hidden", "");
        c.writeFile("a..b", "");
        DriveMap drives;
        drives.add('C', c.path());
        drives.add('d', d.path());
        files.emplace(std::move(drives), c.path() / "Mail");
    }

    TempDir c;
    TempDir d;
    std::optional<FileSystem> files;
};

struct Resolution {
    std::string dosPath;
    char drive;
    std::string host;  // relative to the drive's root
};

TEST_F(PathResolution, ResolvesDosPathsToHostPaths) {
    // A .. at the root stays there: from C:\Mail, ..\..\..\DOCS\.\SUB climbs once to the root, is
    // held there twice and goes down to Docs/Sub. A part with no match on disk keeps the spelling
    // it was given, so new.Txt stays new.Txt.
    const Resolution cases[] = {
        {"MSG.TXT", 'C', "Mail/Msg.txt"},
        {"msg.txt", 'C', "Mail/Msg.txt"},
        {"C:MSG.TXT", 'C', "Mail/Msg.txt"},
        {"c:msg.txt", 'C', "Mail/Msg.txt"},
        {"C:\\MAIL\\MSG.TXT", 'C', "Mail/Msg.txt"},
        {"c:/mail/msg.txt", 'C', "Mail/Msg.txt"},
        {"\\mail/MSG.txt", 'C', "Mail/Msg.txt"},
        {"C:\\MAIL\\\\MSG.TXT", 'C', "Mail/Msg.txt"},
        {"\\DOCS\\SUB", 'C', "Docs/Sub"},
        {"..\\DOCS", 'C', "Docs"},
        {"..\\..\\..\\DOCS\\.\\SUB", 'C', "Docs/Sub"},
        {"C:\\..\\..\\Mail\\..\\..\\Docs", 'C', "Docs"},
        {".\\NEW.TXT", 'C', "Mail/NEW.TXT"},
        {"new.Txt", 'C', "Mail/new.Txt"},
        {"\\NOWHERE\\New.Txt", 'C', "NOWHERE/New.Txt"},
        {"\\BOTH\\readme", 'C', "both/README"},
        {"\\BOTH\\Readme", 'C', "both/Readme"},
        {"\\.HIDDEN", 'C', ".hidden"},
        {"\\A..B", 'C', "a..b"},
        // A name that ends in its only dot is the name without it, as the platform has it.
        {"LETTER.", 'C', "Mail/LETTER"},
        {"\\DOCS.\\SUB.", 'C', "Docs/Sub"},
        {"C:\\", 'C', ""},
        {"..", 'C', ""},
        {"", 'C', "Mail"},
        {"C:", 'C', "Mail"},
        {"D:X", 'D', "X"},
        {"d:\\..\\x", 'D', "x"},
        {"D:", 'D', ""},
    };
    for (const Resolution& r : cases) {
        // The root is made canonical so that a temporary folder reached through a link compares
        // equal. An empty host is not appended, because root / "" would end in a slash and differ
        // from root.
        fs::path root = fs::weakly_canonical(r.drive == 'C' ? c.path() : d.path());
        EXPECT_EQ(files->resolve(r.dosPath), r.host.empty() ? root : root / r.host) << r.dosPath;
    }
}

TEST_F(PathResolution, RefusesNamesWithTheirErrorNumber) {
    struct Case {
        std::string dosPath;
        int number;
    };
    // A string with a NUL is built with its length, 7 for A\0B.TXT, or it would end at the A.
    const Case cases[] = {
        {"E:\\X.TXT", 68},
        {"z:x", 68},
        {std::string("A\0B.TXT", 7), 64},
        {std::string(300, 'A'), 64},
        {"\\NOWHERE\\" + std::string(256, 'x'), 64},
        {"NEW*.TXT", 64},
        {"NEW?.TXT", 64},
        {"A<B", 64},
        {"A>B", 64},
        {"A|B", 64},
        {"A\"B", 64},
        {"MAIL\\A:B", 64},
        {"TAB\tX", 64},
        {"A.B.C", 64},
        {".PROFILE", 64},
        {"\\BAD*DIR\\X.TXT", 64},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(test::errorNumberOf([&] { files->resolve(c.dosPath); }), c.number) << c.dosPath;
    }
    // Each part is only eight letters long, so it is the whole, 600 times 9 or 5400 bytes, that is
    // refused.
    std::string deep;
    for (int i = 0; i < 600; ++i) deep += "\\ABCDEFGH";
    EXPECT_EQ(test::errorNumberOf([&] { files->resolve(deep); }), 64);
}

TEST_F(PathResolution, CurrentDirectoryInDosFormWithHostSpelling) {
    EXPECT_EQ(files->currentDrive(), 'C');
    EXPECT_EQ(files->currentDirectory(), "C:\\Mail");
    EXPECT_EQ(files->currentDirectory('c'), "C:\\Mail");
    EXPECT_EQ(files->currentDirectory('D'), "D:\\");
    EXPECT_EQ(test::errorNumberOf([&] { files->currentDirectory('Q'); }), 68);
    EXPECT_EQ(files->drives(), (std::vector<char>{'C', 'D'}));
    EXPECT_EQ(test::fileSystemOn(c.path(), c.path()).currentDirectory(), "C:\\");
}

TEST_F(PathResolution, CurrentDriveIsTheLongestMappedPrefix) {
    DriveMap drives;
    drives.add('C', c.path());
    drives.add('D', c.path() / "Docs");
    FileSystem nested(std::move(drives), c.path() / "Docs" / "Sub");
    // Both roots contain the working directory; D wins because its root is the longer, giving
    // D:\Sub and not C:\Docs\Sub. C is then not the current drive, so C:DOCS starts at its root.
    EXPECT_EQ(nested.currentDirectory(), "D:\\Sub");
    EXPECT_EQ(nested.resolve("C:DOCS"), fs::weakly_canonical(c.path() / "Docs"));
}

TEST_F(PathResolution, WorkingDirectoryOutsideEveryDriveStopsTheStart) {
    EXPECT_THROW(test::fileSystemOn(c.path() / "Mail", c.path()), StartupError);
    // DocsX begins with the text of Docs but is not below it, so a matching prefix must end at a
    // folder boundary.
    EXPECT_THROW(test::fileSystemOn(c.path() / "Docs", c.path() / "DocsX"), StartupError);
}

TEST_F(PathResolution, FullDirectoryNamesExistingDirectoriesOnly) {
    EXPECT_EQ(files->fullDirectory("c:\\docs\\sub"), "C:\\Docs\\Sub");
    EXPECT_EQ(files->fullDirectory(".."), "C:\\");
    EXPECT_EQ(files->fullDirectory("D:"), "D:\\");
    EXPECT_EQ(test::errorNumberOf([&] { files->fullDirectory("\\NOWHERE"); }), 76);
    EXPECT_EQ(test::errorNumberOf([&] { files->fullDirectory("MSG.TXT"); }), 76);
}

TEST_F(PathResolution, ListsSubdirectoriesAndFilesSortedWithoutHiddenOnes) {
    c.makeDirectory("list/beta");
    c.makeDirectory("list/Alpha");
    c.makeDirectory("list/.git");
    c.writeFile("list/b.txt", "");
    c.writeFile("list/A.TXT", "");
    c.writeFile("list/readme", "");
    c.writeFile("list/c.msg", "");
    c.writeFile("list/.secret.txt", "");
    EXPECT_EQ(files->subdirectories("\\LIST"), (std::vector<std::string>{"Alpha", "beta"}));
    // The pattern *.* also takes readme, which has no dot, but not .secret.txt.
    EXPECT_EQ(files->files("\\LIST", "*.*"),
              (std::vector<std::string>{"A.TXT", "b.txt", "c.msg", "readme"}));
    EXPECT_EQ(files->files("\\LIST", "*.txt"), (std::vector<std::string>{"A.TXT", "b.txt"}));
    // A semicolon separates patterns, and a name need match only one of them.
    EXPECT_EQ(files->files("\\LIST", "?.MSG;README"), (std::vector<std::string>{"c.msg", "readme"}));
    EXPECT_EQ(test::errorNumberOf([&] { files->files("\\NOWHERE", "*.*"); }), 76);
}

TEST_F(PathResolution, DriveWithoutItsRootIsNotReady) {
    DriveMap drives;
    drives.add('C', c.path());
    drives.add('A', c.path() / "floppy");
    // A root that does not exist does not stop the construction; the error comes when the drive is
    // used.
    FileSystem withFloppy(std::move(drives), c.path());
    EXPECT_EQ(test::errorNumberOf([&] { withFloppy.subdirectories("A:\\"); }), 71);
}

TEST_F(PathResolution, AnyNameStaysOnItsDriveOrFailsWithANumber) {
    const std::string alphabet = std::string("aZ.\\/:*?<>|\"\t C D ..") + std::string(1, '\0') + "\xe9";
    // The fixed seed gives the same 3000 names on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    fs::path rootC = fs::weakly_canonical(c.path());
    fs::path rootD = fs::weakly_canonical(d.path());
    for (int round = 0; round < 3000; ++round) {
        std::string name;
        std::size_t length = random() % 24;
        for (std::size_t i = 0; i < length; ++i) name += alphabet[random() % alphabet.size()];
        try {
            std::string host = files->resolve(name).native();
            bool onC = host.compare(0, rootC.native().size(), rootC.native()) == 0;
            bool onD = host.compare(0, rootD.native().size(), rootD.native()) == 0;
            EXPECT_TRUE(onC || onD) << name << " -> " << host;
            EXPECT_EQ(host.find("/../"), std::string::npos) << name;
        } catch (const RuntimeError& error) {
            EXPECT_TRUE(error.number() == ErrorNumber::BadFileName ||
                        error.number() == ErrorNumber::DeviceUnavailable)
                << name << ": " << numberOf(error.number());
        }
    }
}

TEST(FileSystemStart, TakesTheDrivesAndDirectoryFromTheEnvironment) {
    TempDir dir;
    dir.makeDirectory("Work");
    fs::path saved = fs::current_path();
    const char* drives = std::getenv("KRX_DRIVES");
    // Copied, because setenv may invalidate what getenv returned. The pointer itself still tells
    // an unset variable from an empty one when the old state is put back.
    std::string savedDrives = drives ? drives : "";
    fs::current_path(dir.path() / "Work");
    ::setenv("KRX_DRIVES", ("C=" + dir.path().native() + ";E=/").c_str(), 1);
    // E at / contains the directory too, but C has the longer root, so the answer is C:\Work.
    std::string current = FileSystem::fromEnvironment().currentDirectory();
    ::setenv("KRX_DRIVES", ("C=" + (dir.path() / "Other").native()).c_str(), 1);
    bool refused = false;
    try {
        // Work is not below Other, now the only drive, so the start is refused.
        FileSystem::fromEnvironment();
    } catch (const StartupError&) {
        refused = true;
    }
    // The directory and the variable belong to the whole process, so both go back before the
    // checks.
    fs::current_path(saved);
    if (drives) {
        ::setenv("KRX_DRIVES", savedDrives.c_str(), 1);
    } else {
        ::unsetenv("KRX_DRIVES");
    }
    EXPECT_EQ(current, "C:\\Work");
    EXPECT_TRUE(refused);
}

}  // namespace
}  // namespace krx::dos
