/*
 * Adds the held modifiers to keys that arrive without them, asking the query only for the keys
 * hidesModifiers lists.
 */
#include "services/terminal/console_keys.h"

namespace krx::term {
namespace {

// The console's bits: KG_SHIFT, KG_CTRL and KG_ALT.
constexpr std::uint8_t kShiftBit = 1 << 0;
constexpr std::uint8_t kCtrlBit = 1 << 2;
constexpr std::uint8_t kAltBit = 1 << 3;

bool hidesModifiers(Key key) {
    switch (key) {
    case Key::Up:
    case Key::Down:
    case Key::Left:
    case Key::Right:
    case Key::Home:
    case Key::End:
    case Key::PageUp:
    case Key::PageDown:
    case Key::Delete:
    case Key::Insert:
    case Key::F4: return true;
    default: return false;
    }
}

}  // namespace

KeyEvent consoleKey(KeyEvent key, ShiftStateQuery& query) {
    // Modifiers decoded from the key's own bytes win, since the state asked for below would
    // replace them.
    if (!hidesModifiers(key.key) || key.mods != Modifiers{}) return key;
    const std::optional<std::uint8_t> state = query.shiftState();
    if (!state) return key;
    // A state of 5 (bits 0 and 2) gives Shift and Ctrl; other bits are ignored.
    key.mods = Modifiers{(*state & kShiftBit) != 0, (*state & kCtrlBit) != 0, (*state & kAltBit) != 0};
    return key;
}

}  // namespace krx::term
