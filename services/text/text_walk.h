#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "services/text/byte_charset.h"

namespace krx::text {

// How a text's bytes are read as characters: each byte a code page 437 glyph (the
// platform's text, and bytes whose character set is not known), UTF-8, or Latin-1.
enum class Encoding { Cp437, Utf8, Latin1 };

struct TextWalk {
    // Most walks need no set of their own.
    constexpr TextWalk(Encoding encoding = Encoding::Cp437, int tabSize = 0,
                       std::optional<ByteCharset> highBytes = std::nullopt)
        : encoding(encoding), tabSize(tabSize), highBytes(highBytes) {}

    Encoding encoding;
    // Tab stops every tabSize columns; 0: a tab is a glyph like the other control bytes.
    int tabSize;
    // Code page 437 bytes from 0x80 read instead as this set's characters, where it has
    // one (bytes of no known set, shown as the terminal that typed them shows them).
    std::optional<ByteCharset> highBytes;

    // Every step is one byte and one cell: the text's bytes are its cells.
    bool bytesAreCells() const { return encoding != Encoding::Utf8 && tabSize == 0 && !highBytes; }
    bool operator==(const TextWalk&) const = default;
};

// The combining marks a cell shows with its character; later ones are kept in the text
// but not drawn.
constexpr std::size_t kMarksShown = 2;

// One step of the walk: a character with the combining marks that follow it, a control
// byte, a tab, or a byte that forms no character.
struct TextStep {
    enum class Kind { Character, Control, Tab, Invalid };
    Kind kind = Kind::Character;
    std::size_t length = 1;  // bytes
    // The glyph the cell shows: the character, a control byte's code page 437 glyph, a
    // blank for a tab, U+FFFD for an invalid byte.
    char32_t glyph = ' ';
    std::array<char32_t, kMarksShown> marks{};
    int width = 1;  // cells; a tab's reaches the next tab stop
};

// The step at text[at] (at inside the text) when it starts `column` cells into its row.
// Combining marks join the character before them; one with no character before it in
// the text is a step of its own, one cell wide. The walk needs only the text from `at`:
// a step never reaches past the text given.
TextStep stepAt(std::string_view text, std::size_t at, int column, const TextWalk& walk);

// Where the step that ends at `at` begins, read from the start of the text given. An
// ASCII byte always starts a step, so the text may start at any ASCII byte at or before
// the one wanted.
std::size_t stepStartBefore(std::string_view text, std::size_t at, const TextWalk& walk);

// Whether the byte at text[at] begins a step whatever comes before it.
inline bool startsStepAlways(char byte) { return static_cast<unsigned char>(byte) < 0x80; }

}  // namespace krx::text
