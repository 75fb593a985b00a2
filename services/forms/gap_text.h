#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "services/text/text_pieces.h"

namespace krx::forms {

// A place in a text whose count of line breaks (LF bytes) before it is known: a
// reader's last answer, from which the next is counted.
struct LineMark {
    std::size_t pos = 0;
    std::size_t breaks = 0;
};

// The bytes of an editor's text with a gap where it was last edited: the bytes before
// the gap, spare room, the bytes after it. An edit first moves the gap to its place,
// which moves only the bytes in between, so typing on in one place moves nothing and
// the rest of a long text stays where it lies. Bytes are bytes: any value, NUL too.
//
// Only assign() and replace() move or change a byte: every read is const and takes the
// bytes where they lie, so what a read returns stays valid until the next of those two.
// Positions and ranges must lie inside the text; the builds that test assert it.
class GapText {
public:
    static constexpr std::size_t npos = std::string_view::npos;

    GapText() { assign({}); }
    GapText(const GapText& other) { *this = other; }
    GapText& operator=(const GapText& other);
    GapText(GapText&&) noexcept = default;
    GapText& operator=(GapText&&) noexcept = default;

    std::size_t size() const { return m_capacity - gapSize(); }
    char operator[](std::size_t pos) const;

    void assign(std::string_view bytes);
    // Bytes [pos, pos + length) become `bytes`, which must not lie in this text.
    void replace(std::size_t pos, std::size_t length, std::string_view bytes);

    // Ranges [pos, pos + length).
    std::string substr(std::size_t pos, std::size_t length) const;
    // The same into `out`, whose storage is reused.
    void copyTo(std::size_t pos, std::size_t length, std::string& out) const;
    bool holdsAt(std::size_t pos, std::string_view bytes) const;
    // The position of the first (last) `byte` in the range, or npos.
    std::size_t find(char byte, std::size_t pos, std::size_t length) const;
    std::size_t findLast(char byte, std::size_t pos, std::size_t length) const;
    // The range as it lies: its part before the gap and its part after it.
    text::TextPieces pieces(std::size_t pos, std::size_t length) const;
    // The whole text as it lies.
    text::TextPieces pieces() const { return pieces(0, size()); }

    // Line breaks: all of them, and those before `pos`, counted from the nearest place
    // known (the start, the end, or `near`), so that the cost is the distance from
    // there: a reader that asks near its last answer walks only what lies between.
    std::size_t breaks() const { return m_breaks; }
    std::size_t breaksBefore(std::size_t pos, LineMark near = {}) const;
    // Where the line after `breaks` line breaks starts (0 for none), found the same way;
    // the text's end past its last line.
    std::size_t lineStartAfter(std::size_t breaks, LineMark near = {}) const;
    // The line breaks in [pos, pos + length).
    std::size_t countBreaks(std::size_t pos, std::size_t length) const;

private:
    std::size_t gapSize() const { return m_gapEnd - m_gapStart; }

    void moveGap(std::size_t pos);
    void widenGap(std::size_t room);

    // The gap is [m_gapStart, m_gapEnd) of the buffer. The buffer is left as allocated
    // where no byte was written: a long text's spare room takes no memory until used.
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_capacity = 0;
    std::size_t m_gapStart = 0;
    std::size_t m_gapEnd = 0;
    // The line breaks in the whole text.
    std::size_t m_breaks = 0;
};

}  // namespace krx::forms
