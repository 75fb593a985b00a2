#include "services/text/search.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "services/text/letters.h"
#include "services/text/utf8.h"

namespace krx::text {

namespace {

constexpr std::size_t npos = std::string_view::npos;
// The text is searched in pieces of about this many bytes (more for a long needle), each
// copied in its searched form; memmem finds a needle in time linear in both.
constexpr std::size_t kChunk = std::size_t{1} << 16;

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

char byteAt(TextPieces text, std::size_t pos) {
    return pos < text.first.size() ? text.first[pos] : text.second[pos - text.first.size()];
}

bool continuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The step of UTF-8 at pos of the text, read across its pieces.
Utf8Step utf8StepIn(TextPieces text, std::size_t pos) {
    const std::size_t split = text.first.size();
    if (pos >= split) return utf8StepAt(text.second, pos - split);
    if (split - pos >= 4) return utf8StepAt(text.first, pos);
    std::array<char, 4> bytes{};
    std::size_t n = 0;
    for (; n < bytes.size() && pos + n < text.size(); ++n) bytes[n] = byteAt(text, pos + n);
    return utf8StepAt(std::string_view(bytes.data(), n), 0);
}

// The form a match is looked for in: the bytes as they are when case matters, else
// each character's lower case. A letter and its lower case take the same bytes, in
// UTF-8 too, for every letter that has a case here: a match is as long as the needle,
// and positions in the form are positions in the text. A UTF-8 byte that forms no
// character stays as it is, and matches only itself.
class SearchForm {
public:
    SearchForm(std::string_view needle, Encoding encoding)
        : m_encoding(encoding), m_exact(caseMatters(needle, encoding)), m_fold(byteFold(encoding)) {
        fold({needle, {}}, 0, needle.size(), m_needle);
    }

    const std::string& needle() const { return m_needle; }
    // Where a folding piece may start: a UTF-8 character's first byte.
    std::size_t pieceStart(TextPieces text, std::size_t pos) const {
        if (m_exact || m_encoding != Encoding::Utf8) return pos;
        for (int back = 0; back < 3 && pos > 0 && pos < text.size() && continuationByte(byteAt(text, pos)); ++back) --pos;
        return pos;
    }
    // Bytes [from, from + length) of the text in the searched form, into `out`.
    void fold(TextPieces text, std::size_t from, std::size_t length, std::string& out) const {
        out.clear();
        const std::size_t end = from + length;
        if (m_exact || m_encoding != Encoding::Utf8) {
            const std::size_t split = text.first.size();
            if (from < split) out.append(text.first.substr(from, std::min(end, split) - from));
            if (end > split) out.append(text.second.substr(std::max(from, split) - split, end - std::max(from, split)));
            if (!m_exact) {
                for (char& byte : out) byte = static_cast<char>(m_fold[static_cast<unsigned char>(byte)]);
            }
            return;
        }
        for (std::size_t pos = from; pos < end;) {
            const Utf8Step step = utf8StepIn(text, pos);
            if (!step.valid || pos + step.length > end) {
                out += byteAt(text, pos++);
                continue;
            }
            appendUtf8(out, lowerCase(step.value));
            pos += step.length;
        }
    }

private:
    Encoding m_encoding;
    bool m_exact;
    const ByteFold& m_fold;
    std::string m_needle;
};

std::size_t chunkFor(const SearchForm& form) { return std::max(kChunk, 4 * form.needle().size()); }

std::size_t firstHit(std::string_view haystack, std::string_view needle) {
    const void* hit = ::memmem(haystack.data(), haystack.size(), needle.data(), needle.size());
    return hit == nullptr ? npos : static_cast<std::size_t>(static_cast<const char*>(hit) - haystack.data());
}

// The first match starting in [from, to) of the text, or npos.
std::size_t firstIn(TextPieces text, const SearchForm& form, std::size_t from, std::size_t to) {
    const std::size_t m = form.needle().size();
    to = std::min(to, text.size() - m + 1);
    std::string folded;
    for (std::size_t start = from; start < to;) {
        const std::size_t end = std::min(to, start + chunkFor(form));
        const std::size_t piece = form.pieceStart(text, start);
        // Every match starting before `end` lies whole in [piece, end + m - 1).
        form.fold(text, piece, end + m - 1 - piece, folded);
        const std::size_t hit = firstHit(std::string_view(folded).substr(start - piece), form.needle());
        if (hit != npos && start + hit < end) return start + hit;
        start = end;
    }
    return npos;
}

// The last match starting in [from, to) of the text, or npos: the first match of the
// reversed needle in the reversed piece.
std::size_t lastIn(TextPieces text, const SearchForm& form, std::size_t from, std::size_t to) {
    const std::size_t m = form.needle().size();
    to = std::min(to, text.size() - m + 1);
    const std::string reversedNeedle(form.needle().rbegin(), form.needle().rend());
    std::string folded;
    for (std::size_t end = to; end > from;) {
        const std::size_t start = end - std::min(end - from, chunkFor(form));
        const std::size_t piece = form.pieceStart(text, start);
        form.fold(text, piece, end + m - 1 - piece, folded);
        std::reverse(folded.begin(), folded.end());
        const std::size_t hit = firstHit(folded, reversedNeedle);
        if (hit != npos) {
            const std::size_t pos = end + m - 1 - hit - m;
            if (pos >= from) return pos;
            return npos;
        }
        end = start;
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
    if (needle.empty() || pos > text.size() || text.size() - pos < needle.size()) return false;
    return firstIn(text, SearchForm(needle, encoding), pos, pos + 1) == pos;
}

std::optional<Found> findText(TextPieces text, std::string_view needle, std::size_t from,
                              SearchDirection direction, Encoding encoding) {
    if (needle.empty() || needle.size() > text.size()) return std::nullopt;
    from = std::min(from, text.size());
    const SearchForm form(needle, encoding);
    const bool forward = direction == SearchDirection::Forward;
    std::size_t at = forward ? firstIn(text, form, from, npos) : lastIn(text, form, 0, from);
    if (at != npos) return Found{at, false};
    at = forward ? firstIn(text, form, 0, from) : lastIn(text, form, from, npos);
    if (at != npos) return Found{at, true};
    return std::nullopt;
}

}  // namespace krx::text
