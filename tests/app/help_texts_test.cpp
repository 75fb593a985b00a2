/*
 * Checks the help texts as plain data, without running the program. Three of the texts are
 * compared byte for byte with literals, while the about text is checked only for its shape: line
 * count, widths, blank lines and columns. The local line splitter turns a text into pieces whose
 * indexes the column checks rely on, which is why the piece count is asserted before any piece is
 * indexed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/help_texts.h"

namespace krx::app {
namespace {

// Splits at CR LF; a text that ends with CR LF gives an empty last piece.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    // Added without a condition, so n CR LFs give n + 1 pieces and an empty text gives one empty
    // piece. The about test relies on this to see the closing CR LF.
    lines.push_back(text.substr(start));
    return lines;
}

TEST(HelpTexts, TitlesAreExact) {
    EXPECT_EQ(aboutHelp().title, "What Did I Hear About KRX?");
    EXPECT_EQ(generalHelp().title, "Okay, I'll Get You Started With KRX!");
    // The blanks at both ends belong to the title.
    EXPECT_EQ(keysHelp().title, " List Of Keyboard-Goodies ");
    EXPECT_EQ(testedHelp().title, " KRX REALLY Worked With All Of This Hardware! ");
}

// Looks at each pair from both sides: a CR must be followed by LF, and an LF must come after a CR.
TEST(HelpTexts, NoLoneLineFeedOrCarriageReturn) {
    for (const HelpBox& box : {aboutHelp(), generalHelp(), keysHelp(), testedHelp()}) {
        for (std::size_t i = 0; i < box.text.size(); ++i) {
            if (box.text[i] == '\r') {
                // On a CR at the very end, substr returns that one character, which fails the
                // comparison without reading past the text.
                EXPECT_EQ(box.text.substr(i, 2), "\r\n") << box.title;
            } else if (box.text[i] == '\n') {
                // The test of i comes first because an LF at index 0 has no character before it.
                EXPECT_TRUE(i > 0 && box.text[i - 1] == '\r') << box.title;
            }
        }
    }
}

TEST(HelpTexts, GeneralTextByteForByte) {
    const std::string expected =
        "Korvane Keyboard Commands\r\n"
        "\r\n"
        "Clicking the 'File' option on the menu bar will show four options:\r\n"
        " - Save As (save with desired filename)\r\n"
        " - Open (open a file to edit)\r\n"
        " - Exit (aborts with saving)\r\n"
        " - Quit (aborts without saving)\r\n"
        "\r\n"
        "The 'Help' menu option will give you four other options:\r\n"
        " - General (This text!)\r\n"
        " - About (why, what and who)\r\n"
        " - Keys (keyboard command summary)\r\n"
        " - Test (list of tested hardware)\r\n"
        "\r\n"
        "The 'Options' menu has three sub-options:\r\n"
        " - Colors (a tool to alter the colors used)\r\n"
        " - Prompt (data-destroy prevention)\r\n"
        " - Sound (switch it on/off)";
    EXPECT_EQ(generalHelp().text, expected);
    // The text does not end in CR LF, so 18 pieces stand for 17 line ends.
    EXPECT_EQ(linesOf(generalHelp().text).size(), 18u);
}

TEST(HelpTexts, KeysTextByteForByteWithItsColumns) {
    const std::string expected =
        "Keyboard commands:\r\n"
        " - Save File As  : ALT, F, A    - Open file     : ALT, F, O\r\n"
        " - Exit File     : ALT, F, X    - Quit File     : ALT, F, Q\r\n"
        " - General Help  : ALT, H, G    - About Help    : ALT, H, A\r\n"
        " - Keys Help     : ALT, H, K    - Test Help     : ALT, H, T\r\n"
        " - Colors Option : ALT, O, C    - Prompt Option : ALT, O, P\r\n"
        " - Sound Option  : ALT, O, S\r\n"
        "\r\n"
        "Edit commands:\r\n"
        " - Mark block  : SHIFT + cursorkeys\r\n"
        " - Store block : SHIFT + DEL (Same as CUT)\r\n"
        " - Paste block : SHIFT + INS\r\n"
        "\r\n"
        "Closing the window or typing CTRL+F4, will be the same as 'Quit File'.";
    EXPECT_EQ(keysHelp().text, expected);

    const std::vector<std::string> lines = linesOf(keysHelp().text);
    ASSERT_EQ(lines.size(), 14u);
    // Each entry: " - ", a 14-character name, ": ALT, m, i"; two entries three blanks apart.
    for (int i = 1; i <= 6; ++i) {
        const std::string& line = lines[i];
        ASSERT_EQ(line.size(), i == 6 ? 28u : 59u) << line;
        // Entries start at 0 and 28 + 3 = 31. The next step, 62, is past a line of 59, and on the
        // line of 28 the loop ends after one entry.
        for (std::size_t entry = 0; entry < line.size(); entry += 31) {
            EXPECT_EQ(line.substr(entry, 3), " - ") << line;
            // The colon follows the prefix and the name at 3 + 14 = 17. The seven characters end
            // at 23, so the menu letter is at 24 and its comma at 25.
            EXPECT_EQ(line.substr(entry + 17, 7), ": ALT, ") << line;
            EXPECT_EQ(line[entry + 25], ',') << line;
        }
    }
    // The block entries use a narrower name column: 3 for the dash and its blanks plus 12 for the
    // name put the colon at 15.
    for (int i = 9; i <= 11; ++i) EXPECT_EQ(lines[i].substr(15, 2), ": ") << lines[i];
    EXPECT_EQ(lines[13].size(), 70u);
}

TEST(HelpTexts, TestedTextByteForByte) {
    const std::string expected =
        "This program was tested on:\r\n"
        "\r\n"
        "- 386SX/16 4MbRAM, Trident VGA1/4M on MS-DOS 6.21\r\n"
        "- 486DX2/66 VLB 16MbRAM, Cirrus Logic VLB SVGA on OS/2 2.1\r\n"
        "- 486DX/50 16MbRAM, Cirrus Logic VLB SVGA on OS/2 (2.1 fw/ned)\r\n"
        "- 386DX/40 4MbRAM, OAK 1MB VGA, MS-DOS 5.0\r\n"
        "- 286/12 Zenith, MDA, MS-DOS 3.3\r\n"
        "- 486DX2/66 4MbRAM, Trident SVGA";
    EXPECT_EQ(testedHelp().text, expected);
}

TEST(HelpTexts, AboutTextKeepsItsStructure) {
    const std::string text = aboutHelp().text;
    // A shorter text would make size() - 2 wrap, and substr would then throw.
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");

    std::vector<std::string> lines = linesOf(text);
    // The closing CR LF leaves one empty piece, which is removed so that the count below is that
    // of the real lines.
    ASSERT_EQ(lines.back(), "");
    lines.pop_back();
    // The checks below use indexes up to 15.
    ASSERT_EQ(lines.size(), 16u);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 60u) << line;

    EXPECT_NE(lines[0].find("Korvane"), std::string::npos);
    EXPECT_EQ(lines[1].back(), '.');
    for (int empty : {2, 7, 11}) EXPECT_EQ(lines[empty], "") << "line " << empty + 1;
    // Together with the three blank lines this covers indexes 2 to 15; the first two lines have
    // content checks of their own.
    for (int full : {3, 4, 5, 6, 8, 9, 10, 12, 13, 14, 15}) EXPECT_NE(lines[full], "") << "line " << full + 1;
    EXPECT_NE(lines[8].find("2.2"), std::string::npos);
    EXPECT_EQ(lines[10].back(), ':');

    // Five testers: two columns, the second entry starting at the 31st character.
    for (int i : {12, 13}) {
        EXPECT_EQ(lines[i].substr(0, 2), "- ") << lines[i];
        // More than 32 characters means that something follows the second dash and its blank at 30
        // and 31, and it keeps the substr at 30 in range.
        ASSERT_GT(lines[i].size(), 32u) << lines[i];
        EXPECT_EQ(lines[i].substr(30, 2), "- ") << lines[i];
        EXPECT_EQ(lines[i][29], ' ') << lines[i];
    }
    EXPECT_EQ(lines[14].substr(0, 2), "- ");
    // The search starts behind the line's own dash, so a second entry beside it would be found.
    EXPECT_EQ(lines[14].find("- ", 2), std::string::npos);
}

}  // namespace
}  // namespace krx::app
