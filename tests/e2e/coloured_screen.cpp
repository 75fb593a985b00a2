/*
 * Turns captured terminal text with its escape sequences into rows of cells, so that a test can
 * ask which glyph and colours stand at a row and column. The constructor walks the bytes once: SGR
 * sequences go through sgrParameters into a single SgrState, and a glyph is stored with the
 * colours that state gives at that moment. The lookups read the stored rows and parse nothing
 * again.
 */
#include "tests/e2e/coloured_screen.h"

#include <cstddef>

namespace krx::e2e {

namespace {

// ANSI colours are RGB in their low bits, DOS colours BGR; the swap is its own inverse.
int dosColour(int ansi) { return (ansi & 8) | (ansi & 2) | ((ansi & 1) << 2) | ((ansi & 4) >> 2); }

// The list starts with one 0, so the empty text of ESC[m reads as a reset; "38;5;9" gives 38, 5,
// 9.
std::vector<int> sgrParameters(std::string_view text) {
    std::vector<int> parameters(1, 0);
    for (char c : text) {
        if (c == ';' || c == ':') {
            parameters.push_back(0);
        } else if (c >= '0' && c <= '9') {
            parameters.back() = parameters.back() * 10 + (c - '0');
        }
    }
    return parameters;
}

class SgrState {
public:
    void apply(const std::vector<int>& parameters) {
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const int p = parameters[i];
            if (p == 0) {
                *this = SgrState();
            } else if (p == 7) {
                m_reverse = true;
            } else if (p == 27) {
                m_reverse = false;
            } else if (p >= 30 && p <= 37) {
                // 31 is ANSI 1, which becomes DOS 4; in the bright range below, 93 is ANSI 11 and
                // becomes DOS 14.
                m_colours.foreground = dosColour(p - 30);
            } else if (p >= 90 && p <= 97) {
                m_colours.foreground = dosColour(p - 90 + 8);
            } else if (p == 39) {
                m_colours.foreground = -1;
            } else if (p >= 40 && p <= 47) {
                m_colours.background = dosColour(p - 40);
            } else if (p >= 100 && p <= 107) {
                m_colours.background = dosColour(p - 100 + 8);
            } else if (p == 49) {
                m_colours.background = -1;
            } else if (p == 38 || p == 48) {
                int& target = p == 38 ? m_colours.foreground : m_colours.background;
                // Moves i past the colour's own parameters; otherwise the 5 and N of "38;5;N"
                // would be read as codes of their own.
                target = extendedColour(parameters, i);
            }
        }
    }

    ColouredScreen::Colours colours() const {
        // Reverse is applied on reading: the stored pair stays as it was set, so code 27 brings it
        // back, and a colour set while reversed lands on the right side.
        if (!m_reverse) return m_colours;
        return {m_colours.background, m_colours.foreground};
    }

private:
    // "38;5;N" or "38;2;R;G;B"; i is left on the last parameter taken.
    static int extendedColour(const std::vector<int>& parameters, std::size_t& i) {
        if (i + 2 < parameters.size() && parameters[i + 1] == 5) {
            i += 2;
            // "38;5;9" gives dosColour(9), which is 12; an index from 16 up has no DOS number.
            return parameters[i] < 16 ? dosColour(parameters[i]) : -2;
        }
        if (i + 4 < parameters.size() && parameters[i + 1] == 2) {
            i += 4;
            return -2;
        }
        return -2;
    }

    ColouredScreen::Colours m_colours;
    bool m_reverse = false;
};

std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

ColouredScreen::ColouredScreen(std::string_view captured) {
    // One state serves the whole capture, so a colour set in one row holds in the next until a
    // sequence changes it.
    SgrState state;
    m_rows.emplace_back();
    for (std::size_t i = 0; i < captured.size();) {
        const char c = captured[i];
        if (c == '\n') {
            m_rows.emplace_back();
            ++i;
        } else if (c == '\x1b' && i + 1 < captured.size() && captured[i + 1] == '[') {
            std::size_t end = i + 2;
            while (end < captured.size() && (captured[end] < 0x40 || captured[end] > 0x7E)) ++end;
            // A sequence with another final byte is skipped whole and takes no cell, which keeps
            // the columns aligned.
            if (end < captured.size() && captured[end] == 'm') {
                state.apply(sgrParameters(captured.substr(i + 2, end - i - 2)));
            }
            i = end + 1;
        } else {
            const std::size_t length = utf8Length(static_cast<unsigned char>(c));
            m_rows.back().push_back(Cell{std::string(captured.substr(i, length)), state.colours()});
            i += length;
        }
    }
    // A line feed at the end of the capture opens a row that gets no cells; only that last one is
    // dropped, so blank rows further up keep their numbers.
    if (m_rows.back().empty()) m_rows.pop_back();
}

ColouredScreen::Colours ColouredScreen::at(int row, int col) const {
    if (row < 0 || col < 0 || static_cast<std::size_t>(row) >= m_rows.size()) return {};
    const std::vector<Cell>& cells = m_rows[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(col) >= cells.size()) return {};
    return cells[static_cast<std::size_t>(col)].colours;
}

std::string ColouredScreen::glyph(int row, int col) const {
    if (row < 0 || col < 0 || static_cast<std::size_t>(row) >= m_rows.size()) return " ";
    const std::vector<Cell>& cells = m_rows[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(col) >= cells.size()) return " ";
    return cells[static_cast<std::size_t>(col)].glyph;
}

std::optional<ColouredScreen::Position> ColouredScreen::find(std::string_view text) const {
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        const std::vector<Cell>& cells = m_rows[row];
        for (std::size_t col = 0; col < cells.size(); ++col) {
            // Glyphs are joined from col on until they cover text, so the column found counts
            // cells, not bytes: after "é" the next cell is 1, not 2. A match never runs over the
            // end of a row.
            std::string joined;
            for (std::size_t k = col; k < cells.size() && joined.size() < text.size(); ++k) joined += cells[k].glyph;
            if (joined.starts_with(text)) return Position{static_cast<int>(row), static_cast<int>(col)};
        }
    }
    return std::nullopt;
}

}  // namespace krx::e2e
