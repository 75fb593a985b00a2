#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "services/text/text_pieces.h"

namespace krx::dos {

// Room for the path of a rescue file, its terminating NUL included.
inline constexpr std::size_t kRescuePathSize = 4096 + 16;

// How the text goes into a rescue file: its bytes as they are, and under a host's
// conventions the file's line end added when the text is not empty and does not end
// with LF. Built before any signal comes.
struct RescueEncoding {
    // Empty for none.
    std::string_view lineEnd;
};

// Writes the text's bytes (its two pieces, one after the other), encoded as given, into
// a new file beside `base`: BASE.save, or BASE.save.1, BASE.save.2, ... while those
// names are taken. When no such file can be made and written whole there (the directory
// refuses, the disk is full, base is empty), the same names are tried for HOME/krx; an
// empty home gives no second place. Nothing that exists is opened (O_CREAT | O_EXCL: not
// even a dangling link is followed), the file gets mode 0600 and reaches the disk, and a
// file left half written is removed again.
// Only open, write, fsync, close and unlink: safe inside a signal handler. Returns true
// with the file's host path, NUL-terminated, in `chosen`; false with `chosen` empty.
bool writeRescueFile(std::string_view base, std::string_view home, text::TextPieces text,
                     std::span<char> chosen, const RescueEncoding& encoding = {}) noexcept;

}  // namespace krx::dos
