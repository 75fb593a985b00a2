#include "services/text/search.h"

#include <algorithm>
#include <array>

#include "services/text/letters.h"
#include "services/text/utf8.h"

namespace krx::text {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Each byte's lower case in a character set of one byte a character.
using ByteFold = std::array<std::uint8_t, 256>;

const ByteFold& byteFold(Encoding encoding) {
    static const ByteFold cp437 = [] {
        ByteFold fold{};
        for (int b = 0; b < 256; ++b) fold[static_cast<std::size_t>(b)] = cp437LowerCase(static_cast<std::uint8_t>(b));
        return fold;
    }();
    static const ByteFold latin1 = [] {
        ByteFold fold{};
        for (int b = 0; b < 256; ++b) fold[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(lowerCase(char32_t(b)));
        return fold;
    }();
    return encoding == Encoding::Latin1 ? latin1 : cp437;
}

// A UTF-8 character's lower case, or a byte that forms none, as it is (apart from
// every character).
char32_t foldedUtf8(const Utf8Step& step, char byte) {
    return step.valid ? lowerCase(step.value) : 0x80000000u | static_cast<unsigned char>(byte);
}

// The UTF-8 step at pos of the text, read across its pieces, and its first byte.
Utf8Step utf8StepIn(TextPieces text, std::size_t pos, char& first) {
    const std::size_t split = text.first.size();
    if (pos >= split) {
        first = text.second[pos - split];
        return utf8StepAt(text.second, pos - split);
    }
    first = text.first[pos];
    if (split - pos >= 4) return utf8StepAt(text.first, pos);
    std::array<char, 4> bytes{};
    std::size_t n = 0;
    for (; n < bytes.size() && pos + n < text.size(); ++n) {
        const std::size_t k = pos + n;
        bytes[n] = k < split ? text.first[k] : text.second[k - split];
    }
    return utf8StepAt(std::string_view(bytes.data(), n), 0);
}

// The needle under its case rule, in the text's character set.
class Needle {
public:
    Needle(std::string_view bytes, Encoding encoding)
        : m_bytes(bytes), m_encoding(encoding), m_exact(caseMatters(bytes, encoding)), m_fold(byteFold(encoding)) {}

    std::size_t size() const { return m_bytes.size(); }

    bool at(TextPieces text, std::size_t pos) const {
        if (!m_exact && m_encoding == Encoding::Utf8) return utf8At(text, pos);
        const std::size_t split = text.first.size();
        if (pos + size() <= split) return bytesAt(text.first, pos);
        if (pos >= split) return bytesAt(text.second, pos - split);
        for (std::size_t i = 0; i < m_bytes.size(); ++i) {
            const std::size_t k = pos + i;
            if (!sameByte(k < split ? text.first[k] : text.second[k - split], m_bytes[i])) return false;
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
            if (at({piece, {}}, pos)) return pos;
        }
        return npos;
    }

private:
    bool sameByte(char a, char b) const {
        if (m_exact) return a == b;
        return m_fold[static_cast<unsigned char>(a)] == m_fold[static_cast<unsigned char>(b)];
    }
    bool bytesAt(std::string_view piece, std::size_t pos) const {
        for (std::size_t i = 0; i < m_bytes.size(); ++i) {
            if (!sameByte(piece[pos + i], m_bytes[i])) return false;
        }
        return true;
    }
    // Character by character: a character and its lower case take the same bytes in
    // UTF-8 for every letter that has a case here, so a match is as long as the needle.
    bool utf8At(TextPieces text, std::size_t pos) const {
        for (std::size_t i = 0; i < m_bytes.size();) {
            const Utf8Step wanted = utf8StepAt(m_bytes, i);
            char byte = 0;
            const Utf8Step found = utf8StepIn(text, pos + i, byte);
            if (found.length != wanted.length || foldedUtf8(found, byte) != foldedUtf8(wanted, m_bytes[i])) {
                return false;
            }
            i += wanted.length;
        }
        return true;
    }

    std::string_view m_bytes;
    Encoding m_encoding;
    bool m_exact;
    const ByteFold& m_fold;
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

bool caseMatters(std::string_view needle, Encoding encoding) {
    switch (encoding) {
    case Encoding::Cp437:
        return std::any_of(needle.begin(), needle.end(),
                           [](char c) { return isCp437UpperCase(static_cast<std::uint8_t>(c)); });
    case Encoding::Latin1:
        return std::any_of(needle.begin(), needle.end(),
                           [](char c) { return isUpperCase(static_cast<unsigned char>(c)); });
    case Encoding::Utf8:
        for (std::size_t i = 0; i < needle.size();) {
            const Utf8Step step = utf8StepAt(needle, i);
            if (step.valid && isUpperCase(step.value)) return true;
            i += step.length;
        }
        return false;
    }
    return false;
}

bool matchesAt(TextPieces text, std::size_t pos, std::string_view needle, Encoding encoding) {
    if (pos > text.size() || text.size() - pos < needle.size()) return false;
    return Needle(needle, encoding).at(text, pos);
}

std::optional<Found> findText(TextPieces text, std::string_view needle, std::size_t from,
                              SearchDirection direction, Encoding encoding) {
    if (needle.empty() || needle.size() > text.size()) return std::nullopt;
    from = std::min(from, text.size());
    const Needle match(needle, encoding);
    const bool forward = direction == SearchDirection::Forward;
    std::size_t at = forward ? firstIn(text, match, from, npos) : lastIn(text, match, 0, from);
    if (at != npos) return Found{at, false};
    at = forward ? firstIn(text, match, 0, from) : lastIn(text, match, from, npos);
    if (at != npos) return Found{at, true};
    return std::nullopt;
}

}  // namespace krx::text
