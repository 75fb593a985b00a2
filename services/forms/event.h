#pragma once

namespace krx::forms {

// LostFocus stays last: it sizes the table of procedures.
enum class Event { Load, Click, Change, DblClick, GotFocus, LostFocus };

}  // namespace krx::forms
