#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "app/line_text.h"

namespace krx::app {
namespace {

struct LineCase {
    std::string text;
    std::size_t line;
    std::size_t start;
};

TEST(StartOfLine, LinesEndAtEachLineFeedAndPastTheLastIsTheEnd) {
    const LineCase cases[] = {
        {"", 1, 0},
        {"", 5, 0},
        {"abc", 0, 0},
        {"abc", 1, 0},
        {"abc", 2, 3},
        {"one\r\ntwo\nthree", 2, 5},
        {"one\r\ntwo\nthree", 3, 9},
        {"one\r\ntwo\nthree", 4, 14},
        {"a\n", 2, 2},
        {"a\n", 3, 2},
        // A lone CR does not end a line on screen, so it does not here.
        {"a\rb\nc", 2, 4},
        {"\n\n\n", 3, 2},
        {"x\ny", std::numeric_limits<std::size_t>::max(), 3},
    };
    for (const LineCase& c : cases) EXPECT_EQ(startOfLine(c.text, c.line), c.start) << c.text << " " << c.line;
}

}  // namespace
}  // namespace krx::app
