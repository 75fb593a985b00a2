/*
 * Runs the editor under Unix conventions and checks names, settings, line ends, encodings, limits
 * and the way out, often by the bytes left in files. A typical test writes files under MAIL,
 * starts the program, types through the driver, leaves with File, Exit and compares the file with
 * the bytes expected. Files under similar names serve as decoys that must keep their contents.
 * Changes to m_host must come before start or build, which hand it to the program. The rescue
 * tests queue keys on the backend and call run themselves, so that the end of input stops the
 * program.
 */
#include <functional>
#include <string>
#include <vector>

#include "tests/app/editor_fixture.h"

namespace krx::app {
namespace {

namespace fs = std::filesystem;
using term::Key;

// The editor under the conventions of a Unix host with a UTF-8 locale, its settings in
// the home directory's configuration folder.
class UnixHostTest : public EditorTest {
protected:
    UnixHostTest() { m_host = unixHostConventions(m_home); }
};

// The title names the file as the caller spelled it.
TEST_F(UnixHostTest, ALoadFailureEndsWithStatusOne) {
    start("nowhere/Msg.txt");
    ASSERT_TRUE(driver().screenContains("ERROR 76 @ nowhere/Msg.txt!")) << driver().screenText();
    driver().key(Key::Enter);
    ASSERT_TRUE(driver().finished());
    EXPECT_EQ(driver().exitStatus(), 1);
}

// A name is the host path as spelled: beside a file that the platform's rule would take
// for it, the name reaches its own file, and the Save As name box shows it as spelled.
struct ExactName {
    const char* what;
    std::string name;      // as the caller gives it, and as the file in MAIL is named
    std::string existing;  // its bytes; empty: the file is new
    std::string written;
};

void PrintTo(const ExactName& c, std::ostream* out) { *out << c.what; }

class ExactNames : public UnixHostTest, public ::testing::WithParamInterface<ExactName> {
protected:
    ExactNames() {
        // Each decoy is what the platform's reading of a name in the cases could reach: NOTES.TXT
        // for notes.txt, slash.txt for back\slash.txt, and x in the root of drive C for c:x.
        m_root.writeFile("MAIL/NOTES.TXT", "upper\n");
        m_root.writeFile("MAIL/slash.txt", "slash\n");
        m_root.writeFile("x", "root\n");
    }
};

TEST_P(ExactNames, TheNameReachesTheFileOfItsSpellingAndNoOther) {
    const ExactName& c = GetParam();
    // An empty `existing` stands for no file at all, so the program meets a new name.
    if (!c.existing.empty()) m_root.writeFile("MAIL/" + c.name, c.existing);
    start(c.name);
    ASSERT_FALSE(driver().screenContains("ERROR")) << driver().screenText();
    EXPECT_EQ(text("Editform", "Text1"), c.existing);
    EXPECT_EQ(text("Editform", "Text2"), c.name);
    driver().alt('f');
    driver().type("a");
    EXPECT_EQ(text("Filedlg", "Text1"), c.name);
    for (int i = 0; i < 4; ++i) driver().key(Key::Tab);  // to CANCEL
    driver().key(Key::Enter);
    // The cursor is still at the start of the text: "back\n" becomes "xback\n", and a new file
    // ends up as "x\n" with the line end added on saving.
    driver().type("x");
    chooseExit(driver());
    EXPECT_EQ(driver().exitStatus(), 0);
    EXPECT_EQ(m_root.readFile("MAIL/" + c.name), c.written);
    // The decoys must come through unchanged; a name folded to capitals or split at the backslash
    // would show here.
    EXPECT_EQ(m_root.readFile("MAIL/NOTES.TXT"), "upper\n");
    EXPECT_EQ(m_root.readFile("MAIL/slash.txt"), "slash\n");
    EXPECT_EQ(m_root.readFile("x"), "root\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExactNames,
    ::testing::Values(ExactName{"OtherCase", "notes.txt", "", "x\n"},
                      ExactName{"Backslash", "back\\slash.txt", "back\n", "xback\n"},
                      ExactName{"DriveLike", "c:x", "", "x\n"},
                      ExactName{"Utf8", "caf\xc3\xa9.txt", "\xc3\xa9\n", "x\xc3\xa9\n"},
                      ExactName{"Blanks", "reply to ann.txt", "dear\n", "xdear\n"},
                      ExactName{"TwoDots", "a.b.c", "", "x\n"},
                      ExactName{"TheDefaultNameKeepsItsText", "noname.txt", "kept\n", "xkept\n"},
                      ExactName{"TheDefaultNameInCapitals", "NONAME.TXT", "kept\n", "xkept\n"}),
    [](const auto& info) { return std::string(info.param.what); });

class SaveAsNames : public UnixHostTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(SaveAsNames, SaveAsWritesTheNameAsTyped) {
    const std::string& typed = GetParam();
    m_root.writeFile("MAIL/msg.txt", "hello\n");
    // Differs from the typed Copy.txt in case alone, so a save that ignored case would overwrite
    // it.
    m_root.writeFile("MAIL/COPY.TXT", "other\n");
    start("msg.txt");
    driver().alt('f');
    driver().type("a");
    saveAsThroughTheKeys(driver(), "msg.txt", typed);
    EXPECT_EQ(m_root.readFile("MAIL/" + typed), "hello\n");
    // After the save the name is a full path; canonical resolves links in the temporary
    // directory's path, as the name shown is expected to have none.
    EXPECT_EQ(text("Editform", "Text2"), (fs::canonical(m_mail) / typed).string());
    EXPECT_EQ(m_root.readFile("MAIL/COPY.TXT"), "other\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveAsNames, ::testing::Values("Copy.txt", "back\\sl.txt", "c:x"),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(UnixHostTest, TheRescueGoesBesideTheFileOfTheSpelling) {
    m_root.writeFile("MAIL/NOTES.TXT", "upper\n");
    // Built but not started: run is called below and takes its input from the backend, so both
    // events must be queued first.
    Program& program = build(m_mail, "notes.txt");
    backend().push(term::KeyEvent{Key::Char, U'x', {}});
    // The end of input comes with the x unsaved, which is what brings the rescue and the status 1.
    backend().push(term::EndOfInput{});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(program.run(), 1);
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("(text rescued in " + (fs::canonical(m_mail) / "notes.txt.save").string() + ")"),
              std::string::npos)
        << report;
    EXPECT_EQ(m_root.readFile("MAIL/notes.txt.save"), "x\n");
    EXPECT_FALSE(m_root.exists("MAIL/NOTES.TXT.save"));
}

TEST_F(UnixHostTest, TheSettingsLiveInTheConfigurationFolderNeverInTheCurrentDirectory) {
    start("msg.txt");
    // No settings exist before this start, so the defaults are written: colours 7 and 8, prompt
    // and sound off.
    EXPECT_EQ(m_root.readFile("home/.config/krx/krx.cfg"), settingsFile(7, 8, 0, 0));
    EXPECT_FALSE(m_root.exists("MAIL/krx.cfg"));
    EXPECT_FALSE(m_root.exists("MAIL/KRX.CFG"));
}

TEST_F(UnixHostTest, StoredSettingsAreReadFromThere) {
    m_root.makeDirectory("home/.config/krx");
    // These colours differ from the defaults 7 and 8 and from the 2 and 3 in MAIL's krx.cfg, so
    // the values read tell which file was used.
    m_root.writeFile("home/.config/krx/krx.cfg", settingsFile(14, 1, -1, 0));
    writeSettings(settingsFile(2, 3, 0, 0));
    start("msg.txt");
    EXPECT_EQ(number("Editform", "Text1", "ForeColor"), 14);
    EXPECT_EQ(number("Editform", "Text1", "BackColor"), 1);
}

// Editing needs no settings: where they cannot be kept, the defaults serve the run and
// changes stay with it, and a note says so at the end.
struct SettingsPlaceCase {
    const char* what;
    // Runs before start and either spoils the home directory or changes the settings path in the
    // host's conventions.
    std::function<void(test::TempDir&, dos::HostConventions&)> prepare;
};

class UnplacedSettings : public UnixHostTest, public ::testing::WithParamInterface<SettingsPlaceCase> {};

TEST_P(UnplacedSettings, TheRunGoesOnWithTheDefaultsAndANoteAtTheEnd) {
    m_root.writeFile("MAIL/msg.txt", "hello\n");
    GetParam().prepare(m_root, m_host);
    start("msg.txt");
    ASSERT_FALSE(driver().screenContains("ERROR")) << driver().screenText();
    EXPECT_EQ(number("Editform", "Text1", "ForeColor"), 7);
    EXPECT_EQ(text("Editform", "Text1"), "hello\n");
    // The sound option on, for the run alone.
    driver().alt('o');
    driver().key(Key::Down);
    driver().key(Key::Enter);
    driver().key(Key::Enter);
    driver().type("x");
    chooseExit(driver());
    EXPECT_EQ(driver().exitStatus(), 0);
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "xhello\n");
    EXPECT_NE(settingsNote().find("kept for this run alone"), std::string::npos) << settingsNote();
    EXPECT_FALSE(m_root.exists("home/.config/krx/krx.cfg"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnplacedSettings,
    ::testing::Values(
        SettingsPlaceCase{"AFileWhereTheFolderShouldBe",
                          [](test::TempDir& root, dos::HostConventions&) {
                              // A plain file holds the folder's name, so neither .config nor krx
                              // inside it can be made.
                              root.writeFile("home/.config", "a file where the folder should be");
                          }},
        // A home that is not there is never made: only .config and .config/krx are.
        SettingsPlaceCase{"AHomeThatIsNotThere",
                          [](test::TempDir& root, dos::HostConventions& host) {
                              host.settingsFile = root.path() / "gone" / ".config" / "krx" / "krx.cfg";
                          }},
        SettingsPlaceCase{"NoHomeAtAll",
                          [](test::TempDir&, dos::HostConventions& host) {
                              // An empty path means no place was found, and settingsUnplaced
                              // carries the reason.
                              host.settingsFile.clear();
                              host.settingsUnplaced = "neither XDG_CONFIG_HOME nor HOME is set to a full path";
                          }}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(UnixHostTest, AHomeThatIsNotThereIsNotMade) {
    // Three levels are missing here, gone, .config and krx; creating the whole chain would make
    // the home itself.
    m_host.settingsFile = m_root.path() / "gone" / ".config" / "krx" / "krx.cfg";
    start("msg.txt");
    EXPECT_FALSE(m_root.exists("gone"));
}

TEST_F(UnixHostTest, TheFoldersBelowAnExistingHomeAreMade) {
    start("msg.txt");
    EXPECT_TRUE(m_root.exists("home/.config/krx/krx.cfg"));
    EXPECT_EQ(settingsNote(), "");
}

// Open of the first file the dialog lists: Dir1, Drive1, ACCEPT, then the file list.
void openFirstFile(forms::TestDriver& driver) {
    driver.alt('f');
    driver.type("o");
    for (int i = 0; i < 3; ++i) driver.key(Key::Tab);
    driver.key(Key::Down);
    driver.key(Key::Enter);
}

struct RoundTrip {
    const char* what;
    std::string file;
    std::string typed;  // at the start of the text; "\r" is Enter
    std::string written;
};

class UnixRoundTrip : public UnixHostTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(UnixRoundTrip, ExitWritesTheTextInTheFilesOwnForm) {
    const RoundTrip& c = GetParam();
    m_root.writeFile("MAIL/msg.txt", c.file);
    start("msg.txt");
    // The driver takes code page 437 bytes: \x84 is ä and goes into a UTF-8 file as C3 A4, \x81 is
    // ü and goes in as C3 BC.
    driver().type(c.typed);
    chooseExit(driver());
    ASSERT_TRUE(driver().finished()) << c.what;
    EXPECT_EQ(driver().exitStatus(), 0);
    // The case names are only numbers, so `what` goes into the message to tell which case failed.
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), c.written) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnixRoundTrip,
    ::testing::Values(
        RoundTrip{"LF unchanged", "one\ntwo\n", "", "one\ntwo\n"},
        RoundTrip{"CR LF unchanged", "one\r\ntwo\r\n", "", "one\r\ntwo\r\n"},
        RoundTrip{"empty stays empty", "", "", ""},
        RoundTrip{"Enter in an LF file", "one\n", "new\r", "new\none\n"},
        RoundTrip{"Enter in a CR LF file", "one\r\n", "new\r", "new\r\none\r\n"},
        RoundTrip{"no final line end gets one", "one", "", "one\n"},
        RoundTrip{"a new file takes LF", "", "a\rb", "a\nb\n"},
        RoundTrip{"UTF-8 shown as code page 437 and written back",
                  "Gr\xc3\xbc\xc3\x9f" "e\n", "\x84 ", "\xc3\xa4 Gr\xc3\xbc\xc3\x9f" "e\n"},
        RoundTrip{"not UTF-8: bytes kept, typing in UTF-8", "caf\xe9\n", "\x84", "\xc3\xa4" "caf\xe9\n"},
        RoundTrip{"a character code page 437 lacks: bytes kept", "5 \xe2\x82\xac\n", "\x81",
                  "\xc3\xbc" "5 \xe2\x82\xac\n"}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return "case" + std::to_string(info.index); });

// The box holds the file's UTF-8 and shows each character, those code page 437 lacks too.
TEST_F(UnixHostTest, AUtf8FileIsHeldAsItIsAndShowsItsCharacters) {
    // The literal is split before the last e because a hex escape takes in every hex digit after
    // it: \x9fe would be one escape.
    const std::string file = "3 \xe2\x82\xac \xe2\x80\x93 sch\xc3\xb6ne Gr\xc3\xbc\xc3\x9f" "e\n";
    m_root.writeFile("MAIL/msg.txt", file);
    start("msg.txt");
    EXPECT_EQ(text("Editform", "Text1"), file);
    bool shown = false;
    // The row is not fixed, so each row is searched; rowUtf8 is needed for the euro sign and the
    // dash, which code page 437 lacks.
    for (int r = 0; r < driver().screen().rows(); ++r) {
        shown = shown || driver().screen().rowUtf8(r).find("3 \xe2\x82\xac \xe2\x80\x93 sch\xc3\xb6ne Gr\xc3\xbc\xc3\x9f" "e") !=
                             std::string::npos;
    }
    EXPECT_TRUE(shown) << driver().screenText();
}

// The box's limit counts the file's bytes, a character of two bytes as two.
TEST_F(UnixHostTest, TheLimitCountsTheBytesInTheBox) {
    std::string file;
    // With a limit of 32,767 the division gives 16,383 characters, 32,766 bytes, and the LF added
    // below fills the last one; counted as characters the text would be half full and take the x.
    for (std::size_t i = 0; i < forms::kTextLimit / 2; ++i) file += "\xc3\xa9";
    m_root.writeFile("MAIL/msg.txt", file + "\n");
    start("msg.txt");
    ASSERT_FALSE(driver().screenContains("ERROR")) << driver().screenText();
    EXPECT_EQ(text("Editform", "Text1"), file + "\n");
    driver().type("x");
    EXPECT_EQ(text("Editform", "Text1"), file + "\n");
    chooseExit(driver());
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), file + "\n");
}

TEST_F(UnixHostTest, AConvertedTextPastTheLimitIsALoadFailure) {
    m_root.writeFile("MAIL/msg.txt", std::string(forms::kTextLimit + 1, 'a'));
    start("msg.txt");
    ASSERT_TRUE(driver().screenContains("ERROR 5 @ msg.txt!")) << driver().screenText();
    driver().key(Key::Enter);
    EXPECT_EQ(driver().exitStatus(), 1);
}

TEST_F(UnixHostTest, SaveAsWritesInTheFormOfTheFileRead) {
    m_root.writeFile("MAIL/msg.txt", "Gr\xc3\xbc\xc3\x9f" "e\n");
    start("msg.txt");
    // ä, then Enter: the new line takes the file's LF, and the copy holds both in UTF-8.
    driver().type("\x84\r");
    driver().alt('f');
    driver().type("a");
    saveAsThroughTheKeys(driver(), "msg.txt", "COPY.TXT");
    ASSERT_EQ(text("Editform", "Text2"), (fs::canonical(m_mail) / "COPY.TXT").string());
    EXPECT_EQ(m_root.readFile("MAIL/COPY.TXT"), "\xc3\xa4\nGr\xc3\xbc\xc3\x9f" "e\n");
}

TEST_F(UnixHostTest, OpenTakesTheFormOfTheFileOpened) {
    m_root.writeFile("MAIL/a.txt", "dos\r\nfile\r\n");
    m_root.writeFile("MAIL/b.txt", "unix\n");
    start("b.txt");
    openFirstFile(driver());
    ASSERT_EQ(text("Editform", "Text1"), "dos\r\nfile\r\n");
    // b.txt, read first, uses LF; the CR LF this Enter leaves in a.txt shows that the form came
    // from the file opened.
    driver().key(Key::Enter);
    chooseExit(driver());
    EXPECT_EQ(m_root.readFile("MAIL/a.txt"), "\r\ndos\r\nfile\r\n");
    EXPECT_EQ(m_root.readFile("MAIL/b.txt"), "unix\n");
}

using Recorded = term::HeadlessBackend::RecordedCommand;

TEST_F(UnixHostTest, LeavingClearsTheProgramsOwnScreenThenHandsTheTerminalBack) {
    start("msg.txt");
    chooseExit(driver());
    ASSERT_TRUE(driver().finished());
    // The flag is false: the clear comes while the program still holds the terminal, which it
    // releases afterwards.
    EXPECT_EQ(backend().screenCommands(), (std::vector<Recorded>{{term::ScreenCommand::Clear, false}}));
    EXPECT_TRUE(backend().released());
}

// Runs on EditorTest itself, so m_host keeps the platform's own conventions. The flag is true
// here: the clear comes after the release.
TEST_F(EditorTest, LeavingClearsTheUsersScreenOnceTheTerminalIsHandedBack) {
    start("msg.txt");
    chooseExit(driver());
    ASSERT_TRUE(driver().finished());
    EXPECT_EQ(backend().screenCommands(), (std::vector<Recorded>{{term::ScreenCommand::Clear, true}}));
}

TEST_F(UnixHostTest, TheRescueWritesTheFilesFormWithItsLineEnd) {
    // The file has no final line end, yet the rescue is expected to add one.
    m_root.writeFile("MAIL/msg.txt", "Gr\xc3\xbc\xc3\x9f" "e");
    Program& program = build(m_mail, "msg.txt");
    // Key events carry code points, so ä is U+00E4 here and not the code page 437 byte that
    // driver().type takes.
    for (char32_t c : std::u32string(U"\u00e4 ")) backend().push(term::KeyEvent{Key::Char, c, {}});
    backend().push(term::EndOfInput{});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(program.run(), 1);
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("msg.txt.save"), std::string::npos) << report;
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt.save"), "\xc3\xa4 Gr\xc3\xbc\xc3\x9f" "e\n");
}

// A typed character Latin-1 lacks is refused with a box naming it; the text stays.
TEST_F(UnixHostTest, ALatin1FileRefusesACharacterItLacksVisibly) {
    m_host.charset = dos::Charset::Latin1;
    m_root.writeFile("MAIL/msg.txt", "Gr\xfc\xdf" "e\n");
    start("msg.txt");
    // Sent as a key event because type takes code page 437 bytes, and that set has no euro sign.
    driver().send(term::KeyEvent{Key::Char, U'\u20ac', {}});
    ASSERT_TRUE(driver().screenContains("U+20AC")) << driver().screenText();
    driver().key(Key::Enter);
    driver().type("\x84");
    // ä goes in as the single Latin-1 byte E4, and nothing of the refused euro sign is left.
    EXPECT_EQ(text("Editform", "Text1"), "\xe4Gr\xfc\xdf" "e\n");
}

}  // namespace
}  // namespace krx::app
