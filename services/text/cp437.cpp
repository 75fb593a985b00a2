#include "services/text/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace krx::text {
namespace {

// Unicode glyph of each byte, in rows of sixteen.
constexpr std::array<char32_t, 256> kGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// ASCII stand-in of each byte, in rows of sixteen.
constexpr std::array<char, 256> kAscii = {
    ' ', 'o', 'o', '*', '*', '*', '*', '*', 'o', 'o', 'o', 'o', '?', '?', '*', '*',
    '>', '<', '|', '!', '?', '?', '-', '|', '^', 'v', '>', '<', '+', '-', '^', 'v',
    ' ', '!', '"', '#', '$', '%', '&', '\'', '(', ')', '*', '+', ',', '-', '.', '/',
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ':', ';', '<', '=', '>', '?',
    '@', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O',
    'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '[', '\\', ']', '^', '_',
    '`', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o',
    'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z', '{', '|', '}', '~', '?',
    'C', 'u', 'e', 'a', 'a', 'a', 'a', 'c', 'e', 'e', 'e', 'i', 'i', 'i', 'A', 'A',
    'E', 'a', 'A', 'o', 'o', 'o', 'u', 'u', 'y', 'O', 'U', 'c', 'L', 'Y', 'P', 'f',
    'a', 'i', 'o', 'u', 'n', 'N', 'a', 'o', '?', '-', '-', '?', '?', '!', '<', '>',
    '#', '#', '#', '|', '+', '+', '+', '+', '+', '+', '|', '+', '+', '+', '+', '+',
    '+', '+', '+', '+', '-', '+', '+', '+', '+', '+', '+', '+', '+', '-', '+', '+',
    '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '#', '#', '#', '#', '#',
    'a', 'B', 'G', 'p', 'S', 's', 'u', 't', 'F', 'T', 'O', 'd', '8', 'f', 'e', 'n',
    '=', '+', '>', '<', '(', ')', '/', '=', 'o', '.', '.', 'v', 'n', '2', '#', ' ',
};

// Characters typed as near relatives of a glyph the table already holds.
constexpr std::array<std::pair<char32_t, std::uint8_t>, 7> kAliases = {{
    {0x03B2, 0xE1},  // Greek beta for sharp s
    {0x03BC, 0xE6},  // Greek mu for micro sign
    {0x2126, 0xEA},  // ohm sign for Omega
    {0x2205, 0xED},  // empty set for phi
    {0x2208, 0xEE},  // element of for epsilon
    {0x2211, 0xE4},  // n-ary sum for Sigma
    {0x220A, 0xEE},  // small element of for epsilon
}};

// Bytes 0x01-0xFF less the 95 printable ASCII ones, plus the aliases.
using ReverseTable = std::array<std::pair<char32_t, std::uint8_t>, 255 - 95 + kAliases.size()>;

// Non-ASCII glyphs sorted by code point, for the reverse lookup.
ReverseTable buildReverse() {
    // The entries written must match the array's size exactly: 160 bytes outside printable ASCII
    // and 7 aliases make 167. One more would write past the end; one fewer would leave a zero pair
    // that sorts to the front and makes character 0 match byte 0x00.
    ReverseTable table{};
    std::size_t n = 0;
    for (int byte = 0x01; byte <= 0xFF; ++byte) {
        // Printable ASCII is answered by the range test in unicodeToCp437 and needs no entry.
        // Starting at 0x01 also leaves out byte 0x00, whose glyph is the space that belongs to
        // 0x20.
        if (byte >= 0x20 && byte <= 0x7E) continue;
        table[n++] = {kGlyphs[static_cast<std::size_t>(byte)], static_cast<std::uint8_t>(byte)};
    }
    for (const auto& alias : kAliases) table[n++] = alias;
    // Pairs compare by code point first, the order the binary search relies on. No code point
    // occurs twice, so the byte never decides; a new alias must keep it so.
    std::sort(table.begin(), table.end());
    return table;
}

// What a screen cell holds for each byte: its glyph, but 0 for 0x00 (see cp437CellGlyph).
constexpr std::array<char32_t, 256> kCellGlyphs = [] {
    // Copied from the glyphs at compile time, so a change there reaches the cells as well.
    std::array<char32_t, 256> cells = kGlyphs;
    cells[0] = 0;
    return cells;
}();

}  // namespace

// A byte cannot exceed 255, so the tables of 256 entries need no bounds check here or in the other
// lookups by byte.
char32_t cp437ToUnicode(std::uint8_t byte) { return kGlyphs[byte]; }

char32_t cp437CellGlyph(std::uint8_t byte) { return kCellGlyphs[byte]; }

std::optional<std::uint8_t> unicodeToCp437(char32_t ch) {
    if (ch >= 0x20 && ch <= 0x7E) return static_cast<std::uint8_t>(ch);
    // Built on the first call that gets past the ASCII test, and shared by later ones; the
    // language makes this initialisation happen once even with several threads.
    static const ReverseTable reverse = buildReverse();
    auto it = std::lower_bound(reverse.begin(), reverse.end(), ch,
                               [](const auto& entry, char32_t key) { return entry.first < key; });
    // The search gives the first entry not below ch, so equality still has to be checked. A tab
    // (0x09) lands on the lowest entry, 0x00A0, and gets no byte.
    if (it == reverse.end() || it->first != ch) return std::nullopt;
    return it->second;
}

char cp437ToAscii(std::uint8_t byte) { return kAscii[byte]; }

char asciiStandIn(char32_t ch) {
    if (ch == 0) return ' ';
    if (ch < 0x80) return kAscii[ch];
    if (std::optional<std::uint8_t> byte = unicodeToCp437(ch)) return kAscii[*byte];
    switch (ch) {
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2212: return '-';
    case 0x2018: case 0x2019: case 0x201A: case 0x2032: return '\'';
    case 0x201C: case 0x201D: case 0x201E: case 0x2033: return '"';
    case 0x2026: return '.';
    case 0x20AC: return 'E';
    default: return '?';
    }
}

}  // namespace krx::text
