#pragma once

#include <cstdint>
#include <string_view>

#include "services/forms/rect.h"
#include "services/terminal/screen_buffer.h"

namespace krx::forms {

enum class FrameStyle { Single, Double };

// Draws into the screen buffer through an origin and a clip rectangle, so a control
// draws in its own coordinates and never spills outside its window.
class Painter {
public:
    explicit Painter(term::ScreenBuffer& screen);

    // A painter whose origin is (row, col) of this one, clipped to height x width there.
    Painter area(int row, int col, int height, int width) const;

    void put(int row, int col, std::uint8_t glyph, int fg, int bg) const;
    void text(int row, int col, std::string_view bytes, int fg, int bg) const;
    void fill(int row, int col, int height, int width, std::uint8_t glyph, int fg, int bg) const;
    void frame(int row, int col, int height, int width, FrameStyle style, int fg, int bg) const;
    // Copies what the clip shows of row `from` into row `to`; nothing when either row
    // is outside the clip.
    void copyRow(int from, int to) const;
    // The stamp of the screen row under one of the painter's rows (see
    // ScreenBuffer::rowStamp); 0 for a row outside the clip.
    std::uint64_t rowStamp(int row) const {
        const int r = m_originRow + row;
        return r >= m_clip.top && r < m_clip.bottom() && m_clip.width > 0 ? m_screen->rowStamp(r) : 0;
    }

    // Painters that draw into the same cells of the same screen compare equal.
    bool operator==(const Painter&) const = default;
    // Puts the text cursor at (row, col) when that cell is visible through the clip.
    void cursor(int row, int col) const;

private:
    term::ScreenBuffer* m_screen;
    int m_originRow = 0;
    int m_originCol = 0;
    Rect m_clip;
};

}  // namespace krx::forms
