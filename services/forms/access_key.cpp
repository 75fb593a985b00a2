/*
 * Splits a caption into its shown text and access key, and compares typed characters with that
 * key.
 */
#include "services/forms/access_key.h"

namespace krx::forms {

namespace {
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

AccessText parseAccess(std::string_view caption) {
    AccessText text;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // A lone "&" at the very end stays as text; after the first key, later markers are only
        // dropped.
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
            if (caption[i] != '&' && text.keyPos < 0) {
                text.keyPos = static_cast<int>(text.shown.size());
                text.key = lower(caption[i]);
            }
        }
        text.shown.push_back(caption[i]);
    }
    return text;
}

bool matchesAccess(const AccessText& text, char32_t typed) {
    // The range test precedes the cast, which would turn 0x166 into 'f'.
    return text.key != 0 && typed < 0x80 && lower(static_cast<char>(typed)) == text.key;
}

}  // namespace krx::forms
