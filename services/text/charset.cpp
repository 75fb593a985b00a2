#include "services/text/charset.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "services/text/cp437.h"
#include "services/text/utf8.h"

namespace krx::text {
namespace {

using Upper = std::array<std::pair<char32_t, std::uint8_t>, 128>;

// The characters of bytes 0x80-0xFF sorted by code point; each byte has its own.
Upper buildUpper() {
    Upper table{};
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const auto b = static_cast<std::uint8_t>(byte);
        table[static_cast<std::size_t>(byte - 0x80)] = {cp437ToUnicode(b), b};
    }
    std::sort(table.begin(), table.end());
    return table;
}

// The byte of a character in file text: exact, without the look-alikes typing accepts.
std::optional<std::uint8_t> exactByte(char32_t ch) {
    if (ch < 0x80) return static_cast<std::uint8_t>(ch);
    static const Upper upper = buildUpper();
    auto it = std::lower_bound(upper.begin(), upper.end(), ch,
                               [](const auto& entry, char32_t key) { return entry.first < key; });
    if (it == upper.end() || it->first != ch) return std::nullopt;
    return it->second;
}

// The character of a byte in file text: ASCII below 0x80, the glyph above.
char32_t characterOf(unsigned char b) { return b < 0x80 ? b : cp437ToUnicode(b); }

// Where the run of ASCII bytes from `at` ends: ASCII is the same byte in every set here,
// so a run goes across whole, eight bytes looked at a time.
std::size_t asciiRunEnd(std::string_view bytes, std::size_t at) {
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, 8);
        if ((word & kHigh) != 0) break;
    }
    while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80) ++at;
    return at;
}

}  // namespace

std::optional<std::string> cp437FromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t ascii = asciiRunEnd(utf8, at);
        out.append(utf8.substr(at, ascii - at));
        at = ascii;
        if (at == utf8.size()) break;
        const Utf8Step step = utf8StepAt(utf8, at);
        if (!step.valid) return std::nullopt;
        const std::optional<std::uint8_t> byte = exactByte(step.value);
        if (!byte) return std::nullopt;
        out += static_cast<char>(*byte);
        at += step.length;
    }
    return out;
}

std::string cp437FromTyped(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const Utf8Step step = utf8StepAt(utf8, at);
        at += step.length;
        if (!step.valid) continue;
        if (std::optional<std::uint8_t> byte = step.value < 0x80 ? static_cast<std::uint8_t>(step.value) : unicodeToCp437(step.value)) {
            out += static_cast<char>(*byte);
        }
    }
    return out;
}

std::string utf8FromCp437(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (std::size_t at = 0; at < cp437.size(); ++at) {
        const std::size_t ascii = asciiRunEnd(cp437, at);
        out.append(cp437.substr(at, ascii - at));
        at = ascii;
        if (at == cp437.size()) break;
        appendUtf8(out, characterOf(static_cast<unsigned char>(cp437[at])));
    }
    return out;
}

std::optional<std::string> cp437FromLatin1(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (char c : latin1) {
        const std::optional<std::uint8_t> byte = exactByte(static_cast<unsigned char>(c));
        if (!byte) return std::nullopt;
        out += static_cast<char>(*byte);
    }
    return out;
}

std::optional<std::string> latin1FromCp437(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (char c : cp437) {
        const char32_t ch = characterOf(static_cast<unsigned char>(c));
        if (ch > 0xFF) return std::nullopt;
        out += static_cast<char>(ch);
    }
    return out;
}

}  // namespace krx::text
