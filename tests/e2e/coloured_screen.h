#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace krx::e2e {

// A pane as capture-pane -e prints it, read back cell by cell: the glyph and the colours
// that its SGR sequences set.
class ColouredScreen {
public:
    // DOS colour numbers 0..15; -1 is the terminal's default, -2 a colour outside the sixteen.
    struct Colours {
        int foreground = -1;
        int background = -1;
        bool operator==(const Colours&) const = default;
    };
    struct Position {
        int row = 0;
        int col = 0;
    };

    explicit ColouredScreen(std::string_view captured);

    // Colours of a cell; the defaults for a cell past the end of its row.
    Colours at(int row, int col) const;
    Colours at(Position position) const { return at(position.row, position.col); }
    // The glyph of a cell, UTF-8; a blank for a cell past the end of its row.
    std::string glyph(int row, int col) const;
    // Where text first stands, reading rows from the top.
    std::optional<Position> find(std::string_view text) const;

private:
    struct Cell {
        std::string glyph;
        Colours colours;
    };
    std::vector<std::vector<Cell>> m_rows;
};

}  // namespace krx::e2e
