#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace krx::term {

// Most terminals take an OSC 52 clipboard of about 100 KB of base64 and drop a longer one.
constexpr std::size_t kMaxClipboardBase64 = 100'000;

// A block of code page 437 text as other programs take it from the clipboard: UTF-8,
// each line break (CR LF, CR or LF) one LF, tabs kept, and every other control byte as
// the glyph the screen shows for it, so a paste elsewhere never carries one (an ESC
// could end that program's bracketed paste early).
std::string clipboardText(std::string_view cp437);

// The OSC 52 sequence that puts the block in the terminal's clipboard, or nothing when
// its base64 would pass maxBase64 bytes.
std::optional<std::string> clipboardSequence(std::string_view cp437, std::size_t maxBase64 = kMaxClipboardBase64);

}  // namespace krx::term
