/*
 * Checks how drive letters are mapped to host directories, from a text such as C=/;D=/mnt and from
 * the environment variable KRX_DRIVES. Malformed text throws StartupError and does not give a
 * partial map.
 */
#include <string>

#include <gtest/gtest.h>

#include "services/dos/drive_map.h"
#include "services/dos/startup_error.h"

namespace krx::dos {
namespace {

TEST(DriveMap, ParsesLettersAndRoots) {
    // Letters may be in either case, a closing semicolon is allowed, and doubled or trailing
    // slashes are tidied away.
    DriveMap map = DriveMap::parse("C=/;d=/mnt/floppy/;E=/srv//mail;");
    EXPECT_EQ(map.letters(), (std::vector<char>{'C', 'D', 'E'}));
    EXPECT_EQ(map.root('C'), std::filesystem::path("/"));
    EXPECT_EQ(map.root('d'), std::filesystem::path("/mnt/floppy"));
    EXPECT_EQ(map.root('E'), std::filesystem::path("/srv/mail"));
    EXPECT_FALSE(map.root('F'));
}

TEST(DriveMap, BadSyntaxIsAStartupError) {
    const std::string cases[] = {
        "",  "C",  "C=",  "C:/",   "1=/", "CD=/",   "C=relative/dir",
        ";", "C=/;C=/tmp", "c=/;C=/tmp", std::string("C=/a\0b", 6),
    };
    for (const std::string& text : cases) {
        EXPECT_THROW(DriveMap::parse(text), StartupError) << text;
    }
}

TEST(DriveMap, DefaultIsTheHostRootAsC) {
    const char* saved = std::getenv("KRX_DRIVES");
    // Copied because the pointer from getenv may no longer be valid once the variable is changed.
    std::string kept = saved ? saved : "";
    ::unsetenv("KRX_DRIVES");
    DriveMap map = DriveMap::fromEnvironment();
    EXPECT_EQ(map.letters(), std::vector<char>{'C'});
    EXPECT_EQ(map.root('C'), std::filesystem::path("/"));
    ::setenv("KRX_DRIVES", "C=/;Q", 1);
    EXPECT_THROW(DriveMap::fromEnvironment(), StartupError);
    if (saved) {
        ::setenv("KRX_DRIVES", kept.c_str(), 1);
    } else {
        ::unsetenv("KRX_DRIVES");
    }
}

}  // namespace
}  // namespace krx::dos
