#include "services/text/search.h"

#include <algorithm>

#include "services/text/letters.h"

namespace krx::text {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The needle under its case rule: every byte compared as it is, or as its lower case.
class Needle {
public:
    explicit Needle(std::string_view bytes) : m_bytes(bytes), m_exact(caseMatters(bytes)) {}

    std::size_t size() const { return m_bytes.size(); }
    bool same(char a, char b) const {
        if (m_exact) return a == b;
        return cp437LowerCase(static_cast<std::uint8_t>(a)) == cp437LowerCase(static_cast<std::uint8_t>(b));
    }
    // A match at `pos` of one piece, inside it.
    bool at(std::string_view piece, std::size_t pos) const {
        for (std::size_t i = 0; i < m_bytes.size(); ++i) {
            if (!same(piece[pos + i], m_bytes[i])) return false;
        }
        return true;
    }
    // A match at `pos` of the text, read across its pieces.
    bool at(TextPieces text, std::size_t pos) const {
        const std::size_t split = text.first.size();
        if (pos + size() <= split) return at(text.first, pos);
        if (pos >= split) return at(text.second, pos - split);
        for (std::size_t i = 0; i < m_bytes.size(); ++i) {
            const std::size_t k = pos + i;
            if (!same(k < split ? text.first[k] : text.second[k - split], m_bytes[i])) return false;
        }
        return true;
    }
    // The first match starting in [from, to) of one piece, inside it, or npos.
    std::size_t firstIn(std::string_view piece, std::size_t from, std::size_t to) const {
        if (piece.size() < size()) return npos;
        to = std::min(to, piece.size() - size() + 1);
        if (m_exact) {
            const std::size_t found = piece.find(m_bytes, from);
            return found < to ? found : npos;
        }
        for (std::size_t pos = from; pos < to; ++pos) {
            if (at(piece, pos)) return pos;
        }
        return npos;
    }

private:
    std::string_view m_bytes;
    bool m_exact;
};

// The first match starting in [from, to) of the text, or npos: inside the first piece,
// across the split, inside the second.
std::size_t firstIn(TextPieces text, const Needle& needle, std::size_t from, std::size_t to) {
    to = std::min(to, text.size() - needle.size() + 1);
    if (from >= to) return npos;
    const std::size_t split = text.first.size();
    if (const std::size_t found = needle.firstIn(text.first, from, to); found != npos) return found;
    const std::size_t across = split >= needle.size() ? split - needle.size() + 1 : 0;
    for (std::size_t pos = std::max(from, across); pos < std::min(to, split); ++pos) {
        if (needle.at(text, pos)) return pos;
    }
    if (to <= split) return npos;
    const std::size_t found = needle.firstIn(text.second, from > split ? from - split : 0, to - split);
    return found == npos ? npos : split + found;
}

// The last match starting in [from, to) of the text, or npos.
std::size_t lastIn(TextPieces text, const Needle& needle, std::size_t from, std::size_t to) {
    for (std::size_t pos = std::min(to, text.size() - needle.size() + 1); pos > from; --pos) {
        if (needle.at(text, pos - 1)) return pos - 1;
    }
    return npos;
}

}  // namespace

bool caseMatters(std::string_view needle) {
    return std::any_of(needle.begin(), needle.end(), [](char c) { return isCp437UpperCase(static_cast<std::uint8_t>(c)); });
}

bool matchesAt(TextPieces text, std::size_t pos, std::string_view needle) {
    if (pos > text.size() || text.size() - pos < needle.size()) return false;
    return Needle(needle).at(text, pos);
}

std::optional<Found> findText(TextPieces text, std::string_view needle, std::size_t from,
                              SearchDirection direction) {
    if (needle.empty() || needle.size() > text.size()) return std::nullopt;
    from = std::min(from, text.size());
    const Needle match(needle);
    const bool forward = direction == SearchDirection::Forward;
    std::size_t at = forward ? firstIn(text, match, from, npos) : lastIn(text, match, 0, from);
    if (at != npos) return Found{at, false};
    at = forward ? firstIn(text, match, 0, from) : lastIn(text, match, from, npos);
    if (at != npos) return Found{at, true};
    return std::nullopt;
}

}  // namespace krx::text
