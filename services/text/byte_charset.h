#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace krx::text {

// A character set of one byte a character with characters past ASCII (Latin-1,
// Latin-9, KOI8-R...), as a terminal whose locale uses one sends and shows text: what
// each byte from 0x80 stands for.
class ByteCharset {
public:
    // The set a name gives, as nl_langinfo(CODESET) names it ("ISO-8859-1"), when the C
    // library's conversions know it; nothing for a set of several bytes a character,
    // for one with nothing past ASCII, and for names it does not know.
    static std::optional<ByteCharset> named(std::string_view name);
    // Latin-1 (ISO 8859-1): each byte the code point of its value.
    static ByteCharset latin1();

    // What a byte from 0x80 stands for; 0 where the set has no character.
    char32_t character(std::uint8_t byte) const { return byte < 0x80 ? byte : m_high[byte - 0x80u]; }
    // The byte of a character past ASCII; nothing when the set lacks it.
    std::optional<std::uint8_t> byteOf(char32_t ch) const;
    // UTF-8 text in the set's bytes; nothing when the set lacks one of its characters,
    // whose code point `lacking` then names. Bytes that are not UTF-8 are left out.
    std::optional<std::string> bytesOf(std::string_view utf8, char32_t* lacking = nullptr) const;

    bool operator==(const ByteCharset&) const = default;

private:
    std::array<char32_t, 128> m_high{};
};

}  // namespace krx::text
