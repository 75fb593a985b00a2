#include "services/text/search.h"

#include <algorithm>

#include "services/text/letters.h"

namespace krx::text {

namespace {

constexpr std::size_t npos = std::string_view::npos;

std::uint8_t byteAt(std::string_view text, std::size_t pos) { return static_cast<std::uint8_t>(text[pos]); }

bool sameIgnoringCase(std::string_view text, std::size_t pos, std::string_view needle) {
    for (std::size_t i = 0; i < needle.size(); ++i) {
        if (cp437LowerCase(byteAt(text, pos + i)) != cp437LowerCase(byteAt(needle, i))) return false;
    }
    return true;
}

bool same(std::string_view text, std::size_t pos, std::string_view needle, bool exact) {
    return exact ? text.compare(pos, needle.size(), needle) == 0 : sameIgnoringCase(text, pos, needle);
}

// The first match starting in [from, to), or npos.
std::size_t firstIn(std::string_view text, std::string_view needle, std::size_t from, std::size_t to, bool exact) {
    const std::size_t last = std::min(to, text.size() - needle.size() + 1);
    if (exact) {
        const std::size_t at = text.find(needle, from);
        return at < last ? at : npos;
    }
    for (std::size_t pos = from; pos < last; ++pos) {
        if (sameIgnoringCase(text, pos, needle)) return pos;
    }
    return npos;
}

// The last match starting in [from, to), or npos.
std::size_t lastIn(std::string_view text, std::string_view needle, std::size_t from, std::size_t to, bool exact) {
    for (std::size_t pos = std::min(to, text.size() - needle.size() + 1); pos > from; --pos) {
        if (same(text, pos - 1, needle, exact)) return pos - 1;
    }
    return npos;
}

}  // namespace

bool caseMatters(std::string_view needle) {
    return std::any_of(needle.begin(), needle.end(), [](char c) { return isCp437UpperCase(static_cast<std::uint8_t>(c)); });
}

bool matchesAt(std::string_view text, std::size_t pos, std::string_view needle) {
    if (pos > text.size() || text.size() - pos < needle.size()) return false;
    return same(text, pos, needle, caseMatters(needle));
}

std::optional<Found> findText(std::string_view text, std::string_view needle, std::size_t from,
                              SearchDirection direction) {
    if (needle.empty() || needle.size() > text.size()) return std::nullopt;
    from = std::min(from, text.size());
    const bool exact = caseMatters(needle);
    const bool forward = direction == SearchDirection::Forward;
    std::size_t at = forward ? firstIn(text, needle, from, npos, exact) : lastIn(text, needle, 0, from, exact);
    if (at != npos) return Found{at, false};
    at = forward ? firstIn(text, needle, 0, from, exact) : lastIn(text, needle, from, npos, exact);
    if (at != npos) return Found{at, true};
    return std::nullopt;
}

}  // namespace krx::text
