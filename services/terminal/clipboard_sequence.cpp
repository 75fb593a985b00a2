/*
 * Turns a code page 437 block into the escape sequence that hands it to the terminal's clipboard.
 * The text is converted to UTF-8 first, and its encoded length is checked before any base64 is
 * built.
 */
#include "services/terminal/clipboard_sequence.h"

#include <cstdint>

#include "services/text/cp437.h"
#include "services/text/line_breaks.h"
#include "services/text/utf8.h"

namespace krx::term {
namespace {

constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Rounds up to whole groups of three, padding included: 4 bytes give (4 + 2) / 3 * 4 = 8.
std::size_t base64Length(std::size_t bytes) { return (bytes + 2) / 3 * 4; }

std::string base64(std::string_view bytes) {
    std::string out;
    out.reserve(base64Length(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            group = (group << 8) | (k < count ? static_cast<std::uint8_t>(bytes[i + k]) : 0);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            // A group of count bytes fills count + 1 digits. The lone byte 0x41 makes group
            // 0x410000, digits 16 and 16, hence "QQ==".
            out += k <= count ? kBase64[(group >> (18 - 6 * k)) & 63] : '=';
        }
    }
    return out;
}

}  // namespace

std::string clipboardText(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    // Line breaks are unified while still bytes; afterwards a CR would come out as a glyph.
    for (const char c : text::withLineEnds(cp437, "\n")) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte == '\n' || byte == '\t') {
            out += c;
        } else {
            text::appendUtf8(out, text::cp437ToUnicode(byte));
        }
    }
    return out;
}

std::optional<std::string> clipboardSequence(std::string_view cp437, std::size_t maxBase64) {
    const std::string text = clipboardText(cp437);
    // Measured on the UTF-8 text, since one byte of the block can become three.
    if (base64Length(text.size()) > maxBase64) return std::nullopt;
    // The form of terminfo's Ms: clipboard "c", ended by BEL.
    return "\x1b]52;c;" + base64(text) + "\a";
}

}  // namespace krx::term
