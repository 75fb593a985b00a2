/*
 * Formats a number with the shortest std::to_chars output, then drops a zero before the point,
 * upper-cases the exponent letter and puts the sign position in front.
 */
#include "services/settings/print_form.h"

#include <charconv>
#include <cmath>

namespace krx::settings {

namespace {

template <typename Number>
std::string printFormOf(Number value) {
    if (value == 0) return " 0";
    char digits[64];
    // The sign is left out here so that -0.5 also starts with "0." below.
    auto result = std::to_chars(digits, digits + sizeof digits, std::fabs(value));
    std::string text(digits, result.ptr);
    if (text.size() > 1 && text[0] == '0' && text[1] == '.') text.erase(0, 1);
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    return (value < 0 ? "-" : " ") + text;
}

}  // namespace

std::string printForm(double value) { return printFormOf(value); }

std::string printFormSingle(float value) { return printFormOf(value); }

}  // namespace krx::settings
