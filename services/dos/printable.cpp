/*
 * Turns bytes into text of printable ASCII alone. printable and printableInto both leave it to
 * shown whether a byte stands as it is or becomes a four-char escape; they differ in where the
 * result goes.
 */
#include "services/dos/printable.h"

namespace krx::dos {

namespace {

constexpr std::size_t kEscapeLength = 4;

// Writes the byte as it shows into out (room for kEscapeLength chars); returns how many.
std::size_t shown(unsigned char b, char* out) noexcept {
    constexpr std::string_view kHex = "0123456789abcdef";
    if (b >= 0x20 && b < 0x7F) {
        out[0] = static_cast<char>(b);
        return 1;
    }
    out[0] = '\\';
    out[1] = 'x';
    // The high four bits come first: 0x1B is written as \x1b.
    out[2] = kHex[b >> 4];
    out[3] = kHex[b & 15];
    return kEscapeLength;
}

}  // namespace

std::string printable(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    char one[kEscapeLength];
    for (char c : bytes) out.append(one, shown(static_cast<unsigned char>(c), one));
    return out;
}

std::size_t printableInto(std::string_view bytes, std::span<char> out) noexcept {
    std::size_t length = 0;
    char one[kEscapeLength];
    for (char c : bytes) {
        const std::size_t n = shown(static_cast<unsigned char>(c), one);
        // Stops at the first byte that does not fit, even if a later one would: with 3 chars left
        // an escape ends the text, so out holds an unbroken beginning of the input.
        if (length + n > out.size()) break;
        for (std::size_t i = 0; i < n; ++i) out[length + i] = one[i];
        length += n;
    }
    return length;
}

}  // namespace krx::dos
