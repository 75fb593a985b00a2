#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace krx::e2e {
namespace {

namespace fs = std::filesystem;

// Prompt and sound off, so that no case waits on a question or a tune.
constexpr std::string_view kSettings = " 7 \r\n 8 \r\n 0 \r\n 0 \r\n";
constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;
// The editing box's inside: rows 3 to 22 of the screen, 76 cells wide from column 2.
constexpr int kTextTop = 3;
constexpr int kTextRows = 20;
constexpr int kTextCols = 76;

std::vector<std::string> rowsOf(const std::string& screen) {
    std::vector<std::string> rows;
    std::istringstream lines(screen);
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    return rows;
}

// Cells of a captured row: every character there is one cell wide.
std::vector<std::string> cellsOf(const std::string& row) {
    std::vector<std::string> cells;
    for (unsigned char c : row) {
        if ((c & 0xC0) == 0x80 && !cells.empty()) cells.back() += static_cast<char>(c);
        else cells.emplace_back(1, static_cast<char>(c));
    }
    return cells;
}

std::string join(const std::vector<std::string>& cells, std::size_t from, std::size_t count) {
    std::string text;
    for (std::size_t i = from; i < from + count && i < cells.size(); ++i) text += cells[i];
    return text;
}

std::string repeated(std::string_view cell, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += cell;
    return text;
}

// The editor window's frame, menu bar and editing box frame, each in its place, on a
// screen of 80 x 25 cells.
bool editorFrameIntact(const std::string& screen) {
    const std::vector<std::string> rows = rowsOf(screen);
    if (rows.size() != static_cast<std::size_t>(kScreenRows)) return false;
    for (int r = 0; r < kScreenRows; ++r) {
        const std::vector<std::string> cells = cellsOf(rows[r]);
        if (cells.size() != static_cast<std::size_t>(kScreenCols)) return false;
        bool intact = true;
        if (r == 0) {
            intact = join(cells, 0, 4) == "╔[■]" && rows[r].find("═ Korvane V2.2 ═") != std::string::npos &&
                     cells[79] == "╗";
        } else if (r == 1) {
            intact = rows[r] == "║  File  Help  Options" + std::string(57, ' ') + "║";
        } else if (r == 2) {
            intact = rows[r] == "║┌" + repeated("─", 76) + "┐║";
        } else if (r == 23) {
            intact = rows[r] == "║└" + repeated("─", 76) + "┘║";
        } else if (r == 24) {
            // The frame's bottom line, the cursor's line and column near its right end.
            static const std::regex bottom("╚(═)+ [0-9]+:[0-9]+ ══╝");
            intact = std::regex_match(rows[r], bottom);
        } else {
            intact = join(cells, 0, 2) == "║│" && join(cells, 78, 2) == "│║";
        }
        if (!intact) return false;
    }
    return true;
}

// The cells of count rows, width wide, from (top, left) of the screen.
std::vector<std::string> region(const std::string& screen, int top, int left, int width, std::size_t count) {
    const std::vector<std::string> rows = rowsOf(screen);
    std::vector<std::string> cut;
    for (std::size_t r = static_cast<std::size_t>(top); r < top + count && r < rows.size(); ++r) {
        cut.push_back(join(cellsOf(rows[r]), static_cast<std::size_t>(left), static_cast<std::size_t>(width)));
    }
    return cut;
}

// The editing box's inside as one string: its rows read left to right, top to bottom.
std::string boxText(const std::string& screen) {
    std::string text;
    for (const std::string& row : region(screen, kTextTop, 2, kTextCols, kTextRows)) text += row;
    return text;
}

std::string withoutTrailingBlanks(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::string readHostFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Rescue files for fileName in directory: the name with ".save" or ".save.N" behind it,
// matched without regard to case as the drive matches names.
std::vector<fs::path> rescueFiles(const fs::path& directory, std::string_view fileName) {
    auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const std::string stem = lower(std::string(fileName) + ".save");
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (lower(entry.path().filename().string()).starts_with(stem)) found.push_back(entry.path());
    }
    return found;
}

// krx started in C:\MAIL of a fresh drive C, with sound off and its own home directory.
class BadInput : public ::testing::Test {
protected:
    BadInput() : m_mail(m_root.makeDirectory("MAIL")), m_home(m_root.makeDirectory("home")) {}

    std::unique_ptr<TmuxSession> start(const std::vector<std::string>& arguments,
                                       TmuxSession::Size size = {}) {
        if (!fs::exists(m_mail / "krx.cfg")) m_root.writeFile("MAIL/krx.cfg", kSettings);
        std::vector<std::string> argv = {KRX_BINARY};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return std::make_unique<TmuxSession>(argv, m_mail, environment("C=" + m_root.path().string()), size);
    }

    TmuxSession::Environment environment(const std::string& drives) const {
        return {{"KRX_DRIVES", drives}, {"KRX_SOUND", "none"}, {"HOME", m_home.string()}, {"LC_ALL", m_locale}};
    }

    void showAndSaveBack(const std::string& message, std::string_view shownPart,
                         const std::function<void(const std::string& screen)>& expectShown);

    // What the terminal keeps that a stray byte could change: the pane's title (OSC 0
    // and 2) and tmux's paste buffers (OSC 52).
    static void expectTerminalUnchanged(const TmuxSession& krx) {
        EXPECT_EQ(krx.format("#{pane_title}"), krx.format("#{host}"));
        EXPECT_EQ(krx.buffers(), "");
    }

    test::TempDir m_root;
    fs::path m_mail;
    fs::path m_home;
    std::string m_locale = "C.UTF-8";
};

// A message of dangerous bytes is shown as glyphs inside an intact frame, leaves the
// terminal unchanged and comes back byte for byte, CR LF added, from Exit. A reply the
// terminal were tricked into sending would arrive as typing and change the file.
void BadInput::showAndSaveBack(const std::string& message, std::string_view shownPart,
                               const std::function<void(const std::string& screen)>& expectShown) {
    m_root.writeFile("MAIL/bad.msg", message);
    auto krx = start({"bad.msg"});
    // The whole first frame, down to the frame's bottom line, not one caught half drawn.
    ASSERT_TRUE(krx->waitForScreen([&](const std::string& shown) {
        return shown.find(shownPart) != std::string::npos && editorFrameIntact(shown);
    })) << krx->screen();

    const std::string screen = krx->screen();
    expectShown(screen);
    expectTerminalUnchanged(*krx);

    krx->sendKeys({"M-f", "x"});
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    EXPECT_EQ(m_root.readFile("MAIL/bad.msg"), message + "\r\n");
}

TEST_F(BadInput, AllByteValuesShowAsGlyphsAndSaveBackUnchanged) {
    std::string message;
    for (int b = 0; b < 256; ++b) message += static_cast<char>(b);
    showAndSaveBack(message, "♂♀♪♫", [](const std::string& screen) {
        // NUL and 255 are blanks; LF (10) breaks the line; every other byte is one glyph.
        // The long line wraps after its one blank (32), then at the width.
        const std::vector<std::string> expected = {
            " ☺☻♥♦♣♠•◘○",
            "♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼",
            "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijkl",
            "mnopqrstuvwxyz{|}~⌂ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕",
            "╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0",
        };
        std::vector<std::string> shown = region(screen, kTextTop, 2, kTextCols, expected.size());
        for (std::string& row : shown) row = withoutTrailingBlanks(row);
        EXPECT_EQ(shown, expected) << screen;
    });
}

// Without UTF-8 every cell is a printable ASCII stand-in: nothing else reaches the
// terminal, the frames are drawn with + - |, and the file still saves back unchanged.
TEST_F(BadInput, AllByteValuesShowAsAsciiStandInsInAPlainLocale) {
    m_locale = "C";
    std::string message;
    for (int b = 0; b < 256; ++b) message += static_cast<char>(b);
    m_root.writeFile("MAIL/bad.msg", message);
    auto krx = start({"bad.msg"});
    ASSERT_TRUE(krx->waitForText("0123456789:;<=>?")) << krx->screen();

    const std::string screen = krx->screen();
    const std::vector<std::string> rows = rowsOf(screen);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kScreenRows)) << screen;
    for (const std::string& row : rows) {
        EXPECT_EQ(row.size(), static_cast<std::size_t>(kScreenCols)) << row;
        for (unsigned char c : row) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << int(c) << " in " << row;
    }
    EXPECT_EQ(rows[1], "|  File  Help  Options" + std::string(57, ' ') + "|");
    EXPECT_EQ(rows[2], "|+" + std::string(76, '-') + "+|");
    EXPECT_EQ(rows[23], "|+" + std::string(76, '-') + "+|");
    EXPECT_EQ(rows[24], "+" + std::string(71, '-') + " 1:1 --+");
    // NUL and 255 are blanks; LF (10) breaks the line; every other byte is one stand-in
    // (the strings are split where two question marks would begin a trigraph). The long
    // line wraps after its one blank (32), then at the width.
    const std::vector<std::string> expected = {
        " oo*****oo",
        "o??**><|!?" "?-|^v><+-^v",
        "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijkl",
        "mnopqrstuvwxyz{|}~?CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--?" "?!<>###|+++++",
        "+|+++++++++-++++++++-+++++++++++++#####aBGpSsutFTOd8fen=+><()/=o..vn2#",
    };
    std::vector<std::string> shown = region(screen, kTextTop, 2, kTextCols, expected.size());
    for (std::string& row : shown) row = withoutTrailingBlanks(row);
    EXPECT_EQ(shown, expected) << screen;
    expectTerminalUnchanged(*krx);

    krx->sendKeys({"M-f", "x"});
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    EXPECT_EQ(m_root.readFile("MAIL/bad.msg"), message + "\r\n");
}

TEST_F(BadInput, EscapeSequencesShowAsGlyphsAndChangeNothing) {
    const std::string message =
        "A\x1b]0;pwned\a"               // OSC 0: icon name and title
        "B\x1b]2;pwned\x1b\\"           // OSC 2: title, ended by ST
        "C\x1b[2J"                      // erase the screen
        "D\x1bP$qm\x1b\\"               // DCS: a request the terminal answers
        "E\x1b]52;c;cHduZWQ=\a"         // OSC 52: set the clipboard
        "F\x1b[6n\x1b[c"                // cursor position and device attribute requests
        "G\x9b" "2J"                    // a lone 8-bit CSI
        "H\x9d" "0;x\x9c\x90q\x9c\x85"  // C1 OSC, ST, DCS, NEL
        "I";
    showAndSaveBack(message, "pwned", [](const std::string& screen) {
        EXPECT_EQ(withoutTrailingBlanks(boxText(screen)),
                  "A←]0;pwned•B←]2;pwned←\\C←[2JD←P$qm←\\E←]52;c;cHduZWQ=•F←[6n←[cG¢2JH¥0;x£É"
                  "q£àI")
            << screen;
    });
}

TEST_F(BadInput, ControlCharactersInFileNamesShowAsGlyphsInTheDialogLists) {
    for (const char* name : {"a\x1b]0;pwned\ab", "n\nl.txt", "\x9b" "2J.x", "b\a\x85"}) {
        m_root.writeFile("MAIL/" + std::string(name), "");
    }
    m_root.makeDirectory("MAIL/d\x1b[2Je");
    m_root.makeDirectory("MAIL/e\x1b]2;pw\x1b\\");
    auto krx = start({});
    ASSERT_TRUE(krx->waitForText("Korvane")) << krx->screen();
    krx->sendKeys({"M-f", "o"});
    ASSERT_TRUE(krx->waitForText("ACCEPT")) << krx->screen();

    const std::string screen = krx->screen();
    EXPECT_TRUE(editorFrameIntact(screen)) << screen;
    // Lists sorted by their bytes; ESC, BEL, LF, 0x85 and 0x9B one glyph each.
    const std::vector<std::string> dialog = {
        "╔[■]════════════════Open═══════════════════╗",
        "║                      ┌─────────────────┐ ║",
        "║ C:                ↓  │a←]0;pwned•b     │ ║",
        "║ ┌─────────────────┐  │b•à              │ ║",
        "║ │C:\\              │  │krx.cfg          │ ║",
        "║ │ MAIL            │  │n◙l.txt          │ ║",
        "║ │  d←[2Je         │  │¢2J.x            │ ║",
        "║ │  e←]2;pw←\\      │  │                 │ ║",
        "║ │                 │  └─────────────────┘ ║",
        "║ │                 │  ┌─────────────────┐ ║",
        "║ │                 │  │     ACCEPT      │ ║",
        "║ └─────────────────┘  └─────────────────┘ ║",
        "╚══════════════════════════════════════════╝",
    };
    EXPECT_EQ(region(screen, kTextTop, 15, 44, dialog.size()), dialog) << screen;
    expectTerminalUnchanged(*krx);
}

// The line that refuses a working directory outside the drives names it: its control
// characters are shown escaped, not sent.
TEST_F(BadInput, ControlCharactersInANameOnAnErrorLineAreEscaped) {
    const fs::path outside = m_root.makeDirectory("out\x1b]0;pwned\a\x9b" "2J");
    TmuxSession krx({KRX_BINARY}, outside, environment("C=" + m_mail.string()));

    EXPECT_EQ(krx.waitForExit(), 1) << krx.transcript();
    EXPECT_TRUE(krx.waitForTranscript("out\\x1b]0;pwned\\x07\\x9b2J lies outside every drive"))
        << krx.transcript();
    expectTerminalUnchanged(krx);
}

TEST_F(BadInput, PasteBeyondTheLimitIsRefusedWholeAndLosesNothing) {
    m_root.writeFile("MAIL/reply.msg", "Dear Ann,");
    auto krx = start({"reply.msg"});
    ASSERT_TRUE(krx->waitForText("Dear Ann,")) << krx->screen();

    std::string large;
    for (int line = 0; large.size() < 100 * 1024; ++line) large += "pasted line " + std::to_string(line) + "\n";
    krx->paste(large);
    // A key between the pastes: brackets back to back count as one paste.
    krx->type("X");
    ASSERT_TRUE(krx->waitForText("XDear Ann,")) << krx->screen();
    EXPECT_EQ(withoutTrailingBlanks(boxText(krx->screen())), "XDear Ann,");

    krx->paste("Short paste\n");
    ASSERT_TRUE(krx->waitForText("XShort paste")) << krx->screen();
    krx->sendKeys({"M-f", "x"});
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    EXPECT_EQ(m_root.readFile("MAIL/reply.msg"), "XShort paste\r\nDear Ann,\r\n");
}

// Hangup and Term with a free rescue name are cases of the editor's own end-to-end
// tests; here the first name is taken and must stay as it is.
TEST_F(BadInput, HangupRescuesTheTextUnderTheNextFreeName) {
    m_root.writeFile("MAIL/reply.msg", "Dear Ann,");
    m_root.writeFile("MAIL/reply.msg.save", "older rescue");
    auto krx = start({"reply.msg"});
    ASSERT_TRUE(krx->waitForText("Dear Ann,")) << krx->screen();
    krx->type("Sorry, ");
    ASSERT_TRUE(krx->waitForText("Sorry, Dear Ann,")) << krx->screen();

    ASSERT_TRUE(krx->signalProgram(SIGHUP));
    EXPECT_EQ(krx->waitForExit(), 128 + SIGHUP) << krx->screen();
    EXPECT_EQ(m_root.readFile("MAIL/reply.msg"), "Dear Ann,");
    EXPECT_EQ(m_root.readFile("MAIL/reply.msg.save"), "older rescue");
    EXPECT_EQ(m_root.readFile("MAIL/reply.msg.save.1"), "Sorry, Dear Ann,");
    EXPECT_EQ(rescueFiles(m_mail, "reply.msg").size(), 2u);
}

// A tmpfs of 64 KiB over a directory for as long as it lives; mounting needs privileges.
class SmallDisk {
public:
    explicit SmallDisk(fs::path directory) : m_directory(std::move(directory)) {
        m_mounted = ::mount("tmpfs", m_directory.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0;
        if (!m_mounted) m_error = std::strerror(errno);
    }
    ~SmallDisk() {
        if (m_mounted) ::umount2(m_directory.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    const std::string& error() const { return m_error; }

    // Takes every free block, so that the next write fails.
    void fill() const {
        std::ofstream out(m_directory / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        for (int i = 0; i < 64 && out; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }

private:
    fs::path m_directory;
    bool m_mounted = false;
    std::string m_error;
};

// Exit onto a full disk: the old file stays whole, the error report reaches the
// terminal with status 255 and names the rescue file, which holds the text. Without
// the right to mount, /dev/full stands in for the file once it is loaded.
TEST_F(BadInput, ExitOntoAFullDiskKeepsTheOldFileAndRescuesTheText) {
    SmallDisk disk(m_mail);
    // One page, all but full: the edited text needs a second one, and there is none.
    const std::string old = "Dear Ann,\r\nsee you.\r\n" + std::string(4070, 'z') + "\r\n";
    m_root.writeFile("MAIL/reply.msg", old);
    if (disk.mounted()) {
        m_root.writeFile("MAIL/krx.cfg", kSettings);
        disk.fill();
    }
    auto krx = start({"reply.msg"});
    ASSERT_TRUE(krx->waitForText("see you.")) << krx->screen();
    if (!disk.mounted()) {
        std::cout << "no tmpfs (" << disk.error() << "): writing to /dev/full instead\n";
        fs::remove(m_mail / "reply.msg");
        fs::create_symlink("/dev/full", m_mail / "reply.msg");
    }
    krx->type("P.S. ");
    ASSERT_TRUE(krx->waitForText("P.S. Dear Ann,")) << krx->screen();

    krx->sendKeys({"M-f", "x"});
    EXPECT_EQ(krx->waitForExit(), 255) << krx->screen();
    EXPECT_TRUE(krx->waitForTranscript("krx: run-time error 61: Disk full")) << krx->transcript();
    const std::string screen = krx->transcript();
    if (disk.mounted()) {
        EXPECT_EQ(m_root.readFile("MAIL/reply.msg"), old);
    }

    // The full disk has no room beside the file: the rescue goes home.
    const fs::path rescue = disk.mounted() ? m_home / "krx.save" : m_mail / "reply.msg.save";
    EXPECT_EQ(readHostFile(rescue), "P.S. " + old);
    EXPECT_EQ(rescueFiles(m_mail, "reply.msg").size(), disk.mounted() ? 0u : 1u);
    EXPECT_NE(screen.find(rescue.string()), std::string::npos) << screen;
}

TEST_F(BadInput, ResizeStormWhileTypingLosesNothing) {
    auto krx = start({"storm.msg"});
    ASSERT_TRUE(krx->waitForText("Korvane")) << krx->screen();

    const TmuxSession::Size sizes[] = {{1, 1}, {10, 5}, {132, 50}, {40, 12}, {2, 30}, {200, 3}, {80, 24}, {79, 26}};
    std::string typed;
    for (int i = 0; i < 48; ++i) {
        krx->resize(sizes[i % std::size(sizes)]);
        const std::string word = "w" + std::to_string(i) + " ";
        krx->type(word);
        typed += word;
    }
    krx->resize({80, 25});
    // The rows wrap between words, so the box shows the typed words in order.
    const bool settled = krx->waitForScreen([&typed](const std::string& screen) {
        return editorFrameIntact(screen) && wordsOf(boxText(screen)) == wordsOf(typed);
    });
    EXPECT_TRUE(settled) << krx->screen();

    krx->sendKeys({"M-f", "x"});
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    EXPECT_EQ(m_root.readFile("MAIL/storm.msg"), typed + "\r\n");
}

// The cells just left of the terminal's cursor hold text: the cursor is in view.
bool cursorFollows(const TmuxSession& krx, const std::string& text) {
    const std::vector<std::string> rows = rowsOf(krx.screen());
    const TmuxSession::Cursor cursor = krx.cursor();
    const auto row = static_cast<std::size_t>(cursor.row);
    const auto col = static_cast<std::size_t>(cursor.col);
    if (!cursor.visible || row >= rows.size() || col < text.size()) return false;
    return join(cellsOf(rows[row]), col - text.size(), text.size()) == text;
}

TEST_F(BadInput, TerminalOfTenByFiveStaysUsable) {
    m_root.writeFile("MAIL/tiny.msg", "");
    auto krx = start({"tiny.msg"}, {10, 5});
    ASSERT_TRUE(krx->waitForText("╔[■]")) << krx->screen();

    krx->type("hello world");
    EXPECT_TRUE(krx->waitForScreen([&](const std::string&) { return cursorFollows(*krx, "world"); }))
        << krx->screen();
    krx->sendKeys({"Enter"});
    krx->type("bye");
    EXPECT_TRUE(krx->waitForScreen([&](const std::string&) { return cursorFollows(*krx, "bye"); }))
        << krx->screen();

    krx->sendKeys({"M-f", "x"});
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    EXPECT_EQ(m_root.readFile("MAIL/tiny.msg"), "hello world\r\nbye\r\n");
}

}  // namespace
}  // namespace krx::e2e
