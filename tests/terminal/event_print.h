/*
 * Declares stream operators beside the event types, where gtest finds them by argument-dependent
 * lookup when a comparison fails and needs its values printed.
 */
#pragma once

#include <ostream>

#include "services/terminal/events.h"

// Readable events in test failure messages.
namespace krx::term {

std::ostream& operator<<(std::ostream& out, const Modifiers& mods);
std::ostream& operator<<(std::ostream& out, const KeyEvent& event);
std::ostream& operator<<(std::ostream& out, const MouseEvent& event);
std::ostream& operator<<(std::ostream& out, const PasteEvent& event);
std::ostream& operator<<(std::ostream& out, const InputEvent& event);

}  // namespace krx::term
