/*
 * Checks how terminfoKeys turns named capabilities into pairs of byte sequence and key event. A
 * map stands in for the terminal's description, so a test decides exactly which names exist.
 */
#include "services/terminal/terminfo_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/terminal/event_print.h"

namespace krx::term {
namespace {

// The lambda owns the map through its capture, so the lookup stays valid after this function
// returns. A name not in the map gives nullopt, not an empty sequence.
CapabilityLookup descriptionOf(std::map<std::string, std::string> capabilities) {
    return [capabilities = std::move(capabilities)](const std::string& name) -> std::optional<std::string> {
        auto found = capabilities.find(name);
        if (found == capabilities.end()) return std::nullopt;
        return found->second;
    };
}

constexpr KeyEvent key(Key k, Modifiers mods = {}) { return KeyEvent{k, 0, mods}; }

// Each capability name, as a description of rxvt's kind spells its keys (none of them
// in the xterm form the decoder knows without a description), gives its key.
TEST(TerminfoKeys, EachNameGivesItsKeyAndModifiers) {
    struct Case {
        const char* name;
        const char* sequence;
        KeyEvent expected;
    };
    // A trailing digit is one more than a sum of shift 1, alt 2 and ctrl 4: kRIT4 leaves 3, shift
    // and alt, while kUP7 leaves 6, alt and ctrl. Names without a digit carry their modifiers
    // themselves, as kLFT does shift.
    const Case cases[] = {
        {"kcub1", "\x1b[D", key(Key::Left)},
        {"kf1", "\x1b[11~", key(Key::F1)},
        {"kcbt", "\x1b[Z", key(Key::Tab, {.shift = true})},
        {"kLFT", "\x1b[d", key(Key::Left, {.shift = true})},
        {"kri", "\x1b[a", key(Key::Up, {.shift = true})},
        {"kind", "\x1b[b", key(Key::Down, {.shift = true})},
        {"kDC", "\x1b[3$", key(Key::Delete, {.shift = true})},
        {"kIC", "\x1b[2$", key(Key::Insert, {.shift = true})},
        {"kNXT", "\x1b[6$", key(Key::PageDown, {.shift = true})},
        {"kLFT3", "\x1b\x1b[D", key(Key::Left, {.alt = true})},
        {"kRIT4", "\x1b\x1b[c", key(Key::Right, {.shift = true, .alt = true})},
        {"kLFT5", "\x1bOd", key(Key::Left, {.ctrl = true})},
        {"kDC5", "\x1b[3^", key(Key::Delete, {.ctrl = true})},
        {"kHOM6", "\x1b[7@", key(Key::Home, {.shift = true, .ctrl = true})},
        {"kUP7", "\x1b\x1bOa", key(Key::Up, {.ctrl = true, .alt = true})},
        {"kEND5", "\x1b[8^", key(Key::End, {.ctrl = true})},
        {"kPRV3", "\x1b\x1b[5~", key(Key::PageUp, {.alt = true})},
    };
    for (const Case& c : cases) {
        const std::vector<TerminfoKey> keys = terminfoKeys(descriptionOf({{c.name, c.sequence}}));
        // Must be an ASSERT: it leaves the test before front() is called on an empty vector.
        ASSERT_EQ(keys.size(), 1u) << c.name;
        EXPECT_EQ(keys.front(), (TerminfoKey{c.sequence, c.expected})) << c.name << " gave " << keys.front().key;
    }
}

// Modifier numbers outside 3..7 and names the table does not know give nothing.
TEST(TerminfoKeys, OnlyKnownNamesAreTaken) {
    // All names share one description, so a single one wrongly taken makes the result non-empty.
    // kLFT8 would be shift, alt and ctrl together by the digit rule, yet it must be refused.
    const std::vector<TerminfoKey> keys = terminfoKeys(descriptionOf({
        {"kLFT2", "\x1b[1;2D"}, {"kLFT8", "\x1b[1;8D"}, {"kDN9", "x"}, {"kxIN", "\x1b[I"}, {"smcup", "\x1b[?1049h"},
    }));
    EXPECT_TRUE(keys.empty());
}

}  // namespace
}  // namespace krx::term
