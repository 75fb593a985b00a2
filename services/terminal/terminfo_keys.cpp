/*
 * Turns a terminal's string capabilities into key events. terminfoKeys() asks the caller's lookup
 * for each name drawn from two constant tables: the first pairs a complete capability name with a
 * finished event, the second holds stems that get a modifier number appended. What the lookup
 * finds is added in table order, plain and shifted keys first, and nothing is kept between calls.
 */
#include "services/terminal/terminfo_keys.h"

#include <array>

namespace krx::term {

namespace {

struct NamedKey {
    const char* name;
    KeyEvent key;
};

constexpr KeyEvent plain(Key key) { return KeyEvent{key, 0, {}}; }
constexpr KeyEvent shifted(Key key) { return KeyEvent{key, 0, {.shift = true}}; }

// The size is spelled out, so removing an entry without lowering it leaves a last element whose
// null name would be turned into a string for the lookup.
constexpr std::array<NamedKey, 34> kNamedKeys = {{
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

struct ExtendedKey {
    const char* stem;
    Key key;
};

// Stems, not whole names. The shifted forms of the first two are kri and kind in the table above.
constexpr std::array<ExtendedKey, 10> kExtendedKeys = {{
    {"kUP", Key::Up},     {"kDN", Key::Down},   {"kLFT", Key::Left},  {"kRIT", Key::Right},
    {"kHOM", Key::Home},  {"kEND", Key::End},   {"kDC", Key::Delete}, {"kIC", Key::Insert},
    {"kPRV", Key::PageUp}, {"kNXT", Key::PageDown},
}};

// The xterm modifier number is one more than its bits: Shift 1, Alt 2, Ctrl 4.
constexpr Modifiers modifiersOf(int number) {
    // For example 6 gives bits 5, which is 4 + 1: Ctrl and Shift.
    const int bits = number - 1;
    return Modifiers{.shift = (bits & 1) != 0, .ctrl = (bits & 4) != 0, .alt = (bits & 2) != 0};
}

}  // namespace

std::vector<TerminfoKey> terminfoKeys(const CapabilityLookup& lookup) {
    std::vector<TerminfoKey> keys;
    for (const NamedKey& entry : kNamedKeys) {
        // Sequences are not compared, so two names with the same bytes give two entries.
        if (std::optional<std::string> sequence = lookup(entry.name)) keys.push_back({*sequence, entry.key});
    }
    // Shift alone (2) has its own names above.
    for (const ExtendedKey& entry : kExtendedKeys) {
        // From Alt (3) to Ctrl+Alt (7); 8, all three together, is not asked for.
        for (int number = 3; number <= 7; ++number) {
            std::optional<std::string> sequence = lookup(std::string(entry.stem) + std::to_string(number));
            if (sequence) keys.push_back({*sequence, KeyEvent{entry.key, 0, modifiersOf(number)}});
        }
    }
    return keys;
}

}  // namespace krx::term
