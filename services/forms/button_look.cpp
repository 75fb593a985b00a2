/*
 * Draws a button in the richest form its size allows: a frame from 3 by 3, brackets from two
 * columns, bare text in one column. The caption is then cut to the room inside, centred, and drawn
 * with swapped colours when focused.
 */
#include "services/forms/button_look.h"

#include <algorithm>

#include "services/forms/look.h"
#include "services/forms/menu_bar.h"

namespace krx::forms {

void drawButton(const Painter& painter, int height, int width, const AccessText& caption, int fg, int bg,
                bool focused, bool enabled) {
    if (height <= 0 || width <= 0) return;
    painter.fill(0, 0, height, width, ' ', fg, bg);
    int row = 0;
    int inner = width;
    int innerLeft = 0;
    if (height >= 3 && width >= 3) {
        painter.frame(0, 0, height, width, focused ? FrameStyle::Double : FrameStyle::Single, fg, bg);
        // An even height takes the upper of the two middle rows: height 4 gives row 1.
        row = (height - 1) / 2;
        inner = width - 2;
        innerLeft = 1;
    } else if (width >= 2) {
        painter.put(0, 0, '[', fg, bg);
        painter.put(0, width - 1, ']', fg, bg);
        inner = width - 2;
        innerLeft = 1;
    }
    AccessText shown = caption;
    if (static_cast<int>(shown.shown.size()) > inner) shown.shown.resize(static_cast<std::size_t>(std::max(0, inner)));
    // If the cut removed the key's character, nothing may be highlighted, as the position would
    // lie past the text.
    if (shown.keyPos >= static_cast<int>(shown.shown.size())) shown.keyPos = -1;
    int length = static_cast<int>(shown.shown.size());
    // An odd spare cell goes to the right: 10 cells inside and 5 characters leave 2 before and 3
    // after.
    int col = innerLeft + (inner - length) / 2;
    int textFg = enabled ? fg : kDisabledFg;
    int textBg = bg;
    if (focused) {
        std::swap(textFg, textBg);
        // The inverse bar reaches one cell beyond the caption on each side, but is clamped so that
        // it does not overwrite the frame or the brackets.
        int padLeft = std::max(innerLeft, col - 1);
        int padRight = std::min(innerLeft + inner, col + length + 1);
        painter.fill(row, padLeft, 1, padRight - padLeft, ' ', textFg, textBg);
    }
    // On a background of the key colour itself the key would vanish, so it takes colour 15 there.
    int keyFg = textBg == kMenuKeyFg ? 15 : kMenuKeyFg;
    drawAccessText(painter, row, col, shown, textFg, textBg, enabled ? keyFg : textFg);
}

}  // namespace krx::forms
