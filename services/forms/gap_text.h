#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "services/text/text_pieces.h"

namespace krx::forms {

// The bytes of an editor's text with a gap where it was last edited: the bytes before
// the gap, spare room, the bytes after it. An edit first moves the gap to its place,
// which moves only the bytes in between, so typing on in one place moves nothing and
// the rest of a long text stays where it lies. Bytes are bytes: any value, NUL too.
//
// Reads take the bytes where they lie. Where the gap stands is not part of the text:
// view() moves it while the text stays the same.
class GapText {
public:
    static constexpr std::size_t npos = std::string_view::npos;

    std::size_t size() const { return m_buffer.size() - gapSize(); }
    char operator[](std::size_t pos) const { return m_buffer[pos < m_gapStart ? pos : pos + gapSize()]; }

    void assign(std::string_view bytes);
    // Bytes [pos, pos + length) become `bytes`, which must not lie in this text.
    void replace(std::size_t pos, std::size_t length, std::string_view bytes);

    // Ranges [pos, pos + length) lie inside the text.
    std::string substr(std::size_t pos, std::size_t length) const;
    bool holdsAt(std::size_t pos, std::string_view bytes) const;
    // The position of the first (last) `byte` in the range, or npos.
    std::size_t find(char byte, std::size_t pos, std::size_t length) const;
    std::size_t findLast(char byte, std::size_t pos, std::size_t length) const;
    // How many times `byte` occurs in the range.
    std::size_t count(char byte, std::size_t pos, std::size_t length) const;
    // The range side by side, for a few bytes such as a row's: where they lie, or a copy
    // when the gap splits them, which lasts until the next span.
    std::string_view span(std::size_t pos, std::size_t length) const {
        if (pos + length <= m_gapStart) return {m_buffer.data() + pos, length};
        if (pos >= m_gapStart) return {m_buffer.data() + pos + gapSize(), length};
        return spanAcrossGap(pos, length);
    }

    // The whole text as it lies, before the gap and after it: valid until the next edit
    // or view(), and nothing is moved to take it.
    text::TextPieces pieces() const { return range(0, size()); }
    // The whole text side by side, valid until the next edit: the gap moves to the end,
    // which moves the bytes after it, so this is for rare readers only.
    std::string_view view() const;

private:
    std::size_t gapSize() const { return m_gapEnd - m_gapStart; }
    std::string_view spanAcrossGap(std::size_t pos, std::size_t length) const;
    // The range's part before the gap and its part after it.
    text::TextPieces range(std::size_t pos, std::size_t length) const;
    void moveGap(std::size_t pos) const;
    void widenGap(std::size_t room);

    // The gap is [m_gapStart, m_gapEnd) of the buffer.
    mutable std::string m_buffer;
    mutable std::size_t m_gapStart = 0;
    mutable std::size_t m_gapEnd = 0;
    mutable std::string m_spanCopy;
};

}  // namespace krx::forms
