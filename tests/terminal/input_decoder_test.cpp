/*
 * Checks how InputDecoder turns terminal bytes into key, mouse and paste events. Many tests are
 * tables of byte strings given to expectCases, which decodes each string with a fresh decoder,
 * lets pending deadlines pass and compares the complete event list, so a missing, extra or
 * misplaced event fails. Tests of timing, registered keys or screen geometry drive one decoder by
 * hand: they set it up, feed bytes with a time in milliseconds, call timeout where silence
 * matters, then drain the queue. Time is always an argument, so nothing sleeps and exact deadlines
 * can be tested.
 */
#include "services/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/terminal/event_print.h"

namespace krx::term {
namespace {

using Events = std::vector<InputEvent>;

constexpr Modifiers kShift{.shift = true};
constexpr Modifiers kCtrl{.ctrl = true};
constexpr Modifiers kAlt{.alt = true};

// A named key carries 0 as its character; the random test at the end holds the decoder to the same
// rule.
KeyEvent k(Key key, Modifiers mods = {}) { return KeyEvent{key, 0, mods}; }
KeyEvent c(char32_t ch, Modifiers mods = {}) { return KeyEvent{Key::Char, ch, mods}; }
// Takes the row first and counts from 0, while reports send the column first and count from 1: the
// report 0;5;3 is row 2, column 4.
MouseEvent m(MouseAction action, int row, int col, Modifiers mods = {}) { return MouseEvent{action, row, col, mods}; }

// Empties the queue, so a second call on the same decoder sees only events produced since the
// first.
Events drain(InputDecoder& decoder) {
    Events events;
    while (std::optional<InputEvent> event = decoder.take()) events.push_back(*event);
    return events;
}

// Feeds each chunk 1 ms after the last, then lets every deadline pass.
Events decodeChunks(const std::vector<std::string>& chunks, InputDecoder::Options options = {}) {
    InputDecoder decoder(options);
    std::uint64_t now = 0;
    for (const std::string& chunk : chunks) decoder.feed(chunk, ++now);
    // Settles what the last chunk left open: a lone ESC becomes the Escape key, a bare ESC [
    // becomes Alt+[, and a half-read sequence with parameters is dropped.
    decoder.timeout(now + 60'000);
    return drain(decoder);
}

Events decodeAll(const std::string& bytes) { return decodeChunks({bytes}); }

struct Case {
    // Being a std::string, this can hold a NUL byte, but only if built with a length, as in
    // std::string(1, '\0'); a plain literal would end at the NUL.
    std::string bytes;
    Events expected;
};

void expectCases(const std::vector<Case>& cases) {
    for (const Case& test : cases) {
        // The PasteEvent wrapper only borrows that type's stream output for the failure message.
        EXPECT_EQ(decodeAll(test.bytes), test.expected) << "bytes: " << PasteEvent{test.bytes};
    }
}

// A control byte is Ctrl plus the character it was made from: 0x01 + 0x60 is 'a', 0x1c + 0x40 is
// the backslash. Bytes 0x08, 0x09, 0x0a and 0x0d are the exceptions, read as Backspace, Tab and
// Enter, so Ctrl+H, I, J and M cannot be told from those keys.
TEST(InputDecoderTest, PlainAndControlBytes) {
    expectCases({
        {"a", {c('a')}},
        {"A", {c('A')}},
        {"~ 0", {c('~'), c(' '), c('0')}},
        {"\r", {k(Key::Enter)}},
        {"\n", {k(Key::Enter)}},
        {"\t", {k(Key::Tab)}},
        {"\x7f", {k(Key::Backspace)}},
        {"\x08", {k(Key::Backspace)}},
        {"\x01", {c('a', kCtrl)}},
        {"\x11", {c('q', kCtrl)}},
        {"\x19", {c('y', kCtrl)}},
        {"\x1a", {c('z', kCtrl)}},
        {std::string(1, '\0'), {c(' ', kCtrl)}},
        {"\x1c", {c('\\', kCtrl)}},
    });
}

// The modifier parameter is 1 plus a sum of bits: 1 Shift, 2 Alt, 4 Ctrl. So 6 is 1 + 1 + 4,
// Shift+Ctrl, and 9 is 1 + 8, where the 8 also counts as Alt. The forms without a parameter carry
// the modifier in the final byte: a lower-case letter after [ or a $ means Shift, a lower-case
// letter after O or a ^ means Ctrl.
TEST(InputDecoderTest, CursorAndEditingKeysWithModifiers) {
    expectCases({
        {"\x1b[A", {k(Key::Up)}},
        {"\x1bOB", {k(Key::Down)}},
        {"\x1b[C", {k(Key::Right)}},
        {"\x1b[D", {k(Key::Left)}},
        {"\x1b[1;2D", {k(Key::Left, kShift)}},
        {"\x1b[1;2C", {k(Key::Right, kShift)}},
        {"\x1b[1;2A", {k(Key::Up, kShift)}},
        {"\x1b[1;2B", {k(Key::Down, kShift)}},
        {"\x1b[1;3D", {k(Key::Left, kAlt)}},
        {"\x1b[1;6D", {k(Key::Left, {.shift = true, .ctrl = true})}},
        {"\x1b[1;9D", {k(Key::Left, kAlt)}},
        {"\x1b[H", {k(Key::Home)}},
        {"\x1bOF", {k(Key::End)}},
        {"\x1b[1;5H", {k(Key::Home, kCtrl)}},
        {"\x1b[1;5F", {k(Key::End, kCtrl)}},
        {"\x1b[1;2H", {k(Key::Home, kShift)}},
        {"\x1b[1~", {k(Key::Home)}},
        {"\x1b[7~", {k(Key::Home)}},
        {"\x1b[4~", {k(Key::End)}},
        {"\x1b[8~", {k(Key::End)}},
        {"\x1b[2~", {k(Key::Insert)}},
        {"\x1b[3~", {k(Key::Delete)}},
        {"\x1b[3;2~", {k(Key::Delete, kShift)}},
        {"\x1b[2;2~", {k(Key::Insert, kShift)}},
        {"\x1b[2;5~", {k(Key::Insert, kCtrl)}},
        {"\x1b[5~", {k(Key::PageUp)}},
        {"\x1b[6;5~", {k(Key::PageDown, kCtrl)}},
        {"\x1b[Z", {k(Key::Tab, kShift)}},
        {"\x1b[a", {k(Key::Up, kShift)}},
        {"\x1bOd", {k(Key::Left, kCtrl)}},
        {"\x1b[3$", {k(Key::Delete, kShift)}},
        {"\x1b[2$", {k(Key::Insert, kShift)}},
        {"\x1b[5^", {k(Key::PageUp, kCtrl)}},
        {"\x1bOM", {k(Key::Enter)}},
        {"\x1bOk", {c('+')}},
    });
}

// The numbers before ~ have gaps (15 is F5 but 17 is F6, 21 is F10 but 23 is F11), so one fixed
// offset cannot map them. In ESC [ [ A the second bracket belongs to the sequence and must not be
// taken as its final byte.
TEST(InputDecoderTest, FunctionKeys) {
    expectCases({
        {"\x1bOP", {k(Key::F1)}},
        {"\x1bOS", {k(Key::F4)}},
        {"\x1b[1;5S", {k(Key::F4, kCtrl)}},
        {"\x1b[1;2P", {k(Key::F1, kShift)}},
        {"\x1bO2P", {k(Key::F1, kShift)}},
        {"\x1bO5S", {k(Key::F4, kCtrl)}},
        {"\x1b[11~", {k(Key::F1)}},
        {"\x1b[14;5~", {k(Key::F4, kCtrl)}},
        {"\x1b[15~", {k(Key::F5)}},
        {"\x1b[17~", {k(Key::F6)}},
        {"\x1b[21~", {k(Key::F10)}},
        {"\x1b[21;2~", {k(Key::F10, kShift)}},
        {"\x1b[23~", {k(Key::F11)}},
        {"\x1b[24~", {k(Key::F12)}},
        {"\x1b[[A", {k(Key::F1)}},
        {"\x1b[[D", {k(Key::F4)}},
        {"\x1b[[E", {k(Key::F5)}},
    });
}

// The form starting with 27 puts the modifier before the character code, the form ending in u puts
// it after. Code 70 is 'F', which comes out as 'f' with Shift added to the Alt from modifier 3.
// Codes of named keys give the key: 9 is Tab, not Ctrl+I.
TEST(InputDecoderTest, OtherKeyEncodings) {
    expectCases({
        {"\x1b[27;5;9~", {k(Key::Tab, kCtrl)}},
        {"\x1b[27;5;122~", {c('z', kCtrl)}},
        {"\x1b[122;5u", {c('z', kCtrl)}},
        {"\x1b[70;3u", {c('f', {.shift = true, .alt = true})}},
        {"\x1b[13;2u", {k(Key::Enter, kShift)}},
    });
}

// With Alt, a capital becomes the small letter plus Shift, although a plain "A" stays 'A' without
// modifiers. ESC [ and ESC O also open sequences, so they count as Alt keys only once the delay
// has passed with nothing after them. The literals are split because a hex escape takes in every
// hex digit that follows: "\x1bf" would be one escape, not ESC and f.
TEST(InputDecoderTest, AltByEscapePrefix) {
    expectCases({
        {"\x1b" "f", {c('f', kAlt)}},
        {"\x1b" "F", {c('f', {.shift = true, .alt = true})}},
        {"\x1b" "1", {c('1', kAlt)}},
        {"\x1b\x7f", {k(Key::Backspace, kAlt)}},
        {"\x1b\r", {k(Key::Enter, kAlt)}},
        {"\x1b\x06", {c('f', {.ctrl = true, .alt = true})}},
        {"\x1b\xc3\xa9", {c(U'é', kAlt)}},
        {"\x1b\x1b", {k(Key::Escape), k(Key::Escape)}},
        {"\x1b\x1b[A", {k(Key::Escape), k(Key::Up)}},
        {"\x1b[", {c('[', kAlt)}},
        {"\x1bO", {c('o', {.shift = true, .alt = true})}},
    });
}

TEST(InputDecoderTest, LoneEscapeWaitsForTheDelay) {
    InputDecoder decoder;
    decoder.feed("\x1b", 100);
    EXPECT_FALSE(decoder.hasEvents());
    // The default delay is 25 ms, so an ESC fed at 100 falls due at 125. The bound is inclusive:
    // 124 is too early, 125 is enough.
    ASSERT_EQ(decoder.deadline(), std::optional<std::uint64_t>(125));
    decoder.timeout(124);
    EXPECT_FALSE(decoder.hasEvents());
    decoder.timeout(125);
    EXPECT_EQ(drain(decoder), (Events{k(Key::Escape)}));
    EXPECT_EQ(decoder.deadline(), std::nullopt);
}

TEST(InputDecoderTest, EscapeDelayIsConfigurable) {
    InputDecoder decoder({.escapeDelayMs = 200});
    decoder.feed("\x1b", 0);
    decoder.timeout(199);
    EXPECT_FALSE(decoder.hasEvents());
    decoder.timeout(200);
    EXPECT_EQ(drain(decoder), (Events{k(Key::Escape)}));
}

TEST(InputDecoderTest, LateLetterAfterEscapeIsNotAlt) {
    InputDecoder decoder;
    decoder.feed("\x1b", 0);
    // No timeout call comes between the two feeds: feed itself has to settle the overdue ESC, due
    // at 25, before it reads the new byte.
    decoder.feed("f", 100);
    EXPECT_EQ(drain(decoder), (Events{k(Key::Escape), c('f')}));
}

TEST(InputDecoderTest, SequenceSplitAcrossReads) {
    InputDecoder decoder;
    // Events complete before the ESC are available at once; only the unfinished tail is held back.
    // The later pieces follow within 25 ms of each other, so the delay never cuts the sequence.
    decoder.feed("a\x1b", 0);
    EXPECT_EQ(drain(decoder), (Events{c('a')}));
    decoder.feed("[1;", 3);
    EXPECT_FALSE(decoder.hasEvents());
    decoder.feed("2D", 6);
    EXPECT_EQ(drain(decoder), (Events{k(Key::Left, kShift)}));
    EXPECT_EQ(decoder.deadline(), std::nullopt);
}

TEST(InputDecoderTest, HalfSequenceAtTheEndIsDroppedAfterTheDelay) {
    InputDecoder decoder;
    decoder.feed("x\x1b[1;", 0);
    // The unfinished sequence yields neither an Escape key nor its characters as text, and the
    // next byte starts afresh.
    decoder.timeout(1000);
    decoder.feed("y", 1001);
    EXPECT_EQ(drain(decoder), (Events{c('x'), c('y')}));
}

TEST(InputDecoderTest, Utf8CharactersComeAsTheirCodePoints) {
    expectCases({
        {"\xc3\xa9", {c(U'é')}},
        {"\xe2\x95\x94", {c(U'╔')}},
        {"\xc2\xa0", {c(0xA0)}},
        {"\xce\xb2", {c(U'β')}},
        {"x\xe2\x82\xacy", {c('x'), c(U'€'), c('y')}},
        {"\xf0\x9f\x98\x80", {c(U'😀')}},
        {"\xe6\xbc\xa2", {c(U'漢')}},
    });
}

// U+0080 to U+009F are control characters even when validly encoded, so they are no typing.
// U+00A0, tested above, is the first code point past them and is kept.
TEST(InputDecoderTest, C1ControlsInUtf8AreDropped) {
    expectCases({
        {"x\xc2\x85y", {c('x'), c('y')}},
        {"\xc2\x9b", {}},
    });
}

// A broken character must not take its neighbour along: the 'a' after a cut lead byte survives,
// and an ESC inside a character still starts a sequence. Also refused are overlong forms (C0 A9,
// E0 80 AF), the surrogate U+D800 (ED A0 80) and U+110000 (F4 90 80 80), one past the last code
// point.
TEST(InputDecoderTest, MalformedUtf8IsDroppedSilently) {
    expectCases({
        {"\xc3", {}},
        {"\xc3" "a", {c('a')}},
        {"\xff\xfe" "b", {c('b')}},
        {"\x80" "c", {c('c')}},
        {"\xc0\xa9", {}},
        {"\xe0\x80\xaf", {}},
        {"\xed\xa0\x80", {}},
        {"\xf4\x90\x80\x80", {}},
        {"\xe2\x95\x1b[A", {k(Key::Up)}},
    });
}

TEST(InputDecoderTest, Utf8SplitAcrossReads) {
    EXPECT_EQ(decodeChunks({"\xe2", "\x95", "\x94"}), (Events{c(U'╔')}));
}

TEST(InputDecoderTest, EightBitMetaOnlyWhenConfigured) {
    // Meta is the top bit: 0xe6 without it is 0x66, 'f', and 0xff is 0x7f, Backspace. Without the
    // option 0xe6 is the lead byte of an unfinished UTF-8 character and gives nothing.
    InputDecoder::Options meta{.eightBitMeta = true};
    EXPECT_EQ(decodeChunks({"\xe6"}, meta), (Events{c('f', kAlt)}));
    EXPECT_EQ(decodeChunks({"\xc6"}, meta), (Events{c('f', {.shift = true, .alt = true})}));
    EXPECT_EQ(decodeChunks({"\xff"}, meta), (Events{k(Key::Backspace, kAlt)}));
    EXPECT_EQ(decodeChunks({"\xe6"}), Events{});
}

// A terminal whose locale has one byte a character sends ü as 0xFC, typed or pasted.
TEST(InputDecoderTest, HighBytesAreTheCharactersOfTheTerminalsSetWhenItHasOneByteACharacter) {
    struct Case {
        std::string set;
        std::string bytes;
        Events expected;
    };
    // Pastes come out as UTF-8 whatever the set, so the byte 0xfc turns into the two bytes of ü
    // inside the PasteEvent, and the control 0x85 is left out there too.
    const std::vector<Case> cases = {
        {"ISO-8859-1", "Gr\xfc\xdf", {c('G'), c('r'), c(U'ü'), c(U'ß')}},
        {"ISO-8859-1", "\xa0\xff", {c(0xA0), c(U'ÿ')}},
        // Its C1 controls are no typing; UTF-8's lead bytes are its characters.
        {"ISO-8859-1", "\x85\x9b" "A", {c('A')}},
        {"ISO-8859-1", "\xc3\xbc", {c(U'Ã'), c(U'¼')}},
        {"ISO-8859-1", "\x1b\xe9", {c(U'é', kAlt)}},
        {"ISO-8859-1", "\x1b[200~f\xfcr\r\x85\xe9\x1b[201~", {PasteEvent{"für\ré"}}},
        {"ISO-8859-15", "\xa4", {c(U'€')}},
        {"KOI8-R", "\xc1\x1b[A", {c(U'а'), k(Key::Up)}},
        // A byte the set leaves unassigned is dropped.
        {"CP1252", "\x81x", {c('x')}},
    };
    for (const Case& test : cases) {
        InputDecoder::Options options{.byteCharset = text::ByteCharset::named(test.set)};
        // Stops the test if the name finds no set; otherwise the bytes would be decoded without
        // one and the failure would mislead.
        ASSERT_TRUE(options.byteCharset) << test.set;
        EXPECT_EQ(decodeChunks({test.bytes}, options), test.expected) << test.set << " " << PasteEvent{test.bytes};
    }
    // Without a set the same bytes are broken UTF-8.
    EXPECT_EQ(decodeAll("Gr\xfcn"), (Events{c('G'), c('r'), c('n')}));
}

// The trailing x shows that decoding resumes at exactly the right byte: a sequence ended too early
// would leak its tail as text, one ended too late would eat the x. The 1000-digit cases require
// the same of sequences far longer than real ones, and an ESC inside a sequence abandons it and
// starts the next.
TEST(InputDecoderTest, UnknownSequencesAreSwallowedWhole) {
    expectCases({
        {"\x1b[99~x", {c('x')}},
        {"\x1b[?1;2cx", {c('x')}},
        {"\x1b[Ix", {c('x')}},
        {"\x1b[1;2Xx", {c('x')}},
        {"\x1b[38:5:1mx", {c('x')}},
        {"\x1b[ qx", {c('x')}},
        {"\x1b[[Zx", {c('x')}},
        {"\x1bO9zx", {c('x')}},
        {"\x1b[201~x", {c('x')}},
        {"\x1b[12\x1b[B", {k(Key::Down)}},
        {"\x1b[" + std::string(1000, '1') + "Ax", {c('x')}},
        {"\x1bO" + std::string(1000, '1') + "Px", {c('x')}},
    });
}

TEST(InputDecoderTest, TerminfoKeysComeFirst) {
    InputDecoder decoder;
    decoder.addKey("\x1b[25~", k(Key::F1, kShift));
    decoder.addKey("\x1b[3~", k(Key::Delete, kCtrl));
    // A string that does not begin with ESC does not take over typing: the x below still arrives
    // as a character.
    decoder.addKey("x", k(Key::F2));
    // These bytes begin both a registered key and built-in ones, so nothing may be decided yet.
    // Registered strings win over the built-in meaning (ESC [ 3 ~ becomes Ctrl+Delete), while ESC
    // [ 2 ~ keeps its own.
    decoder.feed("\x1b[2", 0);
    EXPECT_FALSE(decoder.hasEvents());
    decoder.feed("5~\x1b[3~x\x1b[2~", 1);
    EXPECT_EQ(drain(decoder), (Events{k(Key::F1, kShift), k(Key::Delete, kCtrl), c('x'), k(Key::Insert)}));
}

// However the bytes are split into reads, the longest key string wins; the shorter one
// is taken once the escape delay has passed without the rest.
TEST(InputDecoderTest, TerminfoKeyThatStartsALongerOneWaitsForIt) {
    InputDecoder decoder;
    decoder.addKey("\x1b[1", k(Key::F3));
    decoder.addKey("\x1b[15~", k(Key::F5, kShift));
    decoder.feed("\x1b[1", 0);
    EXPECT_FALSE(decoder.hasEvents());
    decoder.feed("5~", 1);
    EXPECT_EQ(drain(decoder), (Events{k(Key::F5, kShift)}));
    decoder.feed("\x1b[1", 2);
    decoder.timeout(2 + InputDecoder::Options{}.escapeDelayMs);
    EXPECT_EQ(drain(decoder), (Events{k(Key::F3)}));
}

TEST(InputDecoderTest, TerminfoCannotTakeOverMouseOrPaste) {
    InputDecoder decoder;
    decoder.addKey("\x1b[M", k(Key::F1));
    decoder.addKey("\x1b[200~", k(Key::F2));
    // The three bytes after M are 32, 37 and 35; less 32 each they are button 0, column 5, row 3.
    // Had the registered key won, they would have been typed as text.
    decoder.feed("\x1b[M\x20\x25\x23", 0);
    EXPECT_EQ(drain(decoder), (Events{m(MouseAction::Press, 2, 4)}));
}

// The first number is the button plus flags: 4 Shift, 16 Ctrl, 32 motion, 64 and 65 the wheel.
// Only button 0 gives presses, and a drag or release counts only after a press that was itself
// reported. Reports with too few or too many numbers are swallowed whole.
TEST(InputDecoderTest, SgrMouse) {
    expectCases({
        {"\x1b[<0;5;3M", {m(MouseAction::Press, 2, 4)}},
        {"\x1b[<0;5;3M\x1b[<0;5;3m", {m(MouseAction::Press, 2, 4), m(MouseAction::Release, 2, 4)}},
        {"\x1b[<0;1;1M\x1b[<32;2;1M\x1b[<32;3;2M\x1b[<0;3;2m",
         {m(MouseAction::Press, 0, 0), m(MouseAction::Drag, 0, 1), m(MouseAction::Drag, 1, 2),
          m(MouseAction::Release, 1, 2)}},
        {"\x1b[<32;2;1M", {}},
        {"\x1b[<0;1;1m", {}},
        {"\x1b[<64;10;10M", {m(MouseAction::WheelUp, 9, 9)}},
        {"\x1b[<65;10;10M", {m(MouseAction::WheelDown, 9, 9)}},
        {"\x1b[<2;1;1M\x1b[<2;1;1m", {}},
        {"\x1b[<1;1;1M", {}},
        {"\x1b[<4;1;1M", {m(MouseAction::Press, 0, 0, kShift)}},
        {"\x1b[<16;1;1M", {m(MouseAction::Press, 0, 0, kCtrl)}},
        {"\x1b[<0;80;25M", {m(MouseAction::Press, 24, 79)}},
        {"\x1b[<0;1Mx", {c('x')}},
        {"\x1b[<0;1;1;1Mx", {c('x')}},
    });
}

// Outside the default 80 x 25 cells a press or wheel turn is dropped, but once a press has been
// reported its drag and release are clipped, so the release is not lost: 120;40 becomes row 24,
// column 79. A number too large for 32 bits must not wrap round into a valid cell.
TEST(InputDecoderTest, MouseOutsideTheScreen) {
    expectCases({
        {"\x1b[<0;81;1M", {}},
        {"\x1b[<0;1;26M", {}},
        {"\x1b[<0;0;0M", {}},
        {"\x1b[<64;200;1M", {}},
        {"\x1b[<0;99999999999;1Mx", {c('x')}},
        {"\x1b[<0;80;25M\x1b[<32;120;40M\x1b[<0;200;1m",
         {m(MouseAction::Press, 24, 79), m(MouseAction::Drag, 24, 79), m(MouseAction::Release, 0, 79)}},
    });
}

TEST(InputDecoderTest, MouseFollowsTheScreenOrigin) {
    InputDecoder decoder;
    // The origin is added to the zero-based cell: column 10 gives 9 + 70 = 79 and row 10 gives 9 +
    // 15 = 24, the last cell. The release at column 11 lands on 80 and is clipped; the press at
    // column 12 lands on 81 and is dropped.
    decoder.setScreenOrigin(15, 70);
    decoder.feed("\x1b[<0;10;10M\x1b[<0;11;10m\x1b[<0;12;10M", 0);
    EXPECT_EQ(drain(decoder), (Events{m(MouseAction::Press, 24, 79), m(MouseAction::Release, 24, 79)}));
}

// On a screen of the terminal's size, a report beyond the 80 x 25 corner is a cell of
// it; past the screen's own edge it is dropped, and a drag is clipped to that edge.
TEST(InputDecoderTest, MouseReportsFollowTheScreenSize) {
    InputDecoder decoder;
    // Rows come first: 40 rows, 120 columns. The drag at 130;45 is clipped to row 39, column 119,
    // and the final two presses, each one cell past an edge, are dropped.
    decoder.setScreenSize(40, 120);
    decoder.feed("\x1b[<0;101;31M\x1b[<32;130;45M\x1b[<0;130;45m\x1b[<0;121;1M\x1b[<0;1;41M", 0);
    EXPECT_EQ(drain(decoder), (Events{m(MouseAction::Press, 30, 100), m(MouseAction::Drag, 39, 119),
                                      m(MouseAction::Release, 39, 119)}));
}

TEST(InputDecoderTest, X10Mouse) {
    // This older form sends button, column and row as single bytes, each raised by 32.
    auto x10 = [](int code, int x, int y) {
        return std::string("\x1b[M") + static_cast<char>(code + 32) + static_cast<char>(x + 32) +
               static_cast<char>(y + 32);
    };
    // Code 3 means release without naming a button, so without an earlier press it gives nothing.
    // Bytes below 32 make no valid report, yet all three must still be consumed or they would be
    // read as control keys.
    expectCases({
        {x10(0, 5, 3) + x10(3, 5, 3), {m(MouseAction::Press, 2, 4), m(MouseAction::Release, 2, 4)}},
        {x10(0, 1, 1) + x10(32, 4, 2), {m(MouseAction::Press, 0, 0), m(MouseAction::Drag, 1, 3)}},
        {x10(64, 2, 2), {m(MouseAction::WheelUp, 1, 1)}},
        {x10(65, 2, 2), {m(MouseAction::WheelDown, 1, 1)}},
        {x10(0, 200, 1), {}},
        {x10(3, 1, 1), {}},
        {"\x1b[M\x10\x10\x10x", {c('x')}},
    });
}

TEST(InputDecoderTest, DoubleClickFromTwoQuickPressesOnOneCell) {
    InputDecoder decoder;
    const std::string press = "\x1b[<0;5;3M";
    const std::string release = "\x1b[<0;5;3m";
    // The press at 1400 comes 400 ms after the first and makes a double click, which uses up the
    // pair: the press at 1500 is single again. The one at 1950 is 450 ms later, too late, and the
    // one at 2000 is quick enough but on another cell.
    decoder.feed(press + release, 1000);
    decoder.feed(press + release, 1400);
    decoder.feed(press + release, 1500);
    decoder.feed(press, 1950);
    decoder.feed("\x1b[<0;6;3M", 2000);
    EXPECT_EQ(drain(decoder), (Events{
                                  m(MouseAction::Press, 2, 4),
                                  m(MouseAction::Release, 2, 4),
                                  m(MouseAction::DoubleClick, 2, 4),
                                  m(MouseAction::Release, 2, 4),
                                  m(MouseAction::Press, 2, 4),
                                  m(MouseAction::Release, 2, 4),
                                  m(MouseAction::Press, 2, 4),
                                  m(MouseAction::Press, 2, 5),
                              }));
}

// Inside the brackets only the closing sequence has meaning; other escape sequences and line ends
// are kept as sent. Controls in UTF-8 and cut characters are left out, and a paste with nothing
// left gives no event.
TEST(InputDecoderTest, BracketedPaste) {
    expectCases({
        {"\x1b[200~hello\r\nworld\x1b[201~", {PasteEvent{"hello\r\nworld"}}},
        {"\x1b[200~a\nb\rc\x1b[201~x", {PasteEvent{"a\nb\rc"}, c('x')}},
        {"\x1b[200~caf\xc3\xa9 \xe2\x82\xac!\x1b[201~", {PasteEvent{"caf\xc3\xa9 \xe2\x82\xac!"}}},
        {"\x1b[200~a\xc2\x85" "b\x1b[201~", {PasteEvent{"ab"}}},
        {"\x1b[200~a\x1b" "b\x1b[A\x1b[201~", {PasteEvent{"a\x1b" "b\x1b[A"}}},
        {"\x1b[200~\x1b[201~", {}},
        {"\x1b[200~\xc3\x1b[201~", {}},
        {"\x1b[200~x\x1b[201~\x1b[A", {PasteEvent{"x"}, k(Key::Up)}},
    });
}

TEST(InputDecoderTest, PasteSplitAcrossReads) {
    // The cuts fall inside the opening bracket, a character and the closing bracket, so the
    // decoder must carry each of the three states from one feed to the next.
    EXPECT_EQ(decodeChunks({"\x1b[20", "0~hel", "lo \xe2\x95", "\x94\x1b[2", "01", "~"}),
              (Events{PasteEvent{"hello \xe2\x95\x94"}}));
}

TEST(InputDecoderTest, ConsecutiveBracketsAreOnePaste) {
    InputDecoder decoder;
    decoder.feed("\x1b[200~line1\r\x1b[201~", 0);
    decoder.feed("\x1b[200~line2\r\x1b[2", 5);
    decoder.feed("01~\x1b[", 10);
    // A closed paste is held back in case another bracket follows directly, and here ESC [ may be
    // the start of one.
    EXPECT_FALSE(decoder.hasEvents());
    decoder.feed("200~line3\x1b[201~", 15);
    // The wait starts anew with the last closing bracket: 15 + 25 = 40, so 39 is still too early.
    decoder.timeout(39);
    EXPECT_FALSE(decoder.hasEvents());
    decoder.timeout(40);
    EXPECT_EQ(drain(decoder), (Events{PasteEvent{"line1\rline2\rline3"}}));
}

TEST(InputDecoderTest, PasteIsCapped) {
    InputDecoder decoder;
    decoder.feed("\x1b[200~", 0);
    const std::string block(64 * 1024, 'x');
    // Sends 32 x 64 KiB = 2 MiB. What passes the cap is thrown away, but the closing bracket must
    // still be recognised; the z after it is typing and releases the held paste without a timeout.
    for (int i = 0; i < 32; ++i) decoder.feed(block, 1);
    decoder.feed("\x1b[201~z", 2);
    Events events = drain(decoder);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(std::get<PasteEvent>(events[0]).bytes.size(), InputDecoder::kMaxPaste);
    EXPECT_EQ(events[1], InputEvent(c('z')));
}

// One byte short of the cap, a character of more bytes is left out whole: the paste
// never passes the cap and never ends in a cut character.
TEST(InputDecoderTest, ACharacterThatWouldPassTheCapIsLeftOutWhole) {
    struct Case {
        const char* set;  // the terminal's one-byte set, or none for UTF-8
        std::string character;
        std::string utf8;
    };
    const Case cases[] = {
        {nullptr, "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
        {nullptr, "\xe2\x82\xac", "\xe2\x82\xac"},
        {"ISO-8859-1", "\xfc", "\xc3\xbc"},
    };
    for (const Case& test : cases) {
        InputDecoder::Options options;
        if (test.set) options.byteCharset = text::ByteCharset::named(test.set);
        InputDecoder decoder(options);
        // One free byte is left. The character does not fit, the y then does, and the second
        // character finds no room. The ISO-8859-1 case shows that the cap counts UTF-8 output: its
        // single input byte would fit, its two output bytes do not.
        const std::string filler(InputDecoder::kMaxPaste - 1, 'x');
        decoder.feed("\x1b[200~" + filler + test.character + "y" + test.character + "\x1b[201~z", 0);
        Events events = drain(decoder);
        ASSERT_EQ(events.size(), 2u) << test.utf8;
        EXPECT_EQ(std::get<PasteEvent>(events[0]).bytes, filler + "y") << test.utf8;
    }
    // Where it fits, it goes in.
    InputDecoder decoder;
    // Four free bytes take the four-byte character exactly, so a paste may reach the cap itself.
    const std::string filler(InputDecoder::kMaxPaste - 4, 'x');
    decoder.feed("\x1b[200~" + filler + "\xf0\x9f\x98\x80\x1b[201~z", 0);
    EXPECT_EQ(std::get<PasteEvent>(drain(decoder)[0]).bytes, filler + "\xf0\x9f\x98\x80");
}

TEST(InputDecoderTest, UnclosedPasteEndsAfterSilence) {
    InputDecoder decoder;
    decoder.feed("\x1b[200~abc", 0);
    decoder.timeout(500);
    EXPECT_FALSE(decoder.hasEvents());
    // Silence ends the paste and delivers what had arrived, so a lost closing bracket cannot
    // swallow later typing: the d is a key again.
    decoder.timeout(InputDecoder::kPasteIdleMs);
    decoder.feed("d", InputDecoder::kPasteIdleMs + 1);
    EXPECT_EQ(drain(decoder), (Events{PasteEvent{"abc"}, c('d')}));
}

// A terminal's answers to queries are never typed into the text.
TEST(InputDecoderTest, ControlStringsAreSwallowedWhole) {
    // The letter after the terminator (ESC backslash or BEL) shows where each string ended. ESC
    // with ], P, X or _ is a string only if content follows; when an ESC, a carriage return or
    // silence comes first, it is the Alt key. With content, as in 11;rgb:00, an interrupting ESC
    // discards the string and only the new sequence counts.
    expectCases({
        {"\x1b]11;rgb:0000/0000/0000\x1b\\a", {c('a')}},
        {"\x1b]10;rgb:ffff/ffff/ffff\x07" "b", {c('b')}},
        {"\x1bP1+r636f=323536\x1b\\c", {c('c')}},
        {"\x1b_Gi=1;OK\x1b\\d", {c('d')}},
        {"\x1b^private\x1b\\e", {c('e')}},
        {"\x1bXstart of string\x1b\\f", {c('f')}},
        {"x\x1b]0;title\x07\x1b]1;icon\x07" "y", {c('x'), c('y')}},
        // CAN and SUB abort a string; an ESC that starts another sequence ends it.
        {"\x1b]52;c;YWJj\x18" "g", {c('g')}},
        {"\x1bPq#0;2;0;0;0\x1a" "h", {c('h')}},
        {"\x1b]11;rgb:00\x1b[A", {k(Key::Up)}},
        {"\x1b]11;\xc3\xa9\r\x7f\x1b\\", {}},
        // The same two bytes alone are the Alt keys they also are.
        {"\x1b]", {c(']', kAlt)}},
        {"\x1bP", {c('p', {.shift = true, .alt = true})}},
        {"\x1bX", {c('x', {.shift = true, .alt = true})}},
        {"\x1b_", {c('_', kAlt)}},
        {"\x1bX\x1b[3;2~", {c('x', {.shift = true, .alt = true}), k(Key::Delete, kShift)}},
        {"\x1b]\r", {c(']', kAlt), k(Key::Enter)}},
    });
}

TEST(InputDecoderTest, ControlStringSplitAcrossReads) {
    // One cut separates the terminator's ESC from its backslash, which must be neither an Escape
    // key nor an Alt+backslash. Below, ESC ] waits at the end of a read until the next one shows
    // whether it is a string or Alt+].
    EXPECT_EQ(decodeChunks({"a\x1b", "]11;rgb:00", "00/0000/0000\x1b", "\\b"}), (Events{c('a'), c('b')}));
    EXPECT_EQ(decodeChunks({"\x1b]", "0;t\x07", "z"}), (Events{c('z')}));
}

// The ESC at the end may be half of the terminator, so it does not stand alone after the
// escape delay; only the string's own time ends it.
TEST(InputDecoderTest, UnterminatedControlStringEndsInTime) {
    InputDecoder decoder;
    decoder.feed("\x1b]11;rgb:0000\x1b", 0);
    decoder.timeout(500);
    EXPECT_FALSE(decoder.hasEvents());
    // The backslash completes the terminator begun by the held ESC, so only the q is typed.
    decoder.feed("\\q", 600);
    EXPECT_EQ(drain(decoder), (Events{c('q')}));

    decoder.feed("\x1bP1$r0m", 2000);
    decoder.feed("typed", 2500);
    // The limit runs from the start of the string at 2000; the bytes at 2500 are swallowed and do
    // not extend it. Otherwise steady typing could keep an unterminated string open.
    EXPECT_EQ(decoder.deadline(), std::optional<std::uint64_t>(2000 + InputDecoder::kStringMs));
    decoder.timeout(2000 + InputDecoder::kStringMs);
    EXPECT_EQ(decoder.deadline(), std::nullopt);
    decoder.feed("ok", 3100);
    EXPECT_EQ(drain(decoder), (Events{c('o'), c('k')}));
}

// Whatever arrives, events stay well formed and nothing is left pending afterwards.
TEST(InputDecoderTest, RandomBytesNeverBreakTheDecoder) {
    // The fixed seed repeats the same bytes on each run. Plain modulo is used because the output
    // of mt19937 is set by the standard while that of the library's distributions is not.
    std::mt19937 random(4711);
    // Three bytes in four come from this alphabet of sequence parts, since purely random bytes
    // would seldom form a sequence.
    const std::string alphabet = "\x1b[]O<;M~m0123456789ABCDHFPSZu$^\x7f\xc3\xa9\xe2\x95\x94 \r\n";
    for (int round = 0; round < 200; ++round) {
        InputDecoder decoder({.eightBitMeta = round % 2 == 0});
        std::uint64_t now = 0;
        for (int chunk = 0; chunk < 20; ++chunk) {
            std::string bytes;
            std::size_t length = random() % 40;
            for (std::size_t i = 0; i < length; ++i) {
                bytes.push_back(random() % 4 == 0 ? static_cast<char>(random() % 256)
                                                  : alphabet[random() % alphabet.size()]);
            }
            now += random() % 50;
            decoder.feed(bytes, now);
            // This time may lie ahead of the next feed's, so the decoder also meets a clock that
            // steps back.
            if (random() % 3 == 0) decoder.timeout(now + random() % 50);
        }
        decoder.timeout(now + 60'000);
        EXPECT_EQ(decoder.deadline(), std::nullopt);
        for (const InputEvent& event : drain(decoder)) {
            // No screen size is set, so the default 25 rows and 80 columns are the bounds, for
            // clipped drags and releases as well.
            if (const auto* mouse = std::get_if<MouseEvent>(&event)) {
                EXPECT_GE(mouse->row, 0);
                EXPECT_LT(mouse->row, 25);
                EXPECT_GE(mouse->col, 0);
                EXPECT_LT(mouse->col, 80);
            }
            const auto* key = std::get_if<KeyEvent>(&event);
            if (key && key->key != Key::Char) {
                EXPECT_EQ(key->ch, 0);
            }
        }
    }
}

}  // namespace
}  // namespace krx::term
