/*
 * Turns bytes of a single-byte set into characters and back through one table of 128 entries,
 * where zero marks an unassigned byte. The table is filled either by asking iconv about each high
 * byte in turn or, for Latin-1, by formula. The way back is a linear scan of the same table, made
 * once for each character past ASCII in a text.
 */
#include "services/text/byte_charset.h"

#include <cerrno>

#include <iconv.h>

#include "services/text/utf8.h"

namespace krx::text {

std::optional<ByteCharset> ByteCharset::named(std::string_view name) {
    // Naming the byte order keeps iconv from putting a byte order mark before the character, which
    // would spoil the four-byte count below.
    const iconv_t convert = ::iconv_open("UTF-32LE", std::string(name).c_str());
    if (convert == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    ByteCharset charset;
    bool pastAscii = false;
    bool severalBytes = false;
    // For UTF-8, bytes 0x80 to 0xC1 fail as invalid and 0xC2 is the first to report an unfinished
    // character, which ends the loop.
    for (unsigned byte = 0x80; byte <= 0xFF && !severalBytes; ++byte) {
        char in = static_cast<char>(byte);
        unsigned char out[8] = {};
        char* inAt = &in;
        char* outAt = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        ::iconv(convert, nullptr, nullptr, nullptr, nullptr);
        if (::iconv(convert, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1)) {
            // A byte that starts a longer character; else one the set leaves unassigned.
            severalBytes = errno == EINVAL;
            continue;
        }
        // One byte, one character: a set that gives two for one is no such set.
        if (sizeof out - outLeft != 4) {
            severalBytes = true;
            continue;
        }
        const char32_t value = out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
        charset.m_high[byte - 0x80] = value;
        pastAscii = true;
    }
    ::iconv_close(convert);
    if (severalBytes || !pastAscii) return std::nullopt;
    return charset;
}

ByteCharset ByteCharset::latin1() {
    ByteCharset charset;
    for (std::size_t index = 0; index < charset.m_high.size(); ++index) {
        charset.m_high[index] = static_cast<char32_t>(0x80 + index);
    }
    return charset;
}

std::optional<std::uint8_t> ByteCharset::byteOf(char32_t ch) const {
    // Without this test, character 0 would match the first unassigned entry.
    if (ch < 0x80) return std::nullopt;
    for (std::size_t index = 0; index < m_high.size(); ++index) {
        if (m_high[index] == ch) return static_cast<std::uint8_t>(0x80 + index);
    }
    return std::nullopt;
}

std::optional<std::string> ByteCharset::bytesOf(std::string_view utf8, char32_t* lacking) const {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const Utf8Step step = utf8StepAt(utf8, at);
        // Advancing before the validity test moves the loop past a malformed sequence too.
        at += step.length;
        if (!step.valid) continue;
        if (step.value < 0x80) {
            out += static_cast<char>(step.value);
            continue;
        }
        const std::optional<std::uint8_t> byte = byteOf(step.value);
        if (!byte) {
            if (lacking != nullptr) *lacking = step.value;
            return std::nullopt;
        }
        out += static_cast<char>(*byte);
    }
    return out;
}

}  // namespace krx::text
