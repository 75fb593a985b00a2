/*
 * Runs one table of pattern, name and expected answer through matchesPattern; a failing row prints
 * its pattern and name.
 */
#include <string>

#include <gtest/gtest.h>

#include "services/dos/file_pattern.h"

namespace krx::dos {
namespace {

TEST(FilePattern, MatchesLikeThePlatformsFileList) {
    struct Case {
        std::string pattern;
        std::string name;
        bool matches;
    };
    // A pattern must cover the whole name, so "*.TXT" refuses "msg.txt.bak". A final ".*" also
    // accepts a name without a dot, as "MSG.*" does with "MSG". The empty pattern matches "any",
    // while ";;" matches nothing.
    const Case cases[] = {
        {"*.*", "MSG.TXT", true},     {"*.*", "README", true},      {"*.*", "a.b.c", true},
        {"*.TXT", "msg.txt", true},   {"*.TXT", "msg.txt.bak", false}, {"*.TXT", "txt", false},
        {"?.MSG", "a.msg", true},     {"?.MSG", "ab.msg", false},    {"M*G.*", "mailing.x", true},
        {"*.MSG;*.TXT", "b.txt", true}, {"*.MSG;*.TXT", "b.doc", false}, {"", "any", true},
        {"MSG.*", "MSG", true},       {"**a*", "bab", true},         {"a*b*c", "aXbYbZ", false},
        {";;", "x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchesPattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
    }
}

}  // namespace
}  // namespace krx::dos
