#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// The editing box's layout written apart from TextEditor, for the property test and the
// fuzz target to hold its drawing and its cursor to. No test framework: the fuzz target
// uses it too.
namespace krx::forms::reference {

// Between the CR and the LF of a pair, where the cursor and the block ends never stand.
inline bool insidePair(std::string_view text, std::size_t pos) {
    return pos > 0 && pos < text.size() && text[pos - 1] == '\r' && text[pos] == '\n';
}

struct Row {
    std::size_t start;
    std::size_t length;
    bool broken;   // ended by a line break
    bool wrapped;  // going on in the row below
};

// The rows of a whole text, line by line: a line of at most `cols` bytes is one row; a
// longer one gives a row that ends after its last blank within `cols` bytes (or holds
// `cols` bytes when there is none) and goes on in the row below. CR LF and a lone LF end
// a line.
inline std::vector<Row> rowsOf(std::string_view text, std::size_t cols) {
    std::vector<Row> rows;
    std::size_t line = 0;
    for (;;) {
        std::size_t end = line;
        while (end < text.size() && text[end] != '\n' && text.substr(end, 2) != "\r\n") ++end;
        std::size_t pos = line;
        while (end - pos > cols) {
            const std::size_t blank = text.substr(pos, cols).rfind(' ');
            const std::size_t length = blank == std::string_view::npos ? cols : blank + 1;
            rows.push_back({pos, length, false, true});
            pos += length;
        }
        const bool broken = end < text.size();
        rows.push_back({pos, end - pos, broken, false});
        if (!broken) break;
        line = end + (text[end] == '\r' ? 2 : 1);
    }
    return rows;
}

// The cell a position is drawn in: a wrapped row's end is the start of the row below,
// a line's last row holds its end, in a cell of its own where the row has room and else
// at the start of the row below (past the last row for the text's end). `found` is
// false when it is on none.
struct Place {
    std::size_t row;
    std::size_t col;
    bool found;
};

inline Place placeOf(const std::vector<Row>& rows, std::size_t cols, std::size_t pos) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::size_t last = rows[r].start + (rows[r].wrapped ? rows[r].length - 1 : rows[r].length);
        if (pos < rows[r].start || pos > last) continue;
        if (pos - rows[r].start == cols) return {r + 1, 0, true};
        return {r, pos - rows[r].start, true};
    }
    return {rows.size(), 0, false};
}

}  // namespace krx::forms::reference
