/*
 * Picks the top left cell for a designed window by applying one rule to rows and columns
 * separately.
 */
#include "services/forms/placement.h"

#include <algorithm>

#include "services/terminal/screen_buffer.h"

namespace krx::forms {

namespace {

int place(int designedAt, int size, int screenSize, int designScreenSize) {
    if (size >= screenSize) return 0;
    if (screenSize > designScreenSize) return (screenSize - size) / 2;
    // The first return keeps the upper bound positive, as clamp needs: 10 rows designed at 20 on a
    // 25-row screen open at 15.
    return std::clamp(designedAt, 0, screenSize - size);
}

}  // namespace

Rect placeOnScreen(const Rect& designed, const Rect& screen) {
    return Rect{screen.top + place(designed.top, designed.height, screen.height, term::ScreenBuffer::kRows),
                screen.left + place(designed.left, designed.width, screen.width, term::ScreenBuffer::kCols),
                designed.height, designed.width};
}

}  // namespace krx::forms
