#include "services/dos/printable.h"

#include "services/dos/locale_charset.h"
#include "services/dos/utf8.h"

namespace krx::dos {

namespace {

void appendEscaped(std::string& out, std::string_view bytes) {
    constexpr std::string_view kHex = "0123456789abcdef";
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
}

bool isControl(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch < 0xA0); }

}  // namespace

TerminalText userTerminalText() { return localeIsUtf8() ? TerminalText::Utf8 : TerminalText::Ascii; }

std::string printable(std::string_view bytes, TerminalText terminal) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[at]);
        Utf8Step step{b, 1, b < 0x80};
        if (terminal == TerminalText::Utf8 && b >= 0x80) step = utf8StepAt(bytes, at);
        const std::string_view character = bytes.substr(at, step.length);
        if (step.valid && !isControl(step.value)) {
            out += character;
        } else {
            appendEscaped(out, character);
        }
        at += step.length;
    }
    return out;
}

}  // namespace krx::dos
