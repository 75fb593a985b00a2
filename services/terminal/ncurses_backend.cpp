#include "services/terminal/ncurses_backend.h"

#include <curses.h>
#include <term.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "services/text/cp437.h"
#include "services/text/locale_charset.h"
#include "services/text/utf8.h"
#include "services/text/write_all.h"
#include "services/terminal/clipboard_sequence.h"
#include "services/terminal/color_map.h"
#include "services/terminal/frame_writer.h"
#include "services/terminal/input_decoder.h"
#include "services/terminal/linux_console.h"
#include "services/terminal/signals.h"
#include "services/terminal/terminal_modes.h"
#include "services/terminal/terminfo_params.h"
#include "services/terminal/terminfo_keys.h"

namespace krx::term {
namespace {

constexpr int kInFd = STDIN_FILENO;
constexpr int kOutFd = STDOUT_FILENO;
// Read errors in a row that mean the terminal is gone for good.
constexpr int kMaxReadErrors = 32;
constexpr std::uint64_t kDefaultEscapeDelayMs = 25;

// metaSendsEscape and bracketed paste, each saved and on; reversed on the way out.
constexpr std::string_view kMetaOn = "\x1b[?1036s\x1b[?1036h";
constexpr std::string_view kMetaOff = "\x1b[?1036r";
constexpr std::string_view kPasteOn = "\x1b[?2004s\x1b[?2004h";
constexpr std::string_view kPasteOff = "\x1b[?2004l\x1b[?2004r";
// Press, release and drag reports in the SGR encoding.
constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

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

void writeAll(std::string_view bytes) { text::writeAll(kOutFd, bytes, text::WhenFull::Wait); }

// A parametrised capability filled in; empty when the terminal lacks it.
std::string expand(const std::string& format, int a) {
    if (format.empty()) return {};
    const char* text = tiparm(format.c_str(), a);
    return text != nullptr ? text : std::string();
}

std::string expand(const std::string& format, int a, int b) {
    if (format.empty()) return {};
    const char* text = tiparm(format.c_str(), a, b);
    return text != nullptr ? text : std::string();
}

// A parametrised capability filled in for the moves and counts of each frame: directly
// when it has the plain form, else by the library, whose expansions are then kept, since
// the same cursor addresses and regions come up frame after frame.
class Expansions {
public:
    explicit Expansions(std::string format) : m_plain(PlainParams::parse(format)), m_format(std::move(format)) {}

    std::string operator()(int a, int b = 0) {
        std::string out;
        if (m_format.empty()) return out;
        if (m_plain) {
            m_plain->append(out, a, b);
            return out;
        }
        auto [entry, added] = m_known.try_emplace((static_cast<std::int64_t>(a) << 32) | static_cast<std::uint32_t>(b));
        if (added) entry->second = expand(m_format, a, b);
        return entry->second;
    }

private:
    std::optional<PlainParams> m_plain;
    std::string m_format;
    std::unordered_map<std::int64_t, std::string> m_known;
};

// The terminal's description as far as drawing goes.
class Terminfo {
public:
    Terminfo() {
        m_pen.resetPen = capability("sgr0") + capability("op");
        m_pen.bold = capability("bold");
        m_pen.reverse = capability("rev");
        const bool setsColors = (!m_setaf.empty() && !m_setab.empty()) || (!m_setf.empty() && !m_setb.empty());
        m_mode = colorModeFor(number("colors"), number("pairs"), setsColors);
        if (m_mode == ColorMode::None) return;
        // Filled in once: each pen change would otherwise expand the capability again.
        for (int color = 0; color < 16; ++color) {
            m_pen.foreground[static_cast<std::size_t>(color)] = colorString(m_setaf, m_setf, color);
            m_pen.background[static_cast<std::size_t>(color)] = colorString(m_setab, m_setb, color);
        }
    }

    std::string setPen(std::optional<Pen> from, Pen to) const { return penChange(m_pen, m_mode, from, to); }

    TerminalControls controls(bool utf8Glyphs, const std::optional<text::ByteCharset>& bytes) const {
        TerminalControls c;
        c.moveTo = [cup = Expansions(capability("cup"))](int row, int col) mutable { return cup(row, col); };
        if (std::string hpa = capability("hpa"); !hpa.empty()) {
            c.moveToColumn = [hpa = Expansions(hpa)](int col) mutable { return hpa(col); };
        }
        if (std::string vpa = capability("vpa"); !vpa.empty()) {
            c.moveToRow = [vpa = Expansions(vpa)](int row) mutable { return vpa(row); };
        }
        c.right = capability("cuf1");
        c.left = capability("cub1");
        c.up = capability("cuu1");
        c.down = capability("cud1");
        c.home = capability("cr");
        if (std::string cuf = capability("cuf"); !cuf.empty()) {
            c.rightBy = [cuf = Expansions(cuf)](int count) mutable { return cuf(count); };
        }
        if (std::string cub = capability("cub"); !cub.empty()) {
            c.leftBy = [cub = Expansions(cub)](int count) mutable { return cub(count); };
        }
        // Only DEC's save and restore are known to keep the pen with the place.
        if (capability("sc") == "\x1b" "7" && capability("rc") == "\x1b" "8") {
            c.saveCursor = capability("sc");
            c.restoreCursor = capability("rc");
        }
        c.resetPen = m_pen.resetPen;
        // Kept, as the same few changes of colour come up frame after frame.
        c.setPen = [terminfo = *this, known = std::unordered_map<int, std::string>()](std::optional<Pen> from,
                                                                                   Pen to) mutable {
            const auto code = [](Pen pen) { return pen.fg << 8 | pen.bg; };
            const int key = (from ? code(*from) + 1 : 0) << 16 | code(to);
            auto [entry, added] = known.try_emplace(key);
            if (added) entry->second = terminfo.setPen(from, to);
            return entry->second;
        };
        c.clearScreen = capability("clear");
        if (std::string csr = capability("csr"); !csr.empty()) {
            c.scrollRegion = [csr = Expansions(csr)](int top, int bottom) mutable { return csr(top, bottom); };
        }
        c.insertCells = cellMove("ich", "ich1");
        c.deleteCells = cellMove("dch", "dch1");
        c.scrollUp = capability("ind");
        c.scrollDown = capability("ri");
        // Erased cells take the background colour; attributes standing in for colours
        // are not erased with.
        c.blankInPen = tigetflag("bce") > 0 && m_mode != ColorMode::None;
        if (std::string ech = capability("ech"); !ech.empty()) {
            c.eraseCells = [ech = Expansions(ech)](int count) mutable { return ech(count); };
        }
        c.lateWrap = tigetflag("am") > 0 && tigetflag("xenl") > 0;
        if (tigetflag("am") > 0) {
            c.cornerBefore = capability("rmam");
            c.cornerAfter = capability("smam");
            if (c.cornerBefore.empty() || c.cornerAfter.empty()) {
                c.cornerBefore.clear();
                c.cornerAfter.clear();
                c.skipCorner = tigetflag("xenl") <= 0;
            }
        }
        c.hideCursor = capability("civis");
        c.showCursor = capability("cnorm");
        c.veryVisibleCursor = capability("cvvis");
        c.utf8 = utf8Glyphs;
        if (!utf8Glyphs) c.bytes = bytes;
        return c;
    }

    // The screen taken over: the alternate screen, no scroll region or insert mode left
    // by another program, the meta key on.
    static std::string enter(int rows) {
        return capability("smcup") + wholeRegion(rows) + capability("rmir") + capability("smm");
    }

    // The screen handed back: the scroll region the whole screen, the cursor on its last
    // row and normal.
    std::string leave(int rows) const {
        return wholeRegion(rows) + m_pen.resetPen + expand(capability("cup"), rows - 1, 0) + capability("cnorm") +
               capability("rmcup");
    }

    static std::string wholeRegion(int rows) { return expand(capability("csr"), 0, rows - 1); }

    const std::string& resetPen() const { return m_pen.resetPen; }

private:
    static int number(const char* name) { return std::max(tigetnum(name), 0); }
    // Cells inserted or deleted count at a time, or one at a time as often, whichever
    // is shorter; none when the terminal has neither.
    static std::function<std::string(int)> cellMove(const char* many, const char* one) {
        std::string format = capability(many);
        std::string single = capability(one);
        if (format.empty() && single.empty()) return {};
        return [format = Expansions(format), single](int count) mutable {
            std::string ones;
            for (int i = 0; i < count && !single.empty(); ++i) ones += single;
            const std::string& counted = format(count);
            return ones.empty() || (!counted.empty() && counted.size() < ones.size()) ? counted : ones;
        };
    }
    // setaf takes ANSI numbers; the older setf takes the DOS order.
    static std::string colorString(const std::string& ansi, const std::string& dos, int color) {
        return ansi.empty() ? expand(dos, color) : expand(ansi, ansiColor(color));
    }

    std::string m_setaf = capability("setaf");
    std::string m_setab = capability("setab");
    std::string m_setf = capability("setf");
    std::string m_setb = capability("setb");
    PenStrings m_pen;
    ColorMode m_mode = ColorMode::None;
};

bool described(const char* name) { return terminfoString(name).has_value(); }

std::string_view termName() {
    const char* name = std::getenv("TERM");
    return name != nullptr ? name : "";
}

// The terminal's name and description decide which modes it is sent.
TerminalModes terminalModes() {
    return modesFor(TerminalFacts{.name = termName(),
                                  .describesPaste = described("BE"),
                                  .describesMouse = described("XM"),
                                  .describesClipboard = described("Ms")});
}

std::string modesOn(const TerminalModes& modes) {
    std::string on;
    if (modes.metaSendsEscape) on += kMetaOn;
    if (modes.bracketedPaste) on += kPasteOn;
    if (modes.mouse) on += kMouseOn;
    return on;
}

// The modes off in the reverse order.
std::string modesOff(const TerminalModes& modes) {
    std::string off;
    if (modes.mouse) off += kMouseOff;
    if (modes.bracketedPaste) off += kPasteOff;
    if (modes.metaSendsEscape) off += kMetaOff;
    return off;
}

std::uint64_t nowMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// KRX_CLIPBOARD: unset or "auto", the terminal's clipboard where it takes OSC 52; "off", never.
// Any case, as the other settings of the environment.
bool clipboardWanted() {
    const char* text = std::getenv("KRX_CLIPBOARD");
    std::string value = text != nullptr ? text : "";
    for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (value.empty() || value == "auto") return true;
    if (value == "off") return false;
    throw std::runtime_error("KRX_CLIPBOARD must be auto or off, not " + std::string(text));
}

std::uint64_t escapeDelay() {
    const char* text = std::getenv("ESCDELAY");
    if (text == nullptr || *text == '\0') return kDefaultEscapeDelayMs;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 0 || value > 10000) return kDefaultEscapeDelayMs;
    return static_cast<std::uint64_t>(value);
}

// The locale's set of one byte a character, when the terminal is taken to use it.
std::optional<text::ByteCharset> localeSet(const NcursesBackend::Options& options) {
    return options.localeBytes ? text::ByteCharset::named(text::localeCharset()) : std::nullopt;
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
    ~Impl();

    TerminalSize size() const { return {m_termRows, m_termCols}; }
    void present(const ScreenBuffer& screen);
    InputEvent next();
    bool inputPending();
    void setClipboard(std::string_view block);
    void release();
    void screenCommand(ScreenCommand command);

private:
    void takeControllingTerminal();
    void addTerminfoKeys();
    std::string restoreSequence() const;
    void enterTerminal();
    std::optional<ResizeEvent> handleWakeups();
    bool wakeupWaiting();
    void sendClipboard();
    bool readSize();
    void waitForInput();
    void readInput();
    void endOfInput();

    TerminalModes m_modes;
    InputDecoder m_decoder;
    std::unique_ptr<ShiftStateQuery> m_console;  // on the Linux console only
    termios m_saved{};
    std::optional<TerminalSignals> m_signals;
    std::optional<Terminfo> m_terminfo;
    std::optional<FrameWriter> m_writer;

    int m_termRows = 0;
    int m_termCols = 0;
    int m_originRow = 0;
    int m_originCol = 0;
    std::string m_output;
    // The last block cut or copied and not yet sent: it goes out once a frame is drawn
    // and no input waits, or on leaving, so a run of cuts sends one sequence.
    std::optional<std::string> m_clipboard;

    int m_readErrors = 0;
    bool m_wakePending = false;  // the last wait found the signals' pipe readable
    bool m_ended = false;
    bool m_released = false;
};

NcursesBackend::Impl::Impl(Options options)
    : m_decoder(InputDecoder::Options{.eightBitMeta = options.eightBitMeta,
                                      .escapeDelayMs = escapeDelay(),
                                      .byteCharset = localeSet(options)}) {
    const bool clipboard = clipboardWanted();
    if (options.controllingTerminal) takeControllingTerminal();
    if (!::isatty(kInFd) || !::isatty(kOutFd)) throw std::runtime_error("standard input and output must be a terminal");
    if (::tcgetattr(kInFd, &m_saved) != 0) {
        throw std::runtime_error(std::string("cannot read the terminal settings: ") + std::strerror(errno));
    }
    const bool utf8Glyphs = options.namedUtf8 ? text::localeNamesUtf8() : text::localeIsUtf8();
    m_signals.emplace(kOutFd, kInFd, m_saved, std::string_view());

    use_extended_names(TRUE);
    int status = 0;
    if (setupterm(nullptr, kOutFd, &status) != OK) {
        const std::string_view name = termName();
        throw std::runtime_error(name.empty() ? std::string("cannot use this terminal: TERM is not set")
                                              : "cannot use this terminal: TERM=" + std::string(name) +
                                                    " has no terminfo description");
    }
    if (capability("cup").empty()) {
        del_curterm(cur_term);
        throw std::runtime_error("cannot use this terminal: TERM=" + std::string(termName()) +
                                 " cannot place the cursor; krx needs a full-screen terminal such as xterm or linux");
    }
    m_console = linuxConsoleShift(kInFd, termName());
    m_modes = terminalModes();
    m_modes.mouse = m_modes.mouse && options.mouse;
    m_modes.clipboard = m_modes.clipboard && clipboard;
    m_terminfo.emplace();
    m_writer.emplace(m_terminfo->controls(utf8Glyphs, localeSet(options)));
    addTerminfoKeys();

    m_termRows = tigetnum("lines") > 0 ? tigetnum("lines") : ScreenBuffer::kRows;
    m_termCols = tigetnum("cols") > 0 ? tigetnum("cols") : ScreenBuffer::kCols;
    readSize();
    m_signals->setRestore(restoreSequence());
    enterTerminal();
}

// Standard input or output redirected (`git commit | cat`, xargs): the controlling
// terminal takes their places, so that the keys and the screen are the user's. Without
// one they stay as they are, and the start fails below.
void NcursesBackend::Impl::takeControllingTerminal() {
    if (::isatty(kInFd) && ::isatty(kOutFd)) return;
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) throw std::runtime_error("no terminal: standard input and output are not one, and there is no controlling terminal");
    if (!::isatty(kInFd)) ::dup2(tty, kInFd);
    if (!::isatty(kOutFd)) ::dup2(tty, kOutFd);
    ::close(tty);
}

NcursesBackend::Impl::~Impl() {
    release();
    del_curterm(cur_term);
}

// Raw input (no echo, no signals from keys, CR as it comes), the modes on, the screen
// taken over; the next frame draws everything.
void NcursesBackend::Impl::enterTerminal() {
    termios raw = m_saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR);
    raw.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(kInFd, TCSADRAIN, &raw);
    writeAll(modesOn(m_modes) + m_terminfo->enter(m_termRows));
    m_writer->reset(m_termRows, m_termCols);
}

void NcursesBackend::Impl::addTerminfoKeys() {
    const auto lookup = [](const std::string& name) { return terminfoString(name.c_str()); };
    for (const TerminfoKey& entry : terminfoKeys(lookup)) m_decoder.addKey(entry.sequence, entry.key);
}

// What a signal handler writes to hand the terminal back: our modes off in reverse,
// colours and attributes reset, the main screen back, the cursor normal.
std::string NcursesBackend::Impl::restoreSequence() const {
    std::string restore = modesOff(m_modes);
    restore += Terminfo::wholeRegion(m_termRows);
    restore += capability("op");
    restore += capability("sgr0");
    restore += capability("rmcup");
    restore += capability("cnorm");
    return restore;
}

void NcursesBackend::Impl::present(const ScreenBuffer& screen) {
    if (m_released) return;
    m_originRow = follow(m_originRow, screen.cursorRow(), std::min(m_termRows, screen.rows()), screen.rows());
    m_originCol = follow(m_originCol, screen.cursorCol(), std::min(m_termCols, screen.cols()), screen.cols());
    m_decoder.setScreenOrigin(m_originRow, m_originCol);
    m_decoder.setScreenSize(screen.rows(), screen.cols());
    m_output.clear();
    m_writer->frame(screen, m_originRow, m_originCol, m_output);
    writeAll(m_output);
    if (m_clipboard && !inputPending()) sendClipboard();
}

void NcursesBackend::Impl::sendClipboard() {
    if (std::optional<std::string> sequence = clipboardSequence(*m_clipboard)) writeAll(*sequence);
    m_clipboard.reset();
}

bool NcursesBackend::Impl::readSize() {
    winsize size{};
    if (::ioctl(kOutFd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return false;
    if (size.ws_row == m_termRows && size.ws_col == m_termCols) return false;
    m_termRows = size.ws_row;
    m_termCols = size.ws_col;
    return true;
}

// A resize or a return from a stop comes to the toolkit as a ResizeEvent, and its next
// frame draws the whole screen: a burst of resizes read at once costs one frame.
std::optional<ResizeEvent> NcursesBackend::Impl::handleWakeups() {
    if (!m_wakePending) return std::nullopt;
    m_wakePending = false;
    Wakeups wakeups = m_signals->takeWakeups();
    if (!wakeups.resized && !wakeups.continued) return std::nullopt;
    // Back from a stop: the handler restored the terminal, so take it over again.
    if (wakeups.continued) enterTerminal();
    const bool resized = readSize();
    // The restore bytes reset the scroll region, which spans the screen's rows.
    if (resized) m_signals->setRestore(restoreSequence());
    if (resized || wakeups.continued) m_writer->reset(m_termRows, m_termCols);
    return ResizeEvent{m_termRows, m_termCols};
}

// Whether the signals' pipe has a wakeup to report, found without waiting.
bool NcursesBackend::Impl::wakeupWaiting() {
    if (m_wakePending) return true;
    pollfd fd = {m_signals->wakeFd(), POLLIN, 0};
    m_wakePending = ::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN) != 0;
    return m_wakePending;
}

InputEvent NcursesBackend::Impl::next() {
    for (;;) {
        if (std::optional<InputEvent> event = m_decoder.take()) {
            KeyEvent* key = std::get_if<KeyEvent>(&*event);
            if (key != nullptr && m_console) *key = consoleKey(*key, *m_console);
            return *event;
        }
        if (m_ended || m_released) return EndOfInput{};
        if (std::optional<ResizeEvent> resize = handleWakeups()) return *resize;
        waitForInput();
    }
}

// Reads what the terminal has already sent, without waiting, and reports whether it
// made a whole event; a resize waiting in the signals' pipe is one too.
bool NcursesBackend::Impl::inputPending() {
    if (m_decoder.hasEvents()) return true;
    if (m_ended || m_released) return false;
    pollfd fd = {kInFd, POLLIN, 0};
    if (::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) readInput();
    return m_decoder.hasEvents() || wakeupWaiting();
}

void NcursesBackend::Impl::waitForInput() {
    int timeout = -1;
    if (std::optional<std::uint64_t> deadline = m_decoder.deadline()) {
        std::uint64_t now = nowMs();
        timeout = *deadline <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(*deadline - now, INT_MAX));
    }
    std::array<pollfd, 2> fds = {{{kInFd, POLLIN, 0}, {m_signals->wakeFd(), POLLIN, 0}}};
    int ready = pollLettingEndingSignalsThrough(fds.data(), fds.size(), timeout);
    if (ready < 0) {
        if (errno != EINTR && errno != EAGAIN && ++m_readErrors >= kMaxReadErrors) endOfInput();
        return;
    }
    if (ready == 0) {
        m_decoder.timeout(nowMs());
        return;
    }
    if (fds[1].revents != 0) m_wakePending = true;
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) readInput();
}

void NcursesBackend::Impl::readInput() {
    std::array<char, 4096> buffer;  // filled by the read, so not cleared first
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

void NcursesBackend::Impl::screenCommand(ScreenCommand command) {
    writeAll(capability(command == ScreenCommand::Clear ? "clear" : "sgr0"));
    // While the program holds the terminal the next frame draws everything again.
    if (!m_released) m_writer->reset(m_termRows, m_termCols);
}

void NcursesBackend::Impl::setClipboard(std::string_view block) {
    if (m_released || !m_modes.clipboard) return;
    m_clipboard.emplace(block);
}

void NcursesBackend::Impl::release() {
    if (m_released) return;
    m_released = true;
    if (m_clipboard) sendClipboard();
    writeAll(modesOff(m_modes) + m_terminfo->leave(m_termRows));
    ::tcsetattr(kInFd, TCSADRAIN, &m_saved);
    m_signals->stopRestoring();
}

NcursesBackend::NcursesBackend() : NcursesBackend(Options{}) {}

NcursesBackend::NcursesBackend(Options options) : m_impl(std::make_unique<Impl>(options)) {}

NcursesBackend::~NcursesBackend() = default;

TerminalSize NcursesBackend::size() { return m_impl->size(); }

void NcursesBackend::present(const ScreenBuffer& screen) { m_impl->present(screen); }

InputEvent NcursesBackend::next() { return m_impl->next(); }

bool NcursesBackend::inputPending() { return m_impl->inputPending(); }

void NcursesBackend::setClipboard(std::string_view block) { m_impl->setClipboard(block); }

void NcursesBackend::release() { m_impl->release(); }

void NcursesBackend::screenCommand(ScreenCommand command) { m_impl->screenCommand(command); }

}  // namespace krx::term
