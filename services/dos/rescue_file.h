#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// The places a rescue file goes when it cannot go beside the file, in order, each as a
// base to which ".save" is added: krx in the home directory (HOME when it is absolute,
// else the password database's home), krx in the working directory, then krx-UID in
// TMPDIR when it is absolute, else in /tmp. Empty and repeated places are left out.
std::vector<std::string> rescuePlaces(std::string_view homeVariable, std::string_view passwordHome,
                                      std::string_view workingDirectory, std::string_view tmpdirVariable,
                                      unsigned uid);
// The same from the process's environment, password entry and working directory.
std::vector<std::string> rescuePlacesFromEnvironment();

// Writes the text's bytes (its two pieces, one after the other), encoded as given, into
// a new file beside `base`: BASE.save, or BASE.save.1, BASE.save.2, ... while those
// names are taken. When no such file can be made and written whole there (the directory
// refuses, the disk is full, base is empty), the same names are tried for each of the
// other places in turn. Nothing that exists is opened (O_CREAT | O_EXCL: not even a
// dangling link is followed), the file gets mode 0600 and reaches the disk, and a file
// left half written is removed again.
// Only open, write, fsync, close and unlink: safe inside a signal handler. Returns true
// with the file's host path, NUL-terminated, in `chosen`; false with `chosen` empty.
bool writeRescueFile(std::string_view base, std::span<const std::string> otherPlaces, text::TextPieces text,
                     std::span<char> chosen, const RescueEncoding& encoding = {}) noexcept;

// Raises the soft file size limit to the hard one, so that a limit the user's shell set
// for the work stops no rescue it need not stop. Safe inside a signal handler.
void liftFileSizeLimit() noexcept;

}  // namespace krx::dos
