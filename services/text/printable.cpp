#include "services/text/printable.h"

#include "services/text/locale_charset.h"
#include "services/text/utf8.h"

namespace krx::text {

namespace {

// The most chars one character takes as shown: a C1 control's two bytes, escaped.
constexpr std::size_t kMostShown = 8;

bool isControl(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch < 0xA0); }

// Writes the character at bytes[at] as it shows into out (room for kMostShown chars)
// and moves at past it; returns how many chars it wrote.
std::size_t showNext(std::string_view bytes, std::size_t& at, TerminalText terminal, char* out) noexcept {
    constexpr std::string_view kHex = "0123456789abcdef";
    const auto b = static_cast<unsigned char>(bytes[at]);
    Utf8Step step{b, 1, b < 0x80};
    if (terminal == TerminalText::Utf8 && b >= 0x80) step = utf8StepAt(bytes, at);
    const std::string_view character = bytes.substr(at, step.length);
    at += step.length;
    if (step.valid && !isControl(step.value)) {
        character.copy(out, character.size());
        return character.size();
    }
    std::size_t length = 0;
    for (char c : character) {
        const auto e = static_cast<unsigned char>(c);
        out[length++] = '\\';
        out[length++] = 'x';
        out[length++] = kHex[e >> 4];
        out[length++] = kHex[e & 15];
    }
    return length;
}

}  // namespace

TerminalText userTerminalText() { return localeIsUtf8() ? TerminalText::Utf8 : TerminalText::Ascii; }

std::string printable(std::string_view bytes, TerminalText terminal) {
    std::string out;
    out.reserve(bytes.size());
    char shown[kMostShown];
    for (std::size_t at = 0; at < bytes.size();) out.append(shown, showNext(bytes, at, terminal, shown));
    return out;
}

std::size_t printableInto(std::string_view bytes, TerminalText terminal, std::span<char> out) noexcept {
    std::size_t length = 0;
    char shown[kMostShown];
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n = showNext(bytes, at, terminal, shown);
        if (length + n > out.size()) break;
        for (std::size_t i = 0; i < n; ++i) out[length + i] = shown[i];
        length += n;
    }
    return length;
}

}  // namespace krx::text
