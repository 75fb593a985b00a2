/*
 * Checks the key list at two levels: the finished box that keyListBox() returns, and the layout
 * that keyListText() gives to small made-up groups. Where lines matter, linesOf() cuts the text at
 * CR LF first, so the expected values are plain lists of screen lines. The tests on wording search
 * the uncut text instead.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/key_list.h"

namespace krx::app {
namespace {

// Gives one element more than there are CR LF pairs: "" yields one empty line, and "a\r\n" yields
// "a" and "". For the last piece end is npos, and npos - start is at least as long as the rest, so
// substr stops at the end of the text.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return lines;
        start = end + 2;
    }
}

// A message box shows at most 20 lines of 76 characters on the 80 x 25 screen.
TEST(KeyList, FitsOneMessageBox) {
    const std::vector<std::string> lines = linesOf(keyListBox().text);
    EXPECT_LE(lines.size(), 20u) << keyListBox().text;
    for (const std::string& line : lines) EXPECT_LE(line.size(), 76u) << line;
}

TEST(KeyList, StartsWithLeavingAndSaving) {
    const std::vector<std::string> lines = linesOf(keyListBox().text);
    // Must be an ASSERT, since the two lines are indexed right after it.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Leaving and saving");
    EXPECT_EQ(lines[1], " Alt, F, X        Exit: save, leave    Ctrl+S           save, go on editing");
}

TEST(KeyList, NamesEveryKeyOfTheEditor) {
    const std::string text = keyListBox().text;
    for (const char* key : {"Ctrl+S", "Ctrl+F", "F3, Shift+F3", "Ctrl+R", "Ctrl+G", "Ctrl+Del", "Ctrl+Backspace",
                            "Ctrl+Left, Right", "Shift+Del", "Shift+Ins", "Ctrl+Ins", "Ctrl+Z", "Ctrl+Y",
                            "Ctrl+F4", "F10", "F1"}) {
        EXPECT_NE(text.find(key), std::string::npos) << key;
    }
}

// The runs of blanks are part of the match, so a changed width of the key field fails here as
// well.
TEST(KeyList, NamesTheKeysForWritingReplies) {
    const std::string text = keyListBox().text;
    EXPECT_NE(text.find(" Alt+P            rewrap the paragraph"), std::string::npos) << text;
    EXPECT_NE(text.find("F7               check the spelling"), std::string::npos) << text;
    EXPECT_NE(text.find(" Ctrl+O           insert a file"), std::string::npos) << text;
}

struct LayoutCase {
    std::vector<KeyGroup> groups;
    std::vector<std::string> lines;
};

class KeyLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(KeyLayout, PairsEntriesUnderTheirHeading) {
    EXPECT_EQ(linesOf(keyListText(GetParam().groups)), GetParam().lines);
}

// In the expected lines an entry starts after one blank, what it does stands 17 columns after its
// keys, and a second entry begins at column 39, counted from 0. "does something rather long" has
// 26 characters from column 18 on, so it would reach past column 39 and cannot share its line.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyLayout,
    ::testing::Values(
        LayoutCase{{{"One", {{"A", "a"}}}}, {"One", " A                a"}},
        LayoutCase{{{"Two", {{"A", "a"}, {"B", "b"}}}, {"Next", {{"C", "c"}}}},
                   {"Two", " A                a                    B                b", "Next",
                    " C                c"}},
        // An entry too long for half a line takes a whole one; the one before it stays alone.
        LayoutCase{{{"Long", {{"A", "a"}, {"Very+long+keys", "does something rather long"}, {"B", "b"}}}},
                   {"Long", " A                a", " Very+long+keys   does something rather long",
                    " B                b"}},
        // Keys longer than their field push what they do one blank on.
        LayoutCase{{{"Wide", {{"Ctrl+Shift+Alt+Del", "x"}}}}, {"Wide", " Ctrl+Shift+Alt+Del x"}}));

}  // namespace
}  // namespace krx::app
