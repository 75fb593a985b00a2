/*
 * Cuts raw bytes into fields and turns a field into a double, a float or a 16-bit whole number,
 * without throwing on malformed text. readField moves the caller's position past one field and its
 * separator, so repeated calls walk through the bytes. For the values, numberText picks out the
 * numeric prefix, valueOf converts it with std::from_chars, and wholeValue rounds the double it
 * gets that way. An empty optional means the end of the bytes from readField, but a number out of
 * range from the value functions.
 */
#include "services/settings/number_reading.h"

#include <charconv>
#include <string>
#include <system_error>

#include "services/settings/rounding.h"

namespace krx::settings {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool endsField(char c) { return isBlank(c) || c == ',' || c == '\r' || c == '\n'; }

// The longest prefix of the field that is a decimal number, and whether it stands for
// a large number (one whose decimal magnitude is positive) should it be out of range.
struct NumberText {
    std::string_view text;
    bool large = false;
};

// The magnitude counts integer digits from the first nonzero one, or goes down by one for each
// zero between the point and the first nonzero digit; the exponent is then added. So "123.4" gives
// 3, "0.005" gives -2, and "0.005e4" gives 2, which counts as large.
NumberText numberText(std::string_view field) {
    std::size_t i = 0;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
    long long magnitude = 0;  // position of the first significant digit
    bool significant = false;
    std::size_t digits = 0;
    for (; i < field.size() && isDigit(field[i]); ++i, ++digits) {
        if (field[i] != '0') significant = true;
        if (significant) ++magnitude;
    }
    if (i < field.size() && field[i] == '.') {
        ++i;
        for (; i < field.size() && isDigit(field[i]); ++i, ++digits) {
            if (field[i] != '0') significant = true;
            if (!significant) --magnitude;
        }
    }
    if (digits == 0) return {};
    std::size_t end = i;
    if (i < field.size() && (field[i] == 'e' || field[i] == 'E')) {
        std::size_t j = i + 1;
        bool negative = false;
        if (j < field.size() && (field[j] == '+' || field[j] == '-')) negative = field[j++] == '-';
        long long exponent = 0;
        std::size_t start = j;
        for (; j < field.size() && isDigit(field[j]); ++j) {
            // Capped below ten million so that a long run of digits cannot overflow; the remaining
            // digits are still consumed.
            if (exponent < 1000000) exponent = exponent * 10 + (field[j] - '0');
        }
        // An "e" with no digits after it is left out of the number, so "5e+" reads as 5.
        if (j > start) {
            end = j;
            magnitude += negative ? -exponent : exponent;
        }
    }
    return {field.substr(0, end), magnitude > 0};
}

template <typename Number>
std::optional<Number> valueOf(std::string_view field) {
    NumberText number = numberText(field);
    std::string_view text = number.text;
    if (text.empty()) return Number(0);
    // The conversion takes no "+"; a "-" it reads itself.
    if (text.front() == '+') text.remove_prefix(1);
    Number value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value,
                                        std::chars_format::general);
    // from_chars reports overflow and underflow with the same code and leaves value untouched, so
    // the magnitude decides: "1e999" gives nothing, "1e-999" gives 0.
    if (error == std::errc::result_out_of_range) {
        if (number.large) return std::nullopt;
        return Number(0);
    }
    if (error != std::errc() || end != text.data() + text.size()) return Number(0);
    return value;
}

}  // namespace

std::optional<std::string_view> readField(std::string_view bytes, std::size_t& position) {
    while (position < bytes.size() && isBlank(bytes[position])) ++position;
    if (position >= bytes.size()) {
        position = bytes.size();
        return std::nullopt;
    }
    // A separator standing here gives an empty field, not the end: ",5" yields "" and then "5".
    std::size_t start = position;
    while (position < bytes.size() && !endsField(bytes[position])) ++position;
    std::string_view field = bytes.substr(start, position - start);
    while (position < bytes.size() && isBlank(bytes[position])) ++position;
    if (position < bytes.size()) {
        char next = bytes[position];
        if (next == ',' || next == '\n') {
            ++position;
        } else if (next == '\r') {
            ++position;
            if (position < bytes.size() && bytes[position] == '\n') ++position;
        }
    }
    return field;
}

std::optional<double> doubleValue(std::string_view field) { return valueOf<double>(field); }

std::optional<float> singleValue(std::string_view field) { return valueOf<float>(field); }

std::optional<int> wholeValue(std::string_view field) {
    std::optional<double> value = doubleValue(field);
    if (!value) return std::nullopt;
    double whole = roundHalfEven(*value);
    // Tested after rounding and before the cast, which is undefined for a double outside int:
    // 32767.5 becomes 32768 and is refused, while -32768.5 becomes -32768 and passes.
    if (whole < -32768.0 || whole > 32767.0) return std::nullopt;
    return static_cast<int>(whole);
}

}  // namespace krx::settings
