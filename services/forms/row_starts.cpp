/*
 * Remembers where the wrapped rows of a few lines begin, so a lookup searches a sorted list
 * instead of walking the text. learn adds one row at a time and, for a new line, takes a free
 * entry or the one taught longest ago. edited must hear of a text change before the next lookup;
 * it shifts, trims or drops entries. In a used entry rows is never empty, ascends and is one
 * longer than readTo.
 */
#include "services/forms/row_starts.h"

#include <algorithm>

namespace krx::forms {

void RowStarts::clear() {
    for (Line& line : m_lines) line = Line{};
}

const RowStarts::Line* RowStarts::find(std::size_t lineStart) const {
    for (const Line& line : m_lines) {
        if (line.start == lineStart) return &line;
    }
    return nullptr;
}

std::size_t RowStarts::rowAtOrBefore(std::size_t lineStart, std::size_t pos) const {
    const Line* line = find(lineStart);
    if (line == nullptr || pos < lineStart) return npos;
    // rows begins with lineStart, which is at most pos here, so the step back stays in range: rows
    // 0, 40, 78 and pos 50 give 40.
    return *(std::upper_bound(line->rows.begin(), line->rows.end(), pos) - 1);
}

std::size_t RowStarts::rowBefore(std::size_t lineStart, std::size_t start) const {
    const Line* line = find(lineStart);
    if (line == nullptr) return npos;
    const auto at = std::lower_bound(line->rows.begin(), line->rows.end(), start);
    if (at == line->rows.begin() || at == line->rows.end() || *at != start) return npos;
    return *(at - 1);
}

void RowStarts::nearestLine(std::size_t pos, std::size_t& lineStart, std::size_t& from) const {
    for (const Line& line : m_lines) {
        if (line.start == npos || line.start > pos) continue;
        const std::size_t known = std::min(line.rows.back(), pos);
        if (known >= from) {
            lineStart = line.start;
            from = known;
        }
    }
}

RowStarts::Line& RowStarts::entryFor(std::size_t lineStart) {
    Line* oldest = &m_lines[0];
    for (Line& line : m_lines) {
        if (line.start == lineStart) return line;
        if (line.start == npos || (oldest->start != npos && line.used < oldest->used)) oldest = &line;
    }
    *oldest = Line{lineStart, {lineStart}, {}, 0};
    return *oldest;
}

void RowStarts::learn(std::size_t lineStart, std::size_t start, std::size_t readTo, std::size_t next) {
    Line& line = entryFor(lineStart);
    line.used = ++m_clock;
    // A row that does not continue the last one held is dropped: a gap would make rowBefore skip
    // rows, and the searches need ascending starts.
    if (line.rows.back() != start || next <= start) return;
    line.readTo.push_back(readTo);
    line.rows.push_back(next);
}

void RowStarts::edited(std::size_t pos, std::size_t removed, std::size_t inserted) {
    for (Line& line : m_lines) {
        if (line.start == npos) continue;
        // Strictly less, so the byte just before the line, its break, survives the edit.
        if (line.start > 0 && pos + removed < line.start) {
            // Before the line break that starts the line: the whole line moves with it.
            for (std::size_t& row : line.rows) row = row - removed + inserted;
            for (std::size_t& end : line.readTo) end = end - removed + inserted;
            line.start = line.rows.front();
        } else if (pos >= line.start) {
            // The rows whose reading ended before the edit stand, and the start of the
            // first row it may have changed.
            // Later rows read further: the ends only grow, and a long line holds many.
            const auto kept = static_cast<std::size_t>(
                std::upper_bound(line.readTo.begin(), line.readTo.end(), pos) - line.readTo.begin());
            // With rows 0, 40, 78 and readTo 41, 80, an edit at 50 leaves readTo 41 and rows 0,
            // 40.
            line.readTo.resize(kept);
            line.rows.resize(kept + 1);
        } else {
            // The edit begins before the line and takes in its break, so a line may no longer
            // start here.
            line = Line{};
        }
    }
}

}  // namespace krx::forms
