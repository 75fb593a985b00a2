/*
 * Formats counts for display.
 */
#include "dialogs/figures.h"

namespace krx::dialogs {

std::string figure(std::size_t count) {
    std::string digits = std::to_string(count);
    // Works from the right: 1234567 becomes 1234,567, then 1,234,567.
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

}  // namespace krx::dialogs
