#include "services/terminal/ncurses_backend.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "services/terminal/cp437.h"
#include "services/terminal/input_decoder.h"
#include "services/terminal/signals.h"

namespace krx::term {
namespace {

constexpr int kInFd = STDIN_FILENO;
constexpr int kOutFd = STDOUT_FILENO;
// Read errors in a row that mean the terminal is gone for good.
constexpr int kMaxReadErrors = 32;
constexpr std::uint64_t kDefaultEscapeDelayMs = 25;

// metaSendsEscape saved and on, bracketed paste saved and on; reversed on the way out.
constexpr std::string_view kModesOn = "\x1b[?1036s\x1b[?1036h\x1b[?2004s\x1b[?2004h";
constexpr std::string_view kModesOff = "\x1b[?2004l\x1b[?2004r\x1b[?1036r";
// Press, release and drag reports in the SGR encoding.
constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

enum class ColorMode { None, Eight, Sixteen };

struct TerminfoKey {
    const char* name;
    KeyEvent key;
};

constexpr KeyEvent plain(Key key) { return KeyEvent{key, 0, {}}; }
constexpr KeyEvent shifted(Key key) { return KeyEvent{key, 0, {.shift = true}}; }

constexpr std::array<TerminfoKey, 34> kTerminfoKeys = {{
    {"kcuu1", plain(Key::Up)},        {"kcud1", plain(Key::Down)},      {"kcub1", plain(Key::Left)},
    {"kcuf1", plain(Key::Right)},     {"khome", plain(Key::Home)},      {"kend", plain(Key::End)},
    {"kich1", plain(Key::Insert)},    {"kdch1", plain(Key::Delete)},    {"kpp", plain(Key::PageUp)},
    {"knp", plain(Key::PageDown)},    {"kent", plain(Key::Enter)},      {"kcbt", shifted(Key::Tab)},
    {"kf1", plain(Key::F1)},          {"kf2", plain(Key::F2)},          {"kf3", plain(Key::F3)},
    {"kf4", plain(Key::F4)},          {"kf5", plain(Key::F5)},          {"kf6", plain(Key::F6)},
    {"kf7", plain(Key::F7)},          {"kf8", plain(Key::F8)},          {"kf9", plain(Key::F9)},
    {"kf10", plain(Key::F10)},        {"kf11", plain(Key::F11)},        {"kf12", plain(Key::F12)},
    {"kLFT", shifted(Key::Left)},     {"kRIT", shifted(Key::Right)},    {"kri", shifted(Key::Up)},
    {"kind", shifted(Key::Down)},     {"kDC", shifted(Key::Delete)},    {"kIC", shifted(Key::Insert)},
    {"kHOM", shifted(Key::Home)},     {"kEND", shifted(Key::End)},      {"kPRV", shifted(Key::PageUp)},
    {"kNXT", shifted(Key::PageDown)},
}};

// Extended names carry the xterm modifier number: kDC5 is Ctrl+Del, kLFT3 Alt+Left.
struct ExtendedKey {
    const char* stem;
    Key key;
};

constexpr std::array<ExtendedKey, 10> kExtendedKeys = {{
    {"kUP", Key::Up},     {"kDN", Key::Down},   {"kLFT", Key::Left},  {"kRIT", Key::Right},
    {"kHOM", Key::Home},  {"kEND", Key::End},   {"kDC", Key::Delete}, {"kIC", Key::Insert},
    {"kPRV", Key::PageUp}, {"kNXT", Key::PageDown},
}};

std::optional<std::string> terminfoString(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return std::nullopt;
    return std::string(value);
}

// A capability without its padding marks ("$<5>"), which only tputs understands.
std::string withoutPadding(std::string text) {
    std::size_t start;
    while ((start = text.find("$<")) != std::string::npos) {
        std::size_t end = text.find('>', start);
        if (end == std::string::npos) break;
        text.erase(start, end - start + 1);
    }
    return text;
}

std::string capability(const char* name) { return withoutPadding(terminfoString(name).value_or("")); }

// DOS colours are BGR in their low bits, ANSI colours RGB.
short ansiColor(int dos) {
    return static_cast<short>((dos & 8) | (dos & 2) | ((dos & 1) << 2) | ((dos & 4) >> 2));
}

// Mode switches go out at once, past ncurses, which knows nothing of them.
void sendModes(const std::string& sequence) {
    std::fputs(sequence.c_str(), stdout);
    std::fflush(stdout);
}

std::uint64_t nowMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::uint64_t escapeDelay() {
    const char* text = std::getenv("ESCDELAY");
    if (text == nullptr || *text == '\0') return kDefaultEscapeDelayMs;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 0 || value > 10000) return kDefaultEscapeDelayMs;
    return static_cast<std::uint64_t>(value);
}

// The first visible buffer line or column: unchanged while the cursor is in view,
// else moved just far enough to bring it in.
int follow(int origin, int cursor, int view, int size) {
    if (view >= size) return 0;
    cursor = std::clamp(cursor, 0, size - 1);
    if (cursor < origin) origin = cursor;
    if (cursor >= origin + view) origin = cursor - view + 1;
    return std::clamp(origin, 0, size - view);
}

}  // namespace

class NcursesBackend::Impl {
public:
    explicit Impl(Options options);
    ~Impl() { release(); }

    void present(const ScreenBuffer& screen);
    InputEvent next();
    void release();

private:
    void setUpColors();
    void addTerminfoKeys();
    std::string restoreSequence() const;
    void draw(int row, int col, const Cell& cell);
    void placeCursor(const ScreenBuffer& screen);
    void redraw();
    std::optional<ResizeEvent> handleWakeups();
    bool readSize();
    void waitForInput();
    void readInput();
    void endOfInput();

    Options m_options;
    InputDecoder m_decoder;
    termios m_saved{};
    SCREEN* m_screen = nullptr;
    std::optional<TerminalSignals> m_signals;
    std::string m_modesOn;
    bool m_utf8 = false;
    ColorMode m_colors = ColorMode::None;

    ScreenBuffer m_shown;
    bool m_haveShown = false;
    bool m_fullRedraw = true;
    int m_termRows = 0;
    int m_termCols = 0;
    int m_originRow = 0;
    int m_originCol = 0;
    int m_cursorShape = -1;

    int m_readErrors = 0;
    bool m_ended = false;
    bool m_released = false;
};

NcursesBackend::Impl::Impl(Options options)
    : m_options(options),
      m_decoder(InputDecoder::Options{.eightBitMeta = options.eightBitMeta, .escapeDelayMs = escapeDelay()}) {
    if (!::isatty(kInFd) || !::isatty(kOutFd)) throw std::runtime_error("standard input and output must be a terminal");
    if (::tcgetattr(kInFd, &m_saved) != 0) {
        throw std::runtime_error(std::string("cannot read the terminal settings: ") + std::strerror(errno));
    }
    // Only the character type: number formats elsewhere in the program stay "C".
    std::setlocale(LC_CTYPE, "");
    m_utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    // Ours before ncurses starts, so that it installs no handlers of its own.
    m_signals.emplace(kOutFd, kInFd, m_saved, std::string_view());

    use_extended_names(TRUE);
    m_screen = newterm(nullptr, stdout, stdin);
    if (m_screen == nullptr) throw std::runtime_error("cannot use this terminal (is TERM set?)");
    try {
        raw();
        noecho();
        nonl();
        meta(stdscr, TRUE);
        intrflush(stdscr, FALSE);
        leaveok(stdscr, FALSE);
        scrollok(stdscr, FALSE);
        setUpColors();
        addTerminfoKeys();
        m_modesOn = std::string(kModesOn) + (options.mouse ? std::string(kMouseOn) : std::string());
        m_signals->setRestore(restoreSequence());
    } catch (...) {
        endwin();
        delscreen(m_screen);
        ::tcsetattr(kInFd, TCSADRAIN, &m_saved);
        throw;
    }
    m_termRows = LINES;
    m_termCols = COLS;
    readSize();
    sendModes(m_modesOn);
    erase();
    refresh();
}

void NcursesBackend::Impl::setUpColors() {
    if (!has_colors() || start_color() == ERR) return;
    if (COLORS >= 16 && COLOR_PAIRS >= 1 + 16 * 16) {
        m_colors = ColorMode::Sixteen;
        for (int bg = 0; bg < 16; ++bg) {
            for (int fg = 0; fg < 16; ++fg) init_pair(static_cast<short>(1 + bg * 16 + fg), ansiColor(fg), ansiColor(bg));
        }
        return;
    }
    if (COLORS >= 8 && COLOR_PAIRS >= 64) {
        // Sixty-four pairs, pair 0 fixed: light grey on black takes pair 0, the
        // terminal's own default colours.
        m_colors = ColorMode::Eight;
        for (int bg = 0; bg < 8; ++bg) {
            for (int fg = 0; fg < 8; ++fg) {
                int pair = bg * 8 + (fg ^ 7);
                if (pair != 0) init_pair(static_cast<short>(pair), ansiColor(fg), ansiColor(bg));
            }
        }
    }
}

void NcursesBackend::Impl::addTerminfoKeys() {
    for (const TerminfoKey& entry : kTerminfoKeys) {
        if (std::optional<std::string> sequence = terminfoString(entry.name)) m_decoder.addKey(*sequence, entry.key);
    }
    for (const ExtendedKey& entry : kExtendedKeys) {
        for (int modifier = 3; modifier <= 7; ++modifier) {
            std::string name = std::string(entry.stem) + std::to_string(modifier);
            std::optional<std::string> sequence = terminfoString(name.c_str());
            if (!sequence) continue;
            int bits = modifier - 1;
            m_decoder.addKey(*sequence, KeyEvent{entry.key, 0, {(bits & 1) != 0, (bits & 4) != 0, (bits & 2) != 0}});
        }
    }
}

// What a signal handler writes to hand the terminal back: our modes off in reverse,
// colours and attributes reset, the main screen back, the cursor normal.
std::string NcursesBackend::Impl::restoreSequence() const {
    std::string restore = m_options.mouse ? std::string(kMouseOff) : std::string();
    restore += kModesOff;
    restore += capability("op");
    restore += capability("sgr0");
    restore += capability("rmcup");
    restore += capability("cnorm");
    return restore;
}

void NcursesBackend::Impl::present(const ScreenBuffer& screen) {
    if (m_released) return;
    int viewRows = std::min(m_termRows, screen.rows());
    int viewCols = std::min(m_termCols, screen.cols());
    int originRow = follow(m_originRow, screen.cursorRow(), viewRows, screen.rows());
    int originCol = follow(m_originCol, screen.cursorCol(), viewCols, screen.cols());
    bool full = m_fullRedraw || !m_haveShown || screen.rows() != m_shown.rows() || screen.cols() != m_shown.cols() ||
                originRow != m_originRow || originCol != m_originCol;
    m_originRow = originRow;
    m_originCol = originCol;
    m_decoder.setScreenOrigin(originRow, originCol);

    if (full) erase();
    for (int r = 0; r < viewRows; ++r) {
        for (int c = 0; c < viewCols; ++c) {
            const Cell& cell = screen.at(r + originRow, c + originCol);
            if (full || cell != m_shown.at(r + originRow, c + originCol)) draw(r, c, cell);
        }
    }
    m_shown = screen;
    m_haveShown = true;
    m_fullRedraw = false;
    placeCursor(screen);
    refresh();
}

void NcursesBackend::Impl::draw(int row, int col, const Cell& cell) {
    int fg = cell.fg & 15;
    int bg = cell.bg & 15;
    attr_t attrs = A_NORMAL;
    short pair = 0;
    switch (m_colors) {
    case ColorMode::Sixteen: pair = static_cast<short>(1 + bg * 16 + fg); break;
    case ColorMode::Eight:
        // Bright foregrounds as bold; bright backgrounds lose their brightness.
        pair = static_cast<short>((bg & 7) * 8 + ((fg & 7) ^ 7));
        if ((fg & 8) != 0) attrs |= A_BOLD;
        break;
    case ColorMode::None:
        if (bg != 0) attrs |= A_REVERSE;
        if ((fg & 8) != 0) attrs |= A_BOLD;
        break;
    }
    std::array<wchar_t, 2> text{};
    text[0] = m_utf8 ? static_cast<wchar_t>(cp437ToUnicode(cell.glyph)) : static_cast<wchar_t>(cp437ToAscii(cell.glyph));
    cchar_t cc;
    setcchar(&cc, text.data(), attrs, pair, nullptr);
    mvadd_wchnstr(row, col, &cc, 1);
}

void NcursesBackend::Impl::placeCursor(const ScreenBuffer& screen) {
    int row = screen.cursorRow() - m_originRow;
    int col = screen.cursorCol() - m_originCol;
    bool inView = row >= 0 && row < std::min(m_termRows, screen.rows()) && col >= 0 &&
                  col < std::min(m_termCols, screen.cols());
    int shape = screen.cursorVisible() && inView ? 2 : 0;
    if (shape != 0) move(row, col);
    if (shape == m_cursorShape) return;
    // 2 is the very visible (blinking) cursor; terminals without one get the normal one.
    // Some only change the cursor's look for it (tmux and screen: cvvis is "\E[34l"), so
    // a hidden cursor is first made visible.
    if (shape == 2) curs_set(1);
    if (curs_set(shape) == ERR && shape == 2) curs_set(1);
    m_cursorShape = shape;
}

void NcursesBackend::Impl::redraw() {
    m_fullRedraw = true;
    clearok(curscr, TRUE);
    if (m_haveShown) {
        present(ScreenBuffer(m_shown));
    } else {
        erase();
        refresh();
    }
}

bool NcursesBackend::Impl::readSize() {
    winsize size{};
    if (::ioctl(kOutFd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return false;
    if (size.ws_row == m_termRows && size.ws_col == m_termCols) return false;
    m_termRows = size.ws_row;
    m_termCols = size.ws_col;
    resizeterm(m_termRows, m_termCols);
    return true;
}

std::optional<ResizeEvent> NcursesBackend::Impl::handleWakeups() {
    Wakeups wakeups = m_signals->takeWakeups();
    if (!wakeups.resized && !wakeups.continued) return std::nullopt;
    if (wakeups.continued) {
        // Back from a stop: the handler restored the terminal, so take it over again
        // and paint everything; endwin() first brings ncurses' idea of it in line.
        endwin();
        sendModes(m_modesOn);
        m_cursorShape = -1;
    }
    bool resized = readSize();
    if (resized || wakeups.continued) redraw();
    if (!resized) return std::nullopt;
    return ResizeEvent{m_termRows, m_termCols};
}

InputEvent NcursesBackend::Impl::next() {
    for (;;) {
        if (std::optional<InputEvent> event = m_decoder.take()) return *event;
        if (m_ended || m_released) return EndOfInput{};
        if (std::optional<ResizeEvent> resize = handleWakeups()) return *resize;
        waitForInput();
    }
}

void NcursesBackend::Impl::waitForInput() {
    int timeout = -1;
    if (std::optional<std::uint64_t> deadline = m_decoder.deadline()) {
        std::uint64_t now = nowMs();
        timeout = *deadline <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(*deadline - now, INT_MAX));
    }
    std::array<pollfd, 2> fds = {{{kInFd, POLLIN, 0}, {m_signals->wakeFd(), POLLIN, 0}}};
    int ready = ::poll(fds.data(), fds.size(), timeout);
    if (ready < 0) {
        if (errno != EINTR && errno != EAGAIN && ++m_readErrors >= kMaxReadErrors) endOfInput();
        return;
    }
    if (ready == 0) {
        m_decoder.timeout(nowMs());
        return;
    }
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) readInput();
}

void NcursesBackend::Impl::readInput() {
    std::array<char, 4096> buffer{};
    ssize_t n = ::read(kInFd, buffer.data(), buffer.size());
    if (n > 0) {
        m_readErrors = 0;
        m_decoder.feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)), nowMs());
        return;
    }
    if (n == 0) {
        endOfInput();
        return;
    }
    if (errno == EINTR || errno == EAGAIN) return;
    if (++m_readErrors >= kMaxReadErrors) endOfInput();
}

void NcursesBackend::Impl::endOfInput() {
    // What was typed before the end still counts: a lone Esc, a paste without its end.
    m_decoder.timeout(UINT64_MAX);
    m_ended = true;
}

void NcursesBackend::Impl::release() {
    if (m_released) return;
    m_released = true;
    std::string off = m_options.mouse ? std::string(kMouseOff) : std::string();
    off += kModesOff;
    sendModes(off);
    endwin();
    delscreen(m_screen);
    m_screen = nullptr;
    ::tcsetattr(kInFd, TCSADRAIN, &m_saved);
    m_signals->stopRestoring();
}

NcursesBackend::NcursesBackend() : NcursesBackend(Options{}) {}

NcursesBackend::NcursesBackend(Options options) : m_impl(std::make_unique<Impl>(options)) {}

NcursesBackend::~NcursesBackend() = default;

void NcursesBackend::present(const ScreenBuffer& screen) { m_impl->present(screen); }

InputEvent NcursesBackend::next() { return m_impl->next(); }

void NcursesBackend::release() { m_impl->release(); }

}  // namespace krx::term
