/*
 * Runs tables of literal cases through three free functions: one judges whether a typed file name
 * is acceptable, one joins a directory and a name, and one cuts the name off a full path. Each
 * test loops over its own table and shares no state with the others, so a new case is just another
 * row. The joining and cutting functions take the separator as an argument, and each is tested
 * with both the backslash and the slash.
 */
#include "dialogs/file_names.h"

#include <gtest/gtest.h>

#include <string>

namespace krx::dialogs {
namespace {

struct NameCase {
    std::string name;
    bool accepted;
};

// With L the length and P the 1-based place of the first dot, a dotted name passes when P is at
// most 9 and L - P at most 3. AB.C.D gives 6 - 3 = 3 and passes; A.B.C.D gives 7 - 2 = 5 and
// fails.
TEST(FileNameCheck, AcceptsAndRefusesByLengthAndDotPosition) {
    const NameCase cases[] = {
        {"REPORT", true},
        {"VERYLONGFILENAME", true},          // no dot: no length limit
        {std::string(300, 'X'), true},
        {"LETTER.TXT", true},
        {"ABCDEFGH.TXT", true},              // L = 12, P = 9
        {"READ.ME", true},
        {"LETTER.", true},                   // L - P = 0
        {"A.B", true},
        {".TXT", true},                      // P = 1, L - P = 3: left to the file system
        {"AB.C.D", true},                    // a second dot is the file system's to refuse
        {"a*b.txt", true},                   // characters are not looked at
        {"", false},
        {"ABCDEFGHI.TX", false},             // P = 10
        {"LETTER.TEXT", false},              // four characters after the dot
        {"ABCDEFGH.TXTX", false},            // L = 13
        {"A.B.C.D", false},                  // five characters after the first dot
        {".", true},
        {"..", true},
        {"ABCDEFGHI.", false},               // P = 10 even with nothing after the dot
    };
    for (const NameCase& c : cases) {
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch; the quotes make
        // an empty name visible in the message.
        EXPECT_EQ(acceptedFileName(c.name), c.accepted) << '"' << c.name << '"';
    }
}

struct PathCase {
    std::string directory;
    std::string name;
    std::string target;
};

// A root already ends in the separator, so none is added. Letter case and a trailing space in the
// name must survive.
TEST(TargetPath, DropsTheRootBackslashAndKeepsTheNameAsGiven) {
    const PathCase cases[] = {
        {"C:\\", "NEW.TXT", "C:\\NEW.TXT"},
        {"C:\\MAIL", "NEW.TXT", "C:\\MAIL\\NEW.TXT"},
        {"D:\\", "msg.txt", "D:\\msg.txt"},
        {"C:\\MAIL\\OUT", "new.txt ", "C:\\MAIL\\OUT\\new.txt "},
        {"C:\\ABC", "X", "C:\\ABC\\X"},     // three characters after the root are kept
        {"C:\\AB", "X", "C:\\AB\\X"},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(targetPath(c.directory, c.name, '\\'), c.target) << c.directory << " + " << c.name;
    }
}

// With the slash as separator, a backslash or a colon is an ordinary character of the name.
TEST(TargetPath, JoinsHostPathsWithASlashAndKeepsABackslashInTheName) {
    const PathCase cases[] = {
        {"/", "new.txt", "/new.txt"},
        {"/home/ann", "Notes.txt", "/home/ann/Notes.txt"},
        {"/home/ann", "back\\sl.txt", "/home/ann/back\\sl.txt"},
        {"/home/ann", "c:x", "/home/ann/c:x"},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(targetPath(c.directory, c.name, '/'), c.target) << c.directory << " + " << c.name;
    }
}

struct NamePartCase {
    std::string fullName;
    std::string name;
};

// A colon does not end the directory part, and a path ending in the separator yields an empty
// name.
TEST(NamePart, TakesWhatFollowsTheLastBackslash) {
    const NamePartCase cases[] = {
        {"C:\\MAIL\\MSG.TXT", "MSG.TXT"},
        {"MSG.TXT", "MSG.TXT"},
        {"C:MSG.TXT", "C:MSG.TXT"},
        {"C:\\MAIL\\", ""},
        {"\\X", "X"},
        {"", ""},
    };
    for (const NamePartCase& c : cases) {
        EXPECT_EQ(namePart(c.fullName, '\\'), c.name) << c.fullName;
    }
}

// A DOS path holds no slash, so it comes back whole.
TEST(NamePart, OfAHostPathTakesWhatFollowsTheLastSlash) {
    const NamePartCase cases[] = {
        {"/home/ann/notes.txt", "notes.txt"},
        {"/home/ann/back\\slash.txt", "back\\slash.txt"},
        {"notes.txt", "notes.txt"},
        {"C:\\MAIL\\MSG.TXT", "C:\\MAIL\\MSG.TXT"},
    };
    for (const NamePartCase& c : cases) {
        EXPECT_EQ(namePart(c.fullName, '/'), c.name) << c.fullName;
    }
}

}  // namespace
}  // namespace krx::dialogs
