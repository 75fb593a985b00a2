#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace krx::term {

// A parametrised terminal capability of the plain form nearly every terminal uses for
// its moves and counts: text, %i, %p1 or %p2 printed by %d, and %%. Parsed once, it is
// filled in by appending decimal numbers, with no formatting library on every move; a
// capability of any other form is left to the terminal library (parse says none).
class PlainParams {
public:
    static std::optional<PlainParams> parse(std::string_view format);

    // Appends the capability filled in with the parameters a and b.
    void append(std::string& out, int a, int b = 0) const;

private:
    // Text, then a parameter printed (none after the last piece).
    struct Piece {
        std::string text;
        int parameter = -1;  // 0 or 1; -1: text alone
        int offset = 0;      // 1 after %i
    };
    std::vector<Piece> m_pieces;
};

}  // namespace krx::term
