#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace krx::settings {

// The settings file's numbers are read as the platform reads numbers from a file.
// These functions are pure and take any bytes.

// The next field at position: blanks (space, tab) skipped, then the field up to a blank,
// comma, CR or LF, then blanks and one comma or one line end (CR LF, CR or LF) consumed.
// Nothing when the bytes end before a field starts; position then stays at the end.
std::optional<std::string_view> readField(std::string_view bytes, std::size_t& position);

// The field as a decimal number with optional sign, fraction and exponent, converted up
// to the first character that does not fit; 0 when it does not begin with a number
// ("nan", "inf" and hexadecimal included). Nothing when it is too large for the type.
std::optional<double> doubleValue(std::string_view field);
std::optional<float> singleValue(std::string_view field);

// The field rounded to a whole number, a half to the even neighbour. Nothing when the
// result does not fit in 16 bits (the platform's Overflow).
std::optional<int> wholeValue(std::string_view field);

}  // namespace krx::settings
