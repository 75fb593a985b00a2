/*
 * Decodes one UTF-8 character at a position and encodes one back. Decoding takes the lead byte's
 * class first, then gathers six bits from each continuation byte, and checks the range last.
 */
#include "services/text/utf8.h"

namespace krx::text {
namespace {

// The bits a lead byte carries, how many continuation bytes follow and the smallest
// value that needs that many (anything smaller is an overlong form).
struct Lead {
    char32_t value = 0;
    std::size_t continuations = 0;
    char32_t minimum = 0;
};

// False for 80 to C1 and for F5 up, which leaves `lead` as it was; C0 and C1 could only start
// overlong forms.
bool leadOf(unsigned char b, Lead& lead) {
    if (b < 0x80) lead = {b, 0, 0};
    else if (b >= 0xC2 && b <= 0xDF) lead = {static_cast<char32_t>(b & 0x1F), 1, 0x80};
    else if (b >= 0xE0 && b <= 0xEF) lead = {static_cast<char32_t>(b & 0x0F), 2, 0x800};
    else if (b >= 0xF0 && b <= 0xF4) lead = {static_cast<char32_t>(b & 0x07), 3, 0x10000};
    else return false;
    return true;
}

}  // namespace

Utf8Step utf8StepAt(std::string_view text, std::size_t at) {
    Lead lead;
    if (!leadOf(static_cast<unsigned char>(text[at]), lead)) return {};
    // Too few bytes left: E2 82 at the end has 2, and its lead wants 2 after itself.
    if (text.size() - at <= lead.continuations) return {};
    char32_t value = lead.value;
    for (std::size_t k = 1; k <= lead.continuations; ++k) {
        const auto b = static_cast<unsigned char>(text[at + k]);
        if ((b & 0xC0) != 0x80) return {};
        // E2 82 AC grows 0x2, 0x82, 0x20AC.
        value = (value << 6) | (b & 0x3F);
    }
    // E0 80 80 decodes to 0, under its minimum 0x800, and is refused.
    if (value < lead.minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
    return {value, lead.continuations + 1, true};
}

void appendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

}  // namespace krx::text
