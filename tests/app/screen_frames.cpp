/*
 * Finds a box on the screen by its title, going from the title's row out to the corners beside it
 * and then down to the bottom ones.
 */
#include "tests/app/screen_frames.h"

#include <string>

namespace krx::app {

std::optional<Frame> frameAround(const term::ScreenBuffer& screen, std::string_view title) {
    for (int row = 0; row < screen.rows(); ++row) {
        const std::string text = screen.rowText(row);
        const std::size_t at = text.find(title);
        if (at == std::string::npos) continue;
        // The row text has one code page 437 byte per cell, so an offset is a column; 0xC9 is ╔
        // and 0xBB is ╗.
        const std::size_t left = text.rfind('\xC9', at);
        const std::size_t right = text.find('\xBB', at + title.size());
        if (left == std::string::npos || right == std::string::npos) continue;
        Frame frame{row, static_cast<int>(left), 0, static_cast<int>(right)};
        // The first lower row with both corners in the same columns closes the frame; without one,
        // the search goes on to later rows.
        for (int below = row + 1; below < screen.rows(); ++below) {
            if (screen.at(below, frame.left).glyph == U'╚' && screen.at(below, frame.right).glyph == U'╝') {
                frame.bottom = below;
                return frame;
            }
        }
    }
    return std::nullopt;
}

}  // namespace krx::app
