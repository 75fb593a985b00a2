#pragma once

#include <cstdint>
#include <optional>

#include "services/terminal/events.h"

namespace krx::term {

// Asks the terminal which of Shift, Ctrl and Alt are held now.
class ShiftStateQuery {
public:
    virtual ~ShiftStateQuery() = default;
    // The Linux console's shift state byte (bit 0 Shift, bit 2 Ctrl, bit 3 Alt), or
    // nothing when the question fails.
    virtual std::optional<std::uint8_t> shiftState() = 0;
};

// The Linux console sends the cursor keys, Del, Ins and F4 alike with Shift or Ctrl held
// and without, so the state is asked for as such a key comes and its modifiers added:
// Shift+Left marks a block, Ctrl+F4 closes a window. Other keys, and keys whose bytes
// already carry modifiers, are left as they are without asking; so is the key when the
// question fails.
KeyEvent consoleKey(KeyEvent key, ShiftStateQuery& query);

}  // namespace krx::term
