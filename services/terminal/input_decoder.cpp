#include "services/terminal/input_decoder.h"

#include <algorithm>
#include <array>

#include "services/text/utf8.h"
#include "services/terminal/screen_buffer.h"

namespace krx::term {

// How far one decoding step got: consumed == 0 means the bytes so far are the start of
// something longer and more must be read first (never when decoding is final).
struct InputDecoder::Step {
    std::size_t consumed = 0;
    std::optional<InputEvent> event;
};

namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kBel = 0x07;
constexpr std::uint8_t kCan = 0x18;
constexpr std::uint8_t kSub = 0x1A;
constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr std::size_t kMaxParams = 8;
constexpr int kMaxParam = 100000;

KeyEvent key(Key k, Modifiers mods = {}) { return KeyEvent{k, 0, mods}; }
KeyEvent charKey(char32_t ch, Modifiers mods = {}) { return KeyEvent{Key::Char, ch, mods}; }

// The byte after ESC that opens a control string: OSC, DCS, APC, PM, SOS.
bool opensString(std::uint8_t b) { return b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X'; }

bool isUpper(char32_t ch) { return ch >= 'A' && ch <= 'Z'; }

// A character that can be typed: no control character, no surrogate, inside Unicode.
bool typable(char32_t ch) {
    return ch >= 0x20 && ch != 0x7F && !(ch >= 0x80 && ch < 0xA0) && ch <= 0x10FFFF && !(ch >= 0xD800 && ch <= 0xDFFF);
}

// A single byte below 0x80 as a key of its own.
KeyEvent byteKey(std::uint8_t b) {
    switch (b) {
    case 0x00: return charKey(' ', {.ctrl = true});
    case 0x08:
    case 0x7F: return key(Key::Backspace);
    case 0x09: return key(Key::Tab);
    case 0x0A:
    case 0x0D: return key(Key::Enter);
    case kEsc: return key(Key::Escape);
    default: break;
    }
    if (b <= 0x1A) return charKey(static_cast<char32_t>('a' + b - 1), {.ctrl = true});
    if (b < 0x20) return charKey(static_cast<char32_t>(b + 0x40), {.ctrl = true});
    return charKey(b);
}

// Letters under Alt or Ctrl are reported lower-case, an upper-case one with Shift.
KeyEvent withAlt(KeyEvent k) {
    k.mods.alt = true;
    if (k.key == Key::Char && isUpper(k.ch)) {
        k.ch = k.ch - 'A' + 'a';
        k.mods.shift = true;
    }
    return k;
}

// The xterm modifier parameter: 1 + (shift 1, alt 2, ctrl 4, meta 8).
Modifiers modifiers(int param) {
    if (param < 2) return {};
    int bits = param - 1;
    return Modifiers{(bits & 1) != 0, (bits & 4) != 0, (bits & 2) != 0 || (bits & 8) != 0};
}

std::optional<Key> tildeKey(int code) {
    switch (code) {
    case 1:
    case 7: return Key::Home;
    case 2: return Key::Insert;
    case 3: return Key::Delete;
    case 4:
    case 8: return Key::End;
    case 5: return Key::PageUp;
    case 6: return Key::PageDown;
    case 11: return Key::F1;
    case 12: return Key::F2;
    case 13: return Key::F3;
    case 14: return Key::F4;
    case 15: return Key::F5;
    case 17: return Key::F6;
    case 18: return Key::F7;
    case 19: return Key::F8;
    case 20: return Key::F9;
    case 21: return Key::F10;
    case 23: return Key::F11;
    case 24: return Key::F12;
    default: return std::nullopt;
    }
}

// Final bytes shared by CSI and SS3: cursor keys, Home, End and F1-F4.
std::optional<Key> letterKey(std::uint8_t final) {
    switch (final) {
    case 'A': return Key::Up;
    case 'B': return Key::Down;
    case 'C': return Key::Right;
    case 'D': return Key::Left;
    case 'H': return Key::Home;
    case 'F': return Key::End;
    case 'P': return Key::F1;
    case 'Q': return Key::F2;
    case 'R': return Key::F3;
    case 'S': return Key::F4;
    default: return std::nullopt;
    }
}

// rxvt's lower-case finals for modified cursor keys.
std::optional<Key> rxvtArrow(std::uint8_t final) {
    switch (final) {
    case 'a': return Key::Up;
    case 'b': return Key::Down;
    case 'c': return Key::Right;
    case 'd': return Key::Left;
    default: return std::nullopt;
    }
}

// A key given by its code point, as modifyOtherKeys and the CSI u form report it.
std::optional<KeyEvent> codeKey(int code, Modifiers mods) {
    switch (code) {
    case 8:
    case 127: return key(Key::Backspace, mods);
    case 9: return key(Key::Tab, mods);
    case 13: return key(Key::Enter, mods);
    case 27: return key(Key::Escape, mods);
    default: break;
    }
    const auto ch = static_cast<char32_t>(code);
    if (!typable(ch)) return std::nullopt;
    if (!mods.ctrl && !mods.alt) return charKey(ch);
    KeyEvent k = charKey(ch, mods);
    if (isUpper(k.ch)) {
        k.ch = k.ch - 'A' + 'a';
        k.mods.shift = true;
    }
    return k;
}

// The numeric parameters of a sequence; empty fields are 0. Fails on anything but
// digits and ';'.
std::optional<std::vector<int>> parseParams(std::string_view text) {
    std::vector<int> params(1, 0);
    for (char c : text) {
        if (c == ';') {
            if (params.size() == kMaxParams) return std::nullopt;
            params.push_back(0);
        } else if (c >= '0' && c <= '9') {
            params.back() = std::min(kMaxParam, params.back() * 10 + (c - '0'));
        } else {
            return std::nullopt;
        }
    }
    return params;
}

int param(const std::vector<int>& params, std::size_t index) {
    return index < params.size() ? params[index] : 0;
}

struct Utf8Lead {
    char32_t value = 0;
    int continuations = -1;  // -1: not a lead byte
    char32_t minimum = 0;
};

Utf8Lead utf8Lead(std::uint8_t b) {
    if (b >= 0xC2 && b <= 0xDF) return {static_cast<char32_t>(b & 0x1F), 1, 0x80};
    if (b >= 0xE0 && b <= 0xEF) return {static_cast<char32_t>(b & 0x0F), 2, 0x800};
    if (b >= 0xF0 && b <= 0xF4) return {static_cast<char32_t>(b & 0x07), 3, 0x10000};
    return {};
}

bool isContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

bool validCodePoint(char32_t value, char32_t minimum) {
    return value >= minimum && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

std::uint8_t byteAt(std::string_view in, std::size_t index) { return static_cast<std::uint8_t>(in[index]); }

}  // namespace

InputDecoder::InputDecoder() : InputDecoder(Options{}) {}

InputDecoder::InputDecoder(Options options) : m_options(options) {}

void InputDecoder::feed(std::string_view bytes, std::uint64_t nowMs) {
    // What waited past its deadline is complete before these bytes arrived.
    timeout(nowMs);
    m_input.append(bytes);
    m_lastInputMs = nowMs;
    process(nowMs, false);
}

void InputDecoder::timeout(std::uint64_t nowMs) {
    std::optional<std::uint64_t> due = deadline();
    if (due && nowMs >= *due) process(nowMs, true);
}

std::optional<std::uint64_t> InputDecoder::deadline() const {
    if (m_mode == Mode::InPaste) return m_lastInputMs + kPasteIdleMs;
    // Not the escape delay: an ESC at the end may be the first half of the terminator.
    if (m_mode == Mode::InString) return m_stringStartMs + kStringMs;
    if (!m_input.empty() || m_mode != Mode::Keys) return m_lastInputMs + m_options.escapeDelayMs;
    return std::nullopt;
}

void InputDecoder::addKey(std::string_view sequence, KeyEvent key) {
    // Mouse reports and paste brackets are decoded here, whatever the terminal claims.
    if (sequence.size() < 2 || byteAt(sequence, 0) != kEsc) return;
    if (sequence.starts_with("\x1b[M") || sequence.starts_with("\x1b[<")) return;
    if (sequence.starts_with(kPasteStart) || sequence.starts_with(kPasteEnd)) return;
    if (sequence.size() > kMaxSequence) return;
    // Kept in order, so a lookup searches instead of trying every key; after any key
    // with the same sequence, so the first one given stays the one that counts.
    const auto at = std::upper_bound(m_keys.begin(), m_keys.end(), sequence,
                                     [](std::string_view s, const KeyString& k) { return s < k.sequence; });
    m_keys.insert(at, KeyString{std::string(sequence), key});
    m_longestKey = std::max(m_longestKey, sequence.size());
}

void InputDecoder::setScreenOrigin(int row, int col) {
    m_originRow = row;
    m_originCol = col;
}

void InputDecoder::setScreenSize(int rows, int cols) {
    m_screenRows = rows;
    m_screenCols = cols;
}

std::optional<InputEvent> InputDecoder::take() {
    if (m_events.empty()) return std::nullopt;
    InputEvent event = std::move(m_events.front());
    m_events.pop_front();
    return event;
}

void InputDecoder::process(std::uint64_t nowMs, bool final) {
    std::size_t pos = 0;
    for (;;) {
        std::string_view rest = std::string_view(m_input).substr(pos);
        if (m_mode == Mode::InPaste) {
            pos += pasteStep(rest, final);
            if (m_mode == Mode::InPaste) break;
            continue;
        }
        if (m_mode == Mode::PasteClosed) {
            // Terminals that bracket each line separately: consecutive brackets are one paste.
            if (rest.starts_with(kPasteStart)) {
                pos += kPasteStart.size();
                m_mode = Mode::InPaste;
                continue;
            }
            if (!final && kPasteStart.starts_with(rest)) break;
            finishPaste();
            continue;
        }
        if (m_mode == Mode::InString) {
            pos += stringStep(rest);
            if (m_mode == Mode::InString && !final) break;
            // Either its terminator came, or its time ran out.
            m_mode = Mode::Keys;
            continue;
        }
        if (m_mode == Mode::SkippingCsi) {
            // The tail of an over-long sequence: parameters up to and with the final byte.
            if (rest.empty()) {
                if (final) m_mode = Mode::Keys;
                break;
            }
            std::uint8_t b = byteAt(rest, 0);
            if (b >= 0x20 && b <= 0x7E) ++pos;
            if (b < 0x20 || b > 0x3F) m_mode = Mode::Keys;
            continue;
        }
        if (rest.empty()) break;
        Step step = decode(rest, nowMs, final);
        if (step.consumed == 0) break;
        pos += step.consumed;
        if (step.event) m_events.push_back(std::move(*step.event));
    }
    m_input.erase(0, pos);
}

std::size_t InputDecoder::pasteStep(std::string_view in, bool final) {
    std::size_t i = 0;
    while (i < in.size()) {
        std::uint8_t b = byteAt(in, i);
        if (b == kEsc) {
            std::string_view tail = in.substr(i);
            if (tail.starts_with(kPasteEnd)) {
                m_mode = Mode::PasteClosed;
                m_pasteUtf8 = {};
                return i + kPasteEnd.size();
            }
            if (!final && kPasteEnd.starts_with(tail)) return i;
        }
        pasteByte(b);
        ++i;
    }
    if (final) finishPaste();
    return i;
}

// Swallows the control string's bytes up to and with its terminator; an ESC that
// starts something else ends the string and is left to be decoded.
std::size_t InputDecoder::stringStep(std::string_view in) {
    for (std::size_t i = 0; i < in.size(); ++i) {
        std::uint8_t b = byteAt(in, i);
        if (b == kBel || b == kCan || b == kSub) {
            m_mode = Mode::Keys;
            return i + 1;
        }
        if (b != kEsc) continue;
        if (i + 1 == in.size()) return i;
        m_mode = Mode::Keys;
        return byteAt(in, i + 1) == '\\' ? i + 2 : i;
    }
    return in.size();
}

void InputDecoder::pasteByte(std::uint8_t b) {
    if (m_paste.size() >= kMaxPaste) return;
    if (b >= 0x80 && m_options.byteCharset) {
        const char32_t ch = m_options.byteCharset->character(b);
        if (typable(ch)) appendPasted(ch);
        return;
    }
    Utf8& u = m_pasteUtf8;
    if (b < 0x80) {
        u = {};
        m_paste.push_back(static_cast<char>(b));
        return;
    }
    if (isContinuation(b)) {
        if (u.needed == 0) return;
        u.value = (u.value << 6) | (b & 0x3F);
        if (--u.needed > 0) return;
        if (!validCodePoint(u.value, u.minimum) || (u.value >= 0x80 && u.value < 0xA0)) return;
        appendPasted(u.value);
        return;
    }
    Utf8Lead lead = utf8Lead(b);
    u = lead.continuations < 0 ? Utf8{} : Utf8{lead.value, lead.continuations, lead.minimum};
}

// A character that would take the paste past its limit is left out whole, never cut.
void InputDecoder::appendPasted(char32_t ch) {
    const std::size_t before = m_paste.size();
    text::appendUtf8(m_paste, ch);
    if (m_paste.size() > kMaxPaste) m_paste.resize(before);
}

void InputDecoder::finishPaste() {
    m_mode = Mode::Keys;
    m_pasteUtf8 = {};
    if (!m_paste.empty()) m_events.push_back(PasteEvent{std::move(m_paste)});
    m_paste.clear();
}

InputDecoder::Step InputDecoder::decode(std::string_view in, std::uint64_t nowMs, bool final) {
    std::uint8_t b = byteAt(in, 0);
    if (b == kEsc) return decodeEscape(in, nowMs, final);
    if (b < 0x80) return Step{1, byteKey(b)};
    if (m_options.eightBitMeta) return Step{1, withAlt(byteKey(b & 0x7F))};
    if (m_options.byteCharset) {
        const char32_t ch = m_options.byteCharset->character(b);
        return typable(ch) ? Step{1, charKey(ch)} : Step{1, std::nullopt};
    }
    return decodeUtf8(in, final);
}

InputDecoder::Step InputDecoder::decodeUtf8(std::string_view in, bool final) const {
    Utf8Lead lead = utf8Lead(byteAt(in, 0));
    if (lead.continuations < 0) return Step{1, std::nullopt};
    char32_t value = lead.value;
    for (std::size_t k = 1; k <= static_cast<std::size_t>(lead.continuations); ++k) {
        if (k == in.size()) return final ? Step{k, std::nullopt} : Step{};
        std::uint8_t b = byteAt(in, k);
        // A broken sequence is dropped up to the byte that broke it; that byte starts afresh.
        if (!isContinuation(b)) return Step{k, std::nullopt};
        value = (value << 6) | (b & 0x3F);
    }
    std::size_t length = static_cast<std::size_t>(lead.continuations) + 1;
    if (!validCodePoint(value, lead.minimum) || !typable(value)) return Step{length, std::nullopt};
    return Step{length, charKey(value)};
}

InputDecoder::Step InputDecoder::decodeEscape(std::string_view in, std::uint64_t nowMs, bool final) {
    if (in.size() == 1) return final ? Step{1, key(Key::Escape)} : Step{};
    if (std::optional<Step> known = decodeTable(in, final)) return std::move(*known);
    std::uint8_t next = byteAt(in, 1);
    if (next == '[') return decodeCsi(in, nowMs, final);
    if (next == 'O') return decodeSs3(in, final);
    if (opensString(next)) {
        // Typed, the same two bytes are an Alt key, which nothing follows at once but
        // perhaps the next key.
        if (in.size() == 2 && !final) return Step{};
        if (in.size() > 2 && byteAt(in, 2) >= 0x20 && byteAt(in, 2) != 0x7F) {
            m_mode = Mode::InString;
            m_stringStartMs = nowMs;
            return Step{2, std::nullopt};
        }
    }
    // Esc pressed twice: the first stands alone.
    if (next == kEsc) return Step{1, key(Key::Escape)};
    Step inner = decode(in.substr(1), nowMs, final);
    if (inner.consumed == 0) return Step{};
    Step step{inner.consumed + 1, std::nullopt};
    if (inner.event) {
        if (const KeyEvent* k = std::get_if<KeyEvent>(&*inner.event)) step.event = withAlt(*k);
    }
    return step;
}

std::optional<InputDecoder::Step> InputDecoder::decodeTable(std::string_view in, bool final) const {
    const auto first = [this](std::string_view sequence) {
        return std::lower_bound(m_keys.begin(), m_keys.end(), sequence,
                                [](const KeyString& k, std::string_view s) { return k.sequence < s; });
    };
    // The input past the longest key decides nothing: a long burst read at once costs
    // the same per key as one key alone.
    in = in.substr(0, m_longestKey + 1);
    // The longest key the input starts with, and whether a key goes on past the input.
    const KeyString* match = nullptr;
    for (std::size_t length = in.size(); length > 0 && !match; --length) {
        const std::string_view prefix = in.substr(0, length);
        const auto found = first(prefix);
        if (found != m_keys.end() && found->sequence == prefix) match = &*found;
    }
    // Keys that go on past the input sort right after it and any key equal to it.
    const auto after = std::upper_bound(m_keys.begin(), m_keys.end(), in,
                                        [](std::string_view s, const KeyString& k) { return s < k.sequence; });
    const bool longer = after != m_keys.end() && std::string_view(after->sequence).starts_with(in);
    // A key that starts a longer one waits, as a lone ESC does, for the rest.
    if (longer && !final) return Step{};
    if (match) return Step{match->sequence.size(), match->key};
    return std::nullopt;
}

InputDecoder::Step InputDecoder::decodeCsi(std::string_view in, std::uint64_t nowMs, bool final) {
    if (in.size() == 2) return final ? Step{2, withAlt(charKey('['))} : Step{};
    std::uint8_t first = byteAt(in, 2);
    if (first == '[') {
        // The Linux console's F1-F5: ESC [ [ A .. ESC [ [ E.
        if (in.size() == 3) return final ? Step{3, std::nullopt} : Step{};
        std::uint8_t f = byteAt(in, 3);
        if (f < 0x40 || f > 0x7E) return Step{3, std::nullopt};
        if (f >= 'A' && f <= 'E') return Step{4, key(static_cast<Key>(static_cast<int>(Key::F1) + (f - 'A')))};
        return Step{4, std::nullopt};
    }
    if (first == 'M') {
        if (in.size() < 6) return final ? Step{in.size(), std::nullopt} : Step{};
        return x10Mouse(in, nowMs);
    }

    std::size_t i = 2;
    bool digitsOnly = true;
    for (; i < in.size(); ++i) {
        std::uint8_t b = byteAt(in, i);
        // rxvt ends Shift+Ins, Shift+Del and the like with '$'.
        if (b == '$' && digitsOnly && i > 2) break;
        if (b >= 0x40 && b <= 0x7E) break;
        if (b < 0x20 || b > 0x3F) return Step{i, std::nullopt};
        if (b < '0' || b > '9') digitsOnly = false;
        if (i >= kMaxSequence) return skipRest(i);
    }
    if (i == in.size()) return final ? Step{in.size(), std::nullopt} : Step{};

    std::size_t length = i + 1;
    std::uint8_t finalByte = byteAt(in, i);
    std::string_view body = in.substr(2, i - 2);
    if (body.starts_with('<')) {
        if (finalByte != 'M' && finalByte != 'm') return Step{length, std::nullopt};
        return sgrMouse(body.substr(1), finalByte == 'm', length, nowMs);
    }
    std::optional<std::vector<int>> params = parseParams(body);
    if (!params) return Step{length, std::nullopt};
    int p0 = param(*params, 0);
    Modifiers mods = modifiers(param(*params, 1));

    switch (finalByte) {
    case '~':
    case '$':
    case '^':
    case '@': {
        if (in.substr(0, length) == kPasteStart) {
            m_mode = Mode::InPaste;
            return Step{length, std::nullopt};
        }
        if (p0 == 27 && params->size() >= 3 && finalByte == '~') {
            std::optional<KeyEvent> other = codeKey(param(*params, 2), mods);
            return Step{length, other ? std::optional<InputEvent>(*other) : std::nullopt};
        }
        std::optional<Key> k = tildeKey(p0);
        if (!k) return Step{length, std::nullopt};
        if (finalByte == '$' || finalByte == '@') mods.shift = true;
        if (finalByte == '^' || finalByte == '@') mods.ctrl = true;
        return Step{length, key(*k, mods)};
    }
    case 'Z':
        mods.shift = true;
        return Step{length, key(Key::Tab, mods)};
    case 'u': {
        std::optional<KeyEvent> other = codeKey(p0, mods);
        return Step{length, other ? std::optional<InputEvent>(*other) : std::nullopt};
    }
    default: break;
    }
    if (std::optional<Key> k = letterKey(finalByte)) return Step{length, key(*k, mods)};
    if (std::optional<Key> k = rxvtArrow(finalByte)) return Step{length, key(*k, {.shift = true})};
    return Step{length, std::nullopt};
}

InputDecoder::Step InputDecoder::decodeSs3(std::string_view in, bool final) {
    if (in.size() == 2) return final ? Step{2, withAlt(charKey('O'))} : Step{};
    std::size_t i = 2;
    for (; i < in.size(); ++i) {
        std::uint8_t b = byteAt(in, i);
        if ((b < '0' || b > '9') && b != ';') break;
        if (i >= kMaxSequence) return skipRest(i);
    }
    if (i == in.size()) return final ? Step{in.size(), std::nullopt} : Step{};
    std::uint8_t finalByte = byteAt(in, i);
    if (finalByte < 0x40 || finalByte > 0x7E) return Step{i, std::nullopt};
    std::size_t length = i + 1;
    std::optional<std::vector<int>> params = parseParams(in.substr(2, i - 2));
    // Old xterms put the modifier in the only parameter: ESC O 2 P is Shift+F1.
    Modifiers mods = params ? modifiers(params->back()) : Modifiers{};

    if (std::optional<Key> k = letterKey(finalByte)) return Step{length, key(*k, mods)};
    if (std::optional<Key> k = rxvtArrow(finalByte)) return Step{length, key(*k, {.ctrl = true})};
    if (finalByte == 'M') return Step{length, key(Key::Enter, mods)};
    // The keypad in application mode: ESC O j .. ESC O y are * + , - . / 0 .. 9.
    if (finalByte >= 'j' && finalByte <= 'y') return Step{length, charKey(static_cast<std::uint8_t>(finalByte - 'j' + '*'))};
    if (finalByte == 'X') return Step{length, charKey('=')};
    return Step{length, std::nullopt};
}

// An over-long sequence is dropped with the rest of its parameters and its final byte.
InputDecoder::Step InputDecoder::skipRest(std::size_t consumed) {
    m_mode = Mode::SkippingCsi;
    return Step{consumed, std::nullopt};
}

InputDecoder::Step InputDecoder::sgrMouse(std::string_view params, bool release, std::size_t length,
                                          std::uint64_t nowMs) {
    std::optional<std::vector<int>> values = parseParams(params);
    if (!values || values->size() != 3) return Step{length, std::nullopt};
    std::optional<MouseEvent> event = mouse((*values)[0], (*values)[1], (*values)[2], release, nowMs);
    return Step{length, event ? std::optional<InputEvent>(*event) : std::nullopt};
}

InputDecoder::Step InputDecoder::x10Mouse(std::string_view in, std::uint64_t nowMs) {
    int code = byteAt(in, 3) - 32;
    int x = byteAt(in, 4) - 32;
    int y = byteAt(in, 5) - 32;
    // X10 reports every release as button 3, without saying which button it was.
    bool release = code >= 0 && (code & 3) == 3 && (code & 64) == 0;
    std::optional<MouseEvent> event = code < 0 ? std::nullopt : mouse(code, x, y, release, nowMs);
    return Step{6, event ? std::optional<InputEvent>(*event) : std::nullopt};
}

std::optional<MouseEvent> InputDecoder::mouse(int code, int x, int y, bool release, std::uint64_t nowMs) {
    int button = code & 3;
    bool motion = (code & 32) != 0;
    Modifiers mods{(code & 4) != 0, (code & 16) != 0, (code & 8) != 0};
    int row = y - 1 + m_originRow;
    int col = x - 1 + m_originCol;
    bool inside = x >= 1 && y >= 1 && row >= 0 && row < m_screenRows && col >= 0 && col < m_screenCols;
    auto clipped = [&](MouseAction action) {
        return MouseEvent{action, std::clamp(row, 0, m_screenRows - 1), std::clamp(col, 0, m_screenCols - 1), mods};
    };

    if ((code & 64) != 0) {
        if (motion || release || !inside || button > 1) return std::nullopt;
        return MouseEvent{button == 0 ? MouseAction::WheelUp : MouseAction::WheelDown, row, col, mods};
    }
    if (release) {
        if (!m_leftDown || (button != 0 && button != 3)) return std::nullopt;
        m_leftDown = false;
        return clipped(MouseAction::Release);
    }
    if (button != 0) return std::nullopt;
    if (motion) {
        if (!m_leftDown) return std::nullopt;
        return clipped(MouseAction::Drag);
    }
    if (!inside) return std::nullopt;
    m_leftDown = true;
    if (m_havePress && row == m_pressRow && col == m_pressCol && nowMs - m_pressMs <= kDoubleClickMs) {
        m_havePress = false;
        return MouseEvent{MouseAction::DoubleClick, row, col, mods};
    }
    m_havePress = true;
    m_pressMs = nowMs;
    m_pressRow = row;
    m_pressCol = col;
    return MouseEvent{MouseAction::Press, row, col, mods};
}

}  // namespace krx::term
