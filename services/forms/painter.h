#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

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
    // Code page 437 bytes, one cell each.
    void text(int row, int col, std::string_view bytes, int fg, int bg) const;
    // Cells as they are; a wide glyph the clip cuts leaves a blank.
    void cells(int row, int col, std::span<const term::Cell> cells) const;
    void fill(int row, int col, int height, int width, std::uint8_t glyph, int fg, int bg) const;
    void frame(int row, int col, int height, int width, FrameStyle style, int fg, int bg) const;
    // Row r of the frame around rows [0, height) and columns [0, width): a line with its
    // corners, or the two sides.
    void frameRow(int r, int height, int width, FrameStyle style, int fg, int bg) const;
    // Copies what the clip shows of row `from` into row `to`; nothing when either row
    // is outside the clip.
    void copyRow(int from, int to) const;
    // The stamp of the screen row under one of the painter's rows (see
    // ScreenBuffer::rowStamp); 0 for a row outside the clip.
    std::uint64_t rowStamp(int row) const {
        const int r = m_originRow + row;
        return r >= m_clip.top && r < m_clip.bottom() && m_clip.width > 0 ? m_screen->rowStamp(r) : 0;
    }
    // The stamps of rows 0..count-1, as rowStamp gives them, into `stamps`.
    void rowStamps(int count, std::vector<std::uint64_t>& stamps) const;
    // Whether rows 0..stamps.size()-1 carry these stamps, as rowStamp gives them.
    bool carries(std::span<const std::uint64_t> stamps) const;

    // The screen drawn into; and this painter drawing into another screen instead.
    const term::ScreenBuffer& screen() const { return *m_screen; }
    Painter onto(term::ScreenBuffer& screen) const {
        Painter other = *this;
        other.m_screen = &screen;
        return other;
    }

    // Painters that draw into the same cells of the same screen compare equal.
    bool operator==(const Painter&) const = default;
    // Puts the text cursor at (row, col) when that cell is visible through the clip.
    void cursor(int row, int col) const;

private:
    // Of the painter's rows 0..count-1, those inside the clip: the screen's stamps of
    // rows [first, first + inside) stand for them, and every other row's is 0.
    struct ClipRows {
        int first = 0;
        int inside = 0;
    };
    ClipRows clipRows(int count) const;
    std::span<const std::uint64_t> screenStamps(ClipRows rows) const;

    term::ScreenBuffer* m_screen;
    int m_originRow = 0;
    int m_originCol = 0;
    Rect m_clip;
};

}  // namespace krx::forms
