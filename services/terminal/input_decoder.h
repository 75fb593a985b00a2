#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/terminal/events.h"
#include "services/terminal/screen_buffer.h"
#include "services/text/byte_charset.h"

namespace krx::term {

// Turns the bytes a terminal sends into input events. Pure: no I/O and no clock; the
// caller passes the time of each read and calls timeout() when deadline() has come, which
// is how a lone Esc is told apart from the start of a sequence.
//
// Any byte stream is accepted: malformed UTF-8, control characters and unknown
// sequences are dropped whole, never passed on as typed text; a pending sequence and a
// paste are both bounded. Characters come as their code points, a paste as UTF-8. The
// terminal's bytes from 0x80 are UTF-8, or the characters of a set of one byte a
// character when one is given (a terminal whose locale is Latin-1 sends ü as 0xFC).
//
// Control strings (OSC, DCS, APC, PM and SOS: a terminal's answers to queries) are
// swallowed whole up to their terminator (ST, BEL, CAN or SUB, or the ESC that starts
// another sequence). One whose terminator never comes ends kStringMs after it began, so
// typing is never lost for longer. An introducer that no printable byte follows at once
// (nothing within the escape delay, or the next key's ESC) is the Alt key it also is:
// ESC ] is Alt+], ESC P is Alt+Shift+P.
//
// Mouse reports name cells of the screen buffer; reports outside it are dropped, except
// that a drag or release is clipped to the edge so a held button is always let go. A
// second left press on the same cell within kDoubleClickMs of the first arrives as
// DoubleClick in place of Press. Only the left button and the wheel are reported.
class InputDecoder {
public:
    struct Options {
        // xterm's eightBitInput: Alt+letter arrives as the letter with the high bit set.
        // Incompatible with UTF-8 input, so off unless asked for.
        bool eightBitMeta = false;
        std::uint64_t escapeDelayMs = 25;
        // The terminal's set when it has one byte a character; none: UTF-8.
        std::optional<text::ByteCharset> byteCharset = std::nullopt;
    };

    static constexpr std::size_t kMaxSequence = 64;
    static constexpr std::size_t kMaxPaste = std::size_t{1} << 20;
    static constexpr std::uint64_t kDoubleClickMs = 400;
    // A paste whose closing bracket never comes ends after this much silence.
    static constexpr std::uint64_t kPasteIdleMs = 1000;
    // A control string whose terminator never comes ends this long after it began.
    static constexpr std::uint64_t kStringMs = 1000;

    InputDecoder();
    explicit InputDecoder(Options options);

    // Decodes what it can of bytes read at nowMs; an incomplete tail waits for more.
    void feed(std::string_view bytes, std::uint64_t nowMs);
    // Completes what is pending once its deadline has passed: a lone ESC becomes Esc, a
    // half sequence is dropped, a finished paste is delivered.
    void timeout(std::uint64_t nowMs);
    // When timeout() has work to do, if anything is pending.
    std::optional<std::uint64_t> deadline() const;

    // A key string from the terminal's description (terminfo), tried before the
    // built-in xterm and Linux console sequences. Only strings starting with ESC.
    void addKey(std::string_view sequence, KeyEvent key);
    // The buffer cell shown at the terminal's top left, for mapping mouse reports.
    void setScreenOrigin(int row, int col);
    // The buffer's size, where mouse reports are clipped (80 x 25 until told).
    void setScreenSize(int rows, int cols);

    bool hasEvents() const { return !m_events.empty(); }
    std::optional<InputEvent> take();

private:
    struct Step;
    struct Utf8 {
        char32_t value = 0;
        int needed = 0;
        char32_t minimum = 0;
    };
    struct KeyString {
        std::string sequence;
        KeyEvent key;
    };

    void process(std::uint64_t nowMs, bool final);
    std::size_t pasteStep(std::string_view in, bool final);
    std::size_t stringStep(std::string_view in);
    Step decode(std::string_view in, std::uint64_t nowMs, bool final);
    Step decodeEscape(std::string_view in, std::uint64_t nowMs, bool final);
    Step decodeCsi(std::string_view in, std::uint64_t nowMs, bool final);
    Step decodeSs3(std::string_view in, bool final);
    std::optional<Step> decodeTable(std::string_view in, bool final) const;
    Step decodeUtf8(std::string_view in, bool final) const;
    Step skipRest(std::size_t consumed);
    Step sgrMouse(std::string_view params, bool release, std::size_t length, std::uint64_t nowMs);
    Step x10Mouse(std::string_view in, std::uint64_t nowMs);
    std::optional<MouseEvent> mouse(int code, int x, int y, bool release, std::uint64_t nowMs);
    void pasteByte(std::uint8_t byte);
    void appendPasted(char32_t ch);
    void finishPaste();

    Options m_options;
    std::vector<KeyString> m_keys;  // sorted by sequence
    std::size_t m_longestKey = 0;
    std::string m_input;
    std::uint64_t m_lastInputMs = 0;
    std::deque<InputEvent> m_events;

    // What the bytes to come are read as.
    enum class Mode {
        Keys,
        SkippingCsi,  // the tail of an over-long sequence
        InString,     // a control string, up to its terminator
        InPaste,      // a bracketed paste, up to its closing bracket
        PasteClosed,  // a paste closed, which another opening bracket at once goes on
    };
    Mode m_mode = Mode::Keys;

    std::uint64_t m_stringStartMs = 0;
    std::string m_paste;
    Utf8 m_pasteUtf8;

    int m_originRow = 0;
    int m_originCol = 0;
    int m_screenRows = ScreenBuffer::kRows;
    int m_screenCols = ScreenBuffer::kCols;
    bool m_leftDown = false;
    bool m_havePress = false;
    std::uint64_t m_pressMs = 0;
    int m_pressRow = 0;
    int m_pressCol = 0;
};

}  // namespace krx::term
