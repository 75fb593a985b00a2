/*
 * Turns a text box's bytes into UTF-8 or into code page 437 for showing; both conversions pick
 * their path through textEncoding, which reduces the file's character set to one of three
 * encodings.
 */
#include "dialogs/box_words.h"

#include "services/text/charset.h"
#include "services/text/utf8.h"

namespace krx::dialogs {

namespace {

// Bytes of no known character set show as code page 437 glyphs, as the box shows them.
bool holdsCp437(const dos::FileEncoding& encoding) {
    return encoding.charset == dos::Charset::Cp437 || encoding.charset == dos::Charset::Bytes;
}

// Moves on by each sequence's own length and stops at the first invalid one; empty input passes.
bool validUtf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const text::Utf8Step step = text::utf8StepAt(bytes, at);
        if (!step.valid) return false;
        at += step.length;
    }
    return true;
}

}  // namespace

text::Encoding textEncoding(const dos::FileEncoding& encoding) {
    if (holdsCp437(encoding)) return text::Encoding::Cp437;
    // Every character set not named here or in holdsCp437 is taken as Latin-1.
    return encoding.charset == dos::Charset::Utf8 ? text::Encoding::Utf8 : text::Encoding::Latin1;
}

std::optional<std::string> utf8FromBox(std::string_view bytes, const dos::FileEncoding& encoding) {
    switch (textEncoding(encoding)) {
    case text::Encoding::Cp437:
        return text::utf8FromCp437(bytes);
    case text::Encoding::Utf8:
        // Malformed input yields no string at all, so callers must handle nullopt.
        if (!validUtf8(bytes)) return std::nullopt;
        return std::string(bytes);
    case text::Encoding::Latin1: {
        std::string out;
        // Latin-1 values equal Unicode code points: 0xE9 becomes U+00E9, stored as C3 A9. The cast
        // keeps bytes from 0x80 up from turning negative where char is signed.
        for (const char c : bytes) text::appendUtf8(out, static_cast<unsigned char>(c));
        return out;
    }
    }
    return std::nullopt;
}

std::optional<std::string> shownFromBox(std::string_view bytes, const dos::FileEncoding& encoding) {
    switch (textEncoding(encoding)) {
    case text::Encoding::Cp437: return std::string(bytes);
    case text::Encoding::Utf8: return text::cp437FromUtf8(bytes);
    case text::Encoding::Latin1: return text::cp437FromLatin1(bytes);
    }
    return std::nullopt;
}

}  // namespace krx::dialogs
