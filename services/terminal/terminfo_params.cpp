#include "services/terminal/terminfo_params.h"

#include <algorithm>

namespace krx::term {
namespace {

// Writes value in decimal at `to`, which has room for it; returns the end.
char* decimal(char* to, int value) {
    unsigned magnitude = static_cast<unsigned>(value);
    if (value < 0) {
        *to++ = '-';
        magnitude = 0u - magnitude;
    }
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    while (n > 0) *to++ = digits[--n];
    return to;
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
    // Made on the stack and appended at once: appended a byte at a time, or through a
    // string sized for the longest numbers, the moves cost more than the rest of a frame.
    char text[64];
    char* to = text;
    for (const Piece& piece : m_pieces) {
        if (to + piece.text.size() + 12 > text + sizeof text) {
            out.append(text, static_cast<std::size_t>(to - text));
            to = text;
        }
        if (piece.text.size() + 12 > sizeof text) {
            out += piece.text;
        } else {
            to = std::copy(piece.text.begin(), piece.text.end(), to);
        }
        if (piece.parameter >= 0) to = decimal(to, (piece.parameter == 0 ? a : b) + piece.offset);
    }
    out.append(text, static_cast<std::size_t>(to - text));
}

}  // namespace krx::term
