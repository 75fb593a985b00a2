#include "services/forms/gap_text.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <functional>

namespace krx::forms {

namespace {

// Room a gap keeps beyond the bytes that needed it, so that typing on does not widen it
// again at once: a share of the text, so that a long text is copied seldom.
std::size_t spareRoom(std::size_t size) { return std::max<std::size_t>(4096, size / 32); }

// Whether `bytes` lies in the storage [from, from + size).
[[maybe_unused]] bool liesIn(std::string_view bytes, const char* from, std::size_t size) {
    const std::less<const char*> before;
    return !bytes.empty() && !before(bytes.data(), from) && before(bytes.data(), from + size);
}

// Eight bytes at a time: a long text is counted at load and after long jumps.
std::size_t lineFeedsIn(std::string_view bytes) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = kOnes * 0x80;
    std::size_t count = 0;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        word ^= kOnes * '\n';
        // The high bit of each byte that is not zero now, that is, not a line feed; the
        // multiplication adds those eight bits up in the top byte.
        const std::uint64_t others = (((word & ~kHigh) + ~kHigh) | word) & kHigh;
        count += 8 - static_cast<std::size_t>(((others >> 7) * kOnes) >> 56);
    }
    for (; i < bytes.size(); ++i) count += bytes[i] == '\n';
    return count;
}

}  // namespace

char GapText::operator[](std::size_t pos) const {
    assert(pos < size());
    return m_buffer[pos < m_gapStart ? pos : pos + gapSize()];
}

// The same text with its gap in the same place; the gap's bytes are not copied.
GapText& GapText::operator=(const GapText& other) {
    if (this == &other) return *this;
    std::unique_ptr<char[]> buffer(new char[other.m_capacity]);
    std::copy_n(other.m_buffer.get(), other.m_gapStart, buffer.get());
    std::copy_n(other.m_buffer.get() + other.m_gapEnd, other.m_capacity - other.m_gapEnd, buffer.get() + other.m_gapEnd);
    m_buffer = std::move(buffer);
    m_capacity = other.m_capacity;
    m_gapStart = other.m_gapStart;
    m_gapEnd = other.m_gapEnd;
    m_breaks = other.m_breaks;
    return *this;
}

void GapText::assign(std::string_view bytes) {
    const std::size_t capacity = bytes.size() + spareRoom(bytes.size());
    std::unique_ptr<char[]> buffer(new char[capacity]);
    std::copy(bytes.begin(), bytes.end(), buffer.get());
    m_buffer = std::move(buffer);
    m_capacity = capacity;
    m_gapStart = bytes.size();
    m_gapEnd = capacity;
    m_breaks = countBreaks(0, bytes.size());
}

void GapText::replace(std::size_t pos, std::size_t length, std::string_view bytes) {
    assert(pos <= size() && length <= size() - pos);
    assert(!liesIn(bytes, m_buffer.get(), m_capacity));
    const std::size_t removedBreaks = countBreaks(pos, length);
    if (pos <= m_gapStart && pos + length >= m_gapStart) {
        // A range that reaches the gap joins it where it stands: nothing moves.
        m_gapEnd += pos + length - m_gapStart;
        m_gapStart = pos;
    } else {
        moveGap(pos);
        m_gapEnd += length;
    }
    if (bytes.size() > gapSize()) widenGap(bytes.size());
    std::copy(bytes.begin(), bytes.end(), m_buffer.get() + m_gapStart);
    m_gapStart += bytes.size();
    const std::size_t inserted = lineFeedsIn(bytes);
    m_breaks = m_breaks - removedBreaks + inserted;
}

std::string GapText::substr(std::size_t pos, std::size_t length) const { return pieces(pos, length).joined(); }

void GapText::copyTo(std::size_t pos, std::size_t length, std::string& out) const {
    const text::TextPieces in = pieces(pos, length);
    out.assign(in.first);
    out.append(in.second);
}

bool GapText::holdsAt(std::size_t pos, std::string_view bytes) const { return pieces(pos, bytes.size()) == bytes; }

std::size_t GapText::find(char byte, std::size_t pos, std::size_t length) const {
    const text::TextPieces in = pieces(pos, length);
    if (const void* hit = std::memchr(in.first.data(), byte, in.first.size())) {
        return pos + static_cast<std::size_t>(static_cast<const char*>(hit) - in.first.data());
    }
    if (const void* hit = std::memchr(in.second.data(), byte, in.second.size())) {
        return pos + in.first.size() + static_cast<std::size_t>(static_cast<const char*>(hit) - in.second.data());
    }
    return npos;
}

std::size_t GapText::findLast(char byte, std::size_t pos, std::size_t length) const {
    const text::TextPieces in = pieces(pos, length);
    if (const void* hit = ::memrchr(in.second.data(), byte, in.second.size())) {
        return pos + in.first.size() + static_cast<std::size_t>(static_cast<const char*>(hit) - in.second.data());
    }
    if (const void* hit = ::memrchr(in.first.data(), byte, in.first.size())) {
        return pos + static_cast<std::size_t>(static_cast<const char*>(hit) - in.first.data());
    }
    return npos;
}

text::TextPieces GapText::pieces(std::size_t pos, std::size_t length) const {
    assert(pos <= size() && length <= size() - pos);
    const std::size_t end = pos + length;
    const std::size_t split = std::clamp(m_gapStart, pos, end);
    return {std::string_view(m_buffer.get() + pos, split - pos),
            std::string_view(m_buffer.get() + split + gapSize(), end - split)};
}

// The bytes between the gap and `pos` go to its other side.
void GapText::moveGap(std::size_t pos) {
    assert(pos <= size());
    char* const bytes = m_buffer.get();
    if (gapSize() == 0) {
        m_gapStart = m_gapEnd = pos;
    } else if (pos < m_gapStart) {
        const std::size_t moved = m_gapStart - pos;
        std::memmove(bytes + m_gapEnd - moved, bytes + pos, moved);
        m_gapStart -= moved;
        m_gapEnd -= moved;
    } else if (pos > m_gapStart) {
        const std::size_t moved = pos - m_gapStart;
        std::memmove(bytes + m_gapStart, bytes + m_gapEnd, moved);
        m_gapStart += moved;
        m_gapEnd += moved;
    }
}

std::size_t GapText::countBreaks(std::size_t pos, std::size_t length) const {
    const text::TextPieces in = pieces(pos, length);
    return lineFeedsIn(in.first) + lineFeedsIn(in.second);
}

std::size_t GapText::breaksBefore(std::size_t pos, LineMark near) const {
    assert(pos <= size() && near.pos <= size());
    const LineMark marks[] = {{0, 0}, {size(), m_breaks}, near};
    const auto distance = [pos](const LineMark& mark) { return mark.pos > pos ? mark.pos - pos : pos - mark.pos; };
    const LineMark& from = *std::min_element(std::begin(marks), std::end(marks), [&](const LineMark& a, const LineMark& b) {
        return distance(a) < distance(b);
    });
    return from.pos <= pos ? from.breaks + countBreaks(from.pos, pos - from.pos)
                           : from.breaks - countBreaks(pos, from.pos - pos);
}

std::size_t GapText::lineStartAfter(std::size_t breaks, LineMark near) const {
    if (breaks == 0) return 0;
    if (breaks > m_breaks) return size();
    // A mark at a line's start, or one inside the line of the break sought, is walked from.
    const LineMark marks[] = {{0, 0}, {size(), m_breaks}, near};
    const auto distance = [breaks](const LineMark& mark) {
        return mark.breaks > breaks ? mark.breaks - breaks : breaks - mark.breaks;
    };
    const LineMark& from = *std::min_element(std::begin(marks), std::end(marks), [&](const LineMark& a, const LineMark& b) {
        return distance(a) < distance(b);
    });
    std::size_t at = from.pos;
    if (from.breaks < breaks) {
        // Forward over the breaks still to come; the last one found ends the line before.
        for (std::size_t n = from.breaks; n < breaks; ++n) at = find('\n', at, size() - at) + 1;
        return at;
    }
    // Back over the breaks before the mark down to the one sought, then to its line's start.
    for (std::size_t n = from.breaks; n >= breaks; --n) {
        const std::size_t lf = findLast('\n', 0, at);
        if (n == breaks) return lf + 1;
        at = lf;
    }
    return at;
}

// At least `room` bytes of gap, in a new buffer.
void GapText::widenGap(std::size_t room) {
    const std::size_t after = m_capacity - m_gapEnd;
    const std::size_t capacity = size() + room + spareRoom(size());
    std::unique_ptr<char[]> wider(new char[capacity]);
    std::copy_n(m_buffer.get(), m_gapStart, wider.get());
    std::copy_n(m_buffer.get() + m_gapEnd, after, wider.get() + capacity - after);
    m_gapEnd = capacity - after;
    m_capacity = capacity;
    m_buffer = std::move(wider);
}

}  // namespace krx::forms
