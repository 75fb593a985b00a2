#include "services/terminal/terminfo_params.h"

namespace krx::term {
namespace {

void appendDecimal(std::string& out, int value) {
    if (value < 0) {
        out.push_back('-');
        value = -value;
    }
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (n > 0) out.push_back(digits[--n]);
}

}  // namespace

std::optional<PlainParams> PlainParams::parse(std::string_view format) {
    PlainParams params;
    Piece piece;
    int offset = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            piece.text.push_back(format[i]);
            continue;
        }
        if (i + 1 >= format.size()) return std::nullopt;
        const char op = format[++i];
        if (op == '%') {
            piece.text.push_back('%');
        } else if (op == 'i') {
            // Both parameters count from 1 from here on.
            offset = 1;
        } else if (op == 'p' && i + 3 < format.size() && (format[i + 1] == '1' || format[i + 1] == '2') &&
                   format[i + 2] == '%' && format[i + 3] == 'd') {
            piece.parameter = format[i + 1] - '1';
            piece.offset = offset;
            params.m_pieces.push_back(std::move(piece));
            piece = Piece{};
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    params.m_pieces.push_back(std::move(piece));
    return params;
}

void PlainParams::append(std::string& out, int a, int b) const {
    for (const Piece& piece : m_pieces) {
        out += piece.text;
        if (piece.parameter >= 0) appendDecimal(out, (piece.parameter == 0 ? a : b) + piece.offset);
    }
}

}  // namespace krx::term
