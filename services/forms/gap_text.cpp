#include "services/forms/gap_text.h"

#include <algorithm>
#include <cstring>

namespace krx::forms {

namespace {

// Room a widened gap keeps beyond the bytes that needed it, so that typing on does not
// widen it again at once.
constexpr std::size_t kSpareRoom = 4096;

}  // namespace

void GapText::assign(std::string_view bytes) {
    m_buffer.assign(bytes);
    m_gapStart = m_gapEnd = bytes.size();
}

void GapText::replace(std::size_t pos, std::size_t length, std::string_view bytes) {
    if (pos <= m_gapStart && pos + length >= m_gapStart) {
        // A range that reaches the gap joins it where it stands: nothing moves.
        m_gapEnd += pos + length - m_gapStart;
        m_gapStart = pos;
    } else {
        moveGap(pos);
        m_gapEnd += length;
    }
    if (bytes.size() > gapSize()) widenGap(bytes.size());
    std::copy(bytes.begin(), bytes.end(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_gapStart));
    m_gapStart += bytes.size();
}

std::string GapText::substr(std::size_t pos, std::size_t length) const { return range(pos, length).joined(); }

bool GapText::holdsAt(std::size_t pos, std::string_view bytes) const { return range(pos, bytes.size()) == bytes; }

std::size_t GapText::find(char byte, std::size_t pos, std::size_t length) const {
    const text::TextPieces in = range(pos, length);
    if (const void* hit = std::memchr(in.first.data(), byte, in.first.size())) {
        return pos + static_cast<std::size_t>(static_cast<const char*>(hit) - in.first.data());
    }
    if (const void* hit = std::memchr(in.second.data(), byte, in.second.size())) {
        return pos + in.first.size() + static_cast<std::size_t>(static_cast<const char*>(hit) - in.second.data());
    }
    return npos;
}

std::size_t GapText::findLast(char byte, std::size_t pos, std::size_t length) const {
    const text::TextPieces in = range(pos, length);
    if (const void* hit = ::memrchr(in.second.data(), byte, in.second.size())) {
        return pos + in.first.size() + static_cast<std::size_t>(static_cast<const char*>(hit) - in.second.data());
    }
    if (const void* hit = ::memrchr(in.first.data(), byte, in.first.size())) {
        return pos + static_cast<std::size_t>(static_cast<const char*>(hit) - in.first.data());
    }
    return npos;
}

std::size_t GapText::count(char byte, std::size_t pos, std::size_t length) const {
    const text::TextPieces in = range(pos, length);
    return static_cast<std::size_t>(std::count(in.first.begin(), in.first.end(), byte) +
                                    std::count(in.second.begin(), in.second.end(), byte));
}

std::string_view GapText::spanAcrossGap(std::size_t pos, std::size_t length) const {
    const text::TextPieces in = range(pos, length);
    m_spanCopy.assign(in.first);
    m_spanCopy.append(in.second);
    return m_spanCopy;
}

std::string_view GapText::view() const {
    moveGap(size());
    return {m_buffer.data(), m_gapStart};
}

text::TextPieces GapText::range(std::size_t pos, std::size_t length) const {
    const std::size_t end = pos + length;
    const std::size_t split = std::clamp(m_gapStart, pos, end);
    return {std::string_view(m_buffer.data() + pos, split - pos),
            std::string_view(m_buffer.data() + split + gapSize(), end - split)};
}

// The bytes between the gap and `pos` go to its other side.
void GapText::moveGap(std::size_t pos) const {
    char* const bytes = m_buffer.data();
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

// At least `room` bytes of gap, in a new buffer.
void GapText::widenGap(std::size_t room) {
    const std::size_t after = m_buffer.size() - m_gapEnd;
    std::string wider(size() + room + kSpareRoom, '\0');
    std::copy_n(m_buffer.begin(), m_gapStart, wider.begin());
    std::copy_n(m_buffer.end() - static_cast<std::ptrdiff_t>(after), after, wider.end() - static_cast<std::ptrdiff_t>(after));
    m_gapEnd = wider.size() - after;
    m_buffer.swap(wider);
}

}  // namespace krx::forms
