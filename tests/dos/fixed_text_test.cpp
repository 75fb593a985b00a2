/*
 * Checks that FixedText fills a buffer owned by the caller, keeps it NUL-terminated and remembers
 * whether anything was cut. Each case builds its text by a run of appends, then compares the view,
 * the C string and the cut flag.
 */
#include "services/dos/fixed_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace krx::dos {
namespace {

using namespace std::string_view_literals;

struct Case {
    const char* name;
    std::function<void(FixedText&)> build;
    std::string_view text;
    bool cut;
};

// A buffer of 8 chars holds 7 and the NUL.
TEST(FixedText, HoldsWhatFitsNulTerminatedAndTellsWhatWasCut) {
    // "exit " takes 5 of the 7 places, so 143 is cut to 14. A NUL is dropped and counts as cut. An
    // escape goes in whole or not at all: after abcd, \x1b needs 4 places and 3 are left, so it is
    // omitted, and cut stays false.
    const Case cases[] = {
        {"nothing", [](FixedText&) {}, "", false},
        {"text and numbers", [](FixedText& t) { t.append("s."); t.appendNumber(0); t.appendNumber(42); }, "s.042",
         false},
        {"exactly full", [](FixedText& t) { t.append("1234567"); }, "1234567", false},
        {"one too many", [](FixedText& t) { t.append("12345678"); }, "1234567", true},
        {"a number past the end", [](FixedText& t) { t.append("exit "); t.appendNumber(143); }, "exit 14", true},
        {"a NUL inside", [](FixedText& t) { t.append("a\0b"sv); }, "ab", true},
        {"printable, escaped", [](FixedText& t) { t.appendPrintable("a\x1b", text::TerminalText::Ascii); }, "a\\x1b",
         false},
        {"printable, whole escapes only", [](FixedText& t) { t.appendPrintable("abcd\x1b", text::TerminalText::Ascii); },
         "abcd", false},
    };
    for (const Case& c : cases) {
        char buffer[8];
        // Filling with X means a missing terminator cannot be hidden by a zero that happened to be
        // in the buffer.
        std::memset(buffer, 'X', sizeof buffer);
        FixedText text(buffer);
        c.build(text);
        EXPECT_EQ(text.view(), c.text) << c.name;
        EXPECT_STREQ(text.c_str(), std::string(c.text).c_str()) << c.name;
        EXPECT_EQ(text.cut(), c.cut) << c.name;
    }
}

}  // namespace
}  // namespace krx::dos
