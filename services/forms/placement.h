#pragma once

#include "services/forms/rect.h"

namespace krx::forms {

// Where a window designed for the 80 x 25 screen opens on a screen of the given size,
// each way on its own: centred where the screen is larger than the design's, where
// designed when it fits, moved in as far as it must, and at the top or left edge when
// it is larger than the screen (the view then keeps its focused part in sight). The
// size is always the designed one.
Rect placeOnScreen(const Rect& designed, const Rect& screen);

}  // namespace krx::forms
