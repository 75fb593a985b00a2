// Capabilities of the plain form are filled in as the terminal library fills them in;
// every other form is left to the library.

#include <gtest/gtest.h>

#include <curses.h>
#include <term.h>

#include <string>
#include <vector>

#include "services/terminal/terminfo_params.h"

namespace krx::term {
namespace {

std::string library(const std::string& format, int a, int b) {
    const char* text = tiparm(format.c_str(), a, b);
    return text != nullptr ? text : "";
}

TEST(PlainParamsTest, FillsInPlainCapabilitiesAsTheLibraryDoes) {
    const std::vector<std::string> formats = {
        "\x1b[%i%p1%d;%p2%dH",  // cup
        "\x1b[%i%p1%dG",        // hpa
        "\x1b[%i%p1%dd",        // vpa
        "\x1b[%p1%dX",          // ech
        "\x1b[%p1%d@",          // ich
        "\x1b[%p2%d;%p1%dH",    // the parameters the other way round
        "\x1b[%p1%d;%i%p2%dH",  // counted from 1 only after %i
        "%%%p1%d%%",            // a percent sign
        "\x1b[H",               // no parameter
    };
    for (const std::string& format : formats) {
        const std::optional<PlainParams> params = PlainParams::parse(format);
        ASSERT_TRUE(params) << format;
        for (const int a : {0, 1, 8, 9, 10, 99, 100, 999, 1000}) {
            for (const int b : {0, 9, 79, 80, 1234}) {
                std::string out = "kept";
                params->append(out, a, b);
                EXPECT_EQ(out, "kept" + library(format, a, b)) << format << " " << a << " " << b;
            }
        }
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
