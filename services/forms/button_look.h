#pragma once

#include "services/forms/access_key.h"
#include "services/forms/painter.h"

namespace krx::forms {

// A command button filling height x width at the painter's origin. Three rows or
// more: a single frame with the caption centred on the middle row; the focused
// button gets a double frame and its caption shown inverse. One or two rows:
// "[ caption ]" on the first row.
void drawButton(const Painter& painter, int height, int width, const AccessText& caption, int fg, int bg,
                bool focused, bool enabled);

}  // namespace krx::forms
