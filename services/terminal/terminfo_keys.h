#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/terminal/events.h"

namespace krx::term {

struct TerminfoKey {
    std::string sequence;
    KeyEvent key;
    bool operator==(const TerminfoKey&) const = default;
};

// A terminal description's string capability by name; nothing when it has none.
using CapabilityLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The keys a terminal description names: the plain keys, their shifted forms (kLFT,
// kDC, ...) and the extended names that carry the xterm modifier number (kDC5 is
// Ctrl+Del, kLFT3 Alt+Left, kUP7 Ctrl+Alt+Up). A key the description lacks is left out.
std::vector<TerminfoKey> terminfoKeys(const CapabilityLookup& lookup);

}  // namespace krx::term
