/*
 * Runs the editor from a command tail on a scratch drive and checks the state it settles in: the
 * name and text in its controls, the colours, the files left on disk and the tunes played. A test
 * prepares files, settings, sound and start line first, because start() and startIn() carry the
 * program through its start-up; controls, screen and trace are read after that. One table of cases
 * holds tails that lead to an open editor, the other holds those that end in the error message.
 */
#include <string>
#include <vector>

#include "tests/app/editor_fixture.h"

namespace krx::app {
namespace {

using term::Key;

TEST_F(EditorTest, StartScreenFillsTheTerminal) {
    // One line ends in CR LF, the next in a lone LF and the last in nothing, so both kinds of line
    // end have to be taken on loading.
    m_root.writeFile("MAIL/reply.msg", "Dear Ann,\r\nThanks for the tape.\nBye");
    start("reply.msg");

    EXPECT_EQ(number("Editform", "", "Top"), 0);
    EXPECT_EQ(number("Editform", "", "Left"), 0);
    EXPECT_EQ(number("Editform", "", "Width"), 80);
    EXPECT_EQ(number("Editform", "", "Height"), 25);
    // A true property reads as -1 here; the hidden window in the failure tests reads 0.
    EXPECT_EQ(number("Editform", "", "Visible"), -1);

    const term::ScreenBuffer screen = driver().screen();
    EXPECT_NE(screen.rowText(0).find(" Korvane V2.2 "), std::string::npos) << driver().screenText();
    const std::string menuBar = screen.rowText(1);
    const auto file = menuBar.find("File");
    const auto help = menuBar.find("Help");
    const auto options = menuBar.find("Options");
    // npos is the largest size_t, so this check serves for all three titles: once options is
    // found, the two comparisons below can hold only if help and file were found as well.
    ASSERT_NE(options, std::string::npos) << driver().screenText();
    EXPECT_LT(file, help);
    EXPECT_LT(help, options);
    EXPECT_TRUE(driver().screenContains("Dear Ann,"));
    EXPECT_TRUE(driver().screenContains("Thanks for the tape."));
    EXPECT_FALSE(driver().screenContains("Dummy"));
    // The editing box fills the client area: its frame reaches the bottom row.
    EXPECT_NE(screen.at(24, 40).glyph, ' ');
}

struct StartCase {
    // Printed with a failed assertion. The test's own name comes from the case's index, since
    // GoogleTest allows no blanks in a name.
    const char* what;
    std::string tail;
    // True starts the program in the root directory, false in MAIL. With no tail the directory
    // becomes part of the name: C:\NONAME.TXT against C:\MAIL\NONAME.TXT.
    bool atRoot;
    std::vector<std::pair<std::string, std::string>> files;  // relative to the drive; OUT exists
    // Upper case, however the tail was typed. A bare name stays bare, while the default name has
    // drive and directory in front.
    std::string expectedName;
    std::string expectedText;
};

class StartUp : public EditorTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartUp, SettlesTheNameAndLoadsTheFile) {
    const StartCase& c = GetParam();
    // The drive has to be filled before startIn(), because the file is looked up and loaded during
    // start-up.
    m_root.makeDirectory("OUT");
    for (const auto& [path, bytes] : c.files) m_root.writeFile(path, bytes);
    startIn(c.atRoot ? m_root.path() : m_mail, c.tail);

    ASSERT_FALSE(driver().finished()) << c.what;
    EXPECT_EQ(text("Editform", "Text2"), c.expectedName);
    EXPECT_EQ(text("Editform", "Text1"), c.expectedText);
    EXPECT_EQ(text("Editform", "Text3"), "");
    EXPECT_EQ(number("Editform", "", "Visible"), -1);
}

// 7 shares no factor with 256, so any 256 bytes in a row hold each value once; index 37 gives 259
// % 256 = 3. A lost or doubled byte breaks the comparison, and control bytes such as 0 (index 0)
// and 26 (index 150) have to load like any other.
std::string bytesOf(std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>(i * 7 % 256);
    return bytes;
}

// The sizes lie around the load's block of 128 bytes: one short block, one full, two full, and
// 32767 = 255 * 128 + 127, which the box still takes. Where NONAME.TXT already has text, the box
// is expected empty all the same. MAIL/msg.txt is found although the name is settled as MSG.TXT.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartUp,
    ::testing::Values(
        StartCase{"no tail", "", false, {}, "C:\\MAIL\\NONAME.TXT", ""},
        StartCase{"no tail at the root", "", true, {}, "C:\\NONAME.TXT", ""},
        StartCase{"blanks only", "   ", false, {{"MAIL/NONAME.TXT", "kept"}}, "C:\\MAIL\\NONAME.TXT", ""},
        StartCase{"blanks then a name", "  msg.txt", false, {{"MAIL/msg.txt", "hello\r\n"}}, "MSG.TXT",
                  "hello\r\n"},
        StartCase{"full name", "c:\\mail\\msg.txt", true, {{"MAIL/MSG.TXT", "x"}}, "C:\\MAIL\\MSG.TXT", "x"},
        StartCase{"NONAME.TXT emptied", "c:\\out\\noname.txt", false, {{"OUT/NONAME.TXT", "old text"}},
                  "C:\\OUT\\NONAME.TXT", ""},
        StartCase{"empty file", "e.txt", false, {{"MAIL/E.TXT", ""}}, "E.TXT", ""},
        StartCase{"127 bytes", "a.txt", false, {{"MAIL/A.TXT", bytesOf(127)}}, "A.TXT", bytesOf(127)},
        StartCase{"128 bytes", "a.txt", false, {{"MAIL/A.TXT", bytesOf(128)}}, "A.TXT", bytesOf(128)},
        StartCase{"256 bytes", "a.txt", false, {{"MAIL/A.TXT", bytesOf(256)}}, "A.TXT", bytesOf(256)},
        StartCase{"32767 bytes", "a.txt", false, {{"MAIL/A.TXT", bytesOf(32767)}}, "A.TXT", bytesOf(32767)}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(EditorTest, NoNameCreatesNoFile) {
    start();
    EXPECT_FALSE(m_root.exists("MAIL/NONAME.TXT"));
}

TEST_F(EditorTest, MissingFileIsCreatedEmpty) {
    start("new.msg");
    EXPECT_EQ(text("Editform", "Text2"), "NEW.MSG");
    EXPECT_EQ(text("Editform", "Text1"), "");
    // On disk the new file keeps the case that was typed; the upper case belongs to the name shown
    // in Text2.
    ASSERT_TRUE(m_root.exists("MAIL/new.msg"));
    EXPECT_EQ(m_root.readFile("MAIL/new.msg"), "");
    EXPECT_FALSE(m_root.exists("MAIL/NEW.MSG"));
}

// As on the platform, LETTER. is the file LETTER: loaded from it and written back to it.
TEST_F(EditorTest, ANameEndingInItsOnlyDotNamesTheFileWithoutIt) {
    m_root.writeFile("MAIL/letter", "dear");
    start("letter.");
    EXPECT_EQ(text("Editform", "Text1"), "dear");
    driver().type("my ");
    chooseExit(driver());
    // The cursor starts at offset 0, so the typed text stands before the loaded text, and saving
    // ended the last line with CR LF.
    EXPECT_EQ(m_root.readFile("MAIL/letter"), "my dear\r\n");
    EXPECT_FALSE(m_root.exists("MAIL/letter."));
}

// Given in the tail, NONAME.TXT is created like another missing file, unlike the default name that
// a start without a tail settles on.
TEST_F(EditorTest, NoNameFileIsStillOpenedAndCreated) {
    m_root.makeDirectory("OUT");
    start("c:\\out\\noname.txt");
    EXPECT_EQ(text("Editform", "Text1"), "");
    EXPECT_TRUE(m_root.exists("OUT/noname.txt"));
}

TEST_F(EditorTest, StartLinePutsTheCursorAtItsStartAndTypingGoesThere) {
    m_root.writeFile("MAIL/msg.txt", "one\r\ntwo\nthree");
    m_startLine = 2;
    start("msg.txt");
    EXPECT_EQ(number("Editform", "Text1", "SelStart"), 5);
    driver().type("X");
    EXPECT_EQ(text("Editform", "Text1"), "one\r\nXtwo\nthree");
}

TEST_F(EditorTest, StartLinePastTheEndPutsTheCursorAtTheEnd) {
    m_root.writeFile("MAIL/msg.txt", "one\ntwo\n");
    m_startLine = 40;
    start("msg.txt");
    // 8 is the length of the text, the offset just after its last LF.
    EXPECT_EQ(number("Editform", "Text1", "SelStart"), 8);
}

TEST_F(EditorTest, FullBoxRefusesTyping) {
    // 32767 characters fill the box exactly, so even one more must be dropped without changing the
    // text.
    m_root.writeFile("MAIL/A.TXT", std::string(32767, 'a'));
    start("a.txt");
    driver().type("b");
    EXPECT_EQ(text("Editform", "Text1"), std::string(32767, 'a'));
}

// Read in blocks of 128 bytes, the box stops at the last block that fits; the load then
// fails with error 5 before the editor window is ever shown.
TEST_F(EditorTest, AFileLongerThanTheBoxLeavesItHoldingTheBlocksThatFit) {
    // 32800 bytes. 255 blocks make 32640, and a 256th would make 32768, one more than the box
    // holds. The first b, at offset 32700, lies in that refused block, so the box ends up with
    // nothing but a's.
    m_root.writeFile("MAIL/BIG.TXT", std::string(32700, 'a') + std::string(100, 'b'));
    start("big.txt");
    ASSERT_FALSE(driver().finished());
    EXPECT_EQ(text("Editform", "Text1"), std::string(32640, 'a'));
    EXPECT_TRUE(driver().screenContains("Sorry, the filename is invalid...")) << driver().screenText();
    EXPECT_TRUE(driver().screenContains("ERROR 5 @ BIG.TXT!")) << driver().screenText();
    EXPECT_EQ(number("Editform", "", "Visible"), 0);
    EXPECT_FALSE(driver().screenContains("Korvane V2.2")) << driver().screenText();
}

TEST_F(EditorTest, MissingSettingsFileIsCreatedWithTheDesignedValues) {
    start();
    // One number to a line, with a place for the sign before it and a blank after it. The first
    // two are the text and background colours.
    EXPECT_EQ(settings(), " 7 \r\n 8 \r\n 0 \r\n 0 \r\n");
    EXPECT_EQ(number("Editform", "Text1", "ForeColor"), 7);
    EXPECT_EQ(number("Editform", "Text1", "BackColor"), 8);
}

TEST_F(EditorTest, SettingsColoursReachTheEditingBox) {
    writeSettings("14,1,-1,0");
    start();
    EXPECT_EQ(number("Editform", "Text1", "ForeColor"), 14);
    EXPECT_EQ(number("Editform", "Text1", "BackColor"), 1);
    // Accepted settings stay as they were written, commas included; start-up does not bring them
    // into its own layout.
    EXPECT_EQ(settings(), "14,1,-1,0");
}

TEST_F(EditorTest, RefusedSettingsColourIsRewritten) {
    // 16 is refused where 14 was accepted above. One refused value discards the whole set: the
    // usable 1 and the -1 are replaced by the designed values too.
    writeSettings(" 16 \r\n 1 \r\n-1 \r\n 0 \r\n");
    start();
    EXPECT_FALSE(driver().finished());
    EXPECT_EQ(number("Editform", "Text1", "ForeColor"), 7);
    EXPECT_EQ(settings(), " 7 \r\n 8 \r\n 0 \r\n 0 \r\n");
}

TEST_F(EditorTest, StartCueObeysTheStoredSoundSetting) {
    // Sound has to be on before start(), as the cue is played during start-up.
    soundOn();
    start();
    EXPECT_EQ(trace().front(), kStartTune);
}

TEST_F(EditorTest, TypingChangesNeitherNameNorMarker) {
    m_root.writeFile("MAIL/msg.txt", "abc");
    start("msg.txt");
    driver().type("xyz");
    driver().key(Key::Enter);
    EXPECT_EQ(text("Editform", "Text1"), "xyz\r\nabc");
    EXPECT_EQ(text("Editform", "Text2"), "MSG.TXT");
    EXPECT_EQ(text("Editform", "Text3"), "");
}

// A name that cannot be loaded: the message, then a clean end with status 0, and the
// editor window never shown.
struct FailureCase {
    const char* what;
    std::string tail;
    std::vector<std::string> directories;  // relative to the drive
    std::vector<std::pair<std::string, std::string>> files;
    // The error number and the name in upper case. Nothing stands between @ and ! when the failure
    // comes before a name is settled.
    std::string title;
};

class LoadFailure : public EditorTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LoadFailure, ShowsTheMessageAndEnds) {
    const FailureCase& c = GetParam();
    for (const std::string& directory : c.directories) m_root.makeDirectory(directory);
    for (const auto& [path, bytes] : c.files) m_root.writeFile(path, bytes);
    start(c.tail);

    // The program is still running here: it waits at the message until the Enter below.
    ASSERT_FALSE(driver().finished()) << c.what;
    EXPECT_TRUE(driver().screenContains("Sorry, the filename is invalid...")) << driver().screenText();
    EXPECT_TRUE(driver().screenContains(c.title)) << c.what << "\n" << driver().screenText();
    EXPECT_FALSE(driver().screenContains("Korvane V2.2"));
    EXPECT_EQ(number("Editform", "", "Visible"), 0);

    driver().key(Key::Enter);
    ASSERT_TRUE(driver().finished());
    EXPECT_EQ(driver().exitStatus(), 0);
    // Sound is off in these cases, so no tune stands in the trace beside the command that clears
    // the screen.
    EXPECT_EQ(trace(), (std::vector<std::string>{"shell cls"}));
}

// The file of 32768 bytes is 256 full blocks, a single byte over the limit. In the last case a
// directory bears the settings file's name, so start-up fails on the settings and never gets to
// msg.txt.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadFailure,
    ::testing::Values(
        FailureCase{"missing directory", "c:\\nowhere\\msg.txt", {}, {}, "ERROR 76 @ C:\\NOWHERE\\MSG.TXT!"},
        FailureCase{"a switch taken whole", "c:\\mail\\msg.txt /x", {}, {{"MAIL/MSG.TXT", "x"}},
                    "ERROR 76 @ C:\\MAIL\\MSG.TXT /X!"},
        FailureCase{"32768 bytes", "big.txt", {}, {{"MAIL/BIG.TXT", std::string(32768, 'b')}},
                    "ERROR 5 @ BIG.TXT!"},
        FailureCase{"a directory in place of the file", "sub", {"MAIL/SUB"}, {}, "ERROR 75 @ SUB!"},
        FailureCase{"an unmapped drive", "q:\\x.txt", {}, {}, "ERROR 68 @ Q:\\X.TXT!"},
        FailureCase{"settings fail before the name", "msg.txt", {"MAIL/krx.cfg"}, {}, "ERROR 75 @ !"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(EditorTest, LoadFailurePlaysAttentionThenLeaveCue) {
    soundOn();
    start("c:\\nowhere\\msg.txt");
    driver().key(Key::Enter);
    ASSERT_TRUE(driver().finished());

    // The attention tune belongs to the message and the leave tune to the end after Enter; the
    // screen is cleared last.
    EXPECT_EQ(trace(), (std::vector<std::string>{std::string(kStartTune), std::string(kAttentionTune),
                                               std::string(kLeaveTune), "shell cls"}));
}

}  // namespace
}  // namespace krx::app
