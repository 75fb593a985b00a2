#pragma once

namespace krx::forms {

// LostFocus stays last: it sizes the table of procedures.
// Resize: the screen changed its size (a window that fills it lays itself out again).
enum class Event { Load, Click, Change, DblClick, GotFocus, Resize, LostFocus };

}  // namespace krx::forms
