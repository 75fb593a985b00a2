// Capabilities of the plain form are filled in as terminfo says; every other form is
// left to the terminal library.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/terminal/terminfo_params.h"

namespace krx::term {
namespace {

TEST(PlainParamsTest, FillsInPlainCapabilities) {
    struct Case {
        const char* format;
        int a;
        int b;
        const char* filled;
    };
    std::vector<Case> cases = {
        {"\x1b[%i%p1%d;%p2%dH", 0, 0, "\x1b[1;1H"},
        {"\x1b[%i%p1%d;%p2%dH", 24, 79, "\x1b[25;80H"},
        {"\x1b[%i%p1%d;%p2%dH", 9, 99, "\x1b[10;100H"},
        {"\x1b[%i%p1%d;%p2%dH", 998, 1233, "\x1b[999;1234H"},
        {"\x1b[%i%p1%dG", 8, 0, "\x1b[9G"},
        {"\x1b[%p1%dX", 10, 0, "\x1b[10X"},
        {"\x1b[%p1%d@", 1, 0, "\x1b[1@"},
        {"\x1b[%p1%d@", -3, 0, "\x1b[-3@"},
        {"\x1b[%p2%d;%p1%dH", 3, 4, "\x1b[4;3H"},    // the parameters the other way round
        {"\x1b[%p1%d;%i%p2%dH", 3, 4, "\x1b[3;5H"},  // counted from 1 only after %i
        {"%%%p1%d%%", 7, 0, "%7%"},
        {"\x1b[H", 5, 6, "\x1b[H"},
    };
    // Text longer than any move's.
    const std::string longText(70, 'x');
    const std::string longFormat = longText + "%p1%d" + longText + "%p2%d";
    const std::string longFilled = longText + "12" + longText + "345";
    cases.push_back({longFormat.c_str(), 12, 345, longFilled.c_str()});
    for (const Case& c : cases) {
        const std::optional<PlainParams> params = PlainParams::parse(c.format);
        ASSERT_TRUE(params) << c.format;
        std::string out = "kept";
        params->append(out, c.a, c.b);
        EXPECT_EQ(out, std::string("kept") + c.filled) << c.format << " " << c.a << " " << c.b;
    }
}

TEST(PlainParamsTest, OtherFormsAreLeftToTheLibrary) {
    for (const char* format : {
             "\x1b=%p1%' '%+%c%p2%' '%+%c",            // characters, not numbers
             "\x1b[%p1%03dG",                           // padded
             "\x1b[%?%p1%{8}%<%t3%p1%d%e9%p1%d%;m",    // a condition
             "\x1b[%p1%{1}%+%dG",                      // arithmetic
             "\x1b[%p3%dG",                             // a third parameter
             "\x1b[%p1G",                               // pushed, never printed
             "\x1b[%",                                  // cut short
         }) {
        EXPECT_FALSE(PlainParams::parse(format)) << format;
    }
}

}  // namespace
}  // namespace krx::term
