#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "services/dos/host_conventions.h"
#include "services/text/text_pieces.h"

namespace krx::dos {

// How the editing box holds one file's text: converted to code page 437 from the file's
// character set when the whole file converts exactly, else the file's bytes as they
// are; and the file's line end, which typing inserts and a write adds.
struct TextForm {
    Charset charset = Charset::Cp437;
    bool converted = false;
    std::string_view lineEnd = "\r\n";
    // The platform's rule: every write adds a line end, also after one.
    bool lineEndAlwaysAdded = true;

    bool operator==(const TextForm&) const = default;
};

struct BoxText {
    std::string text;
    TextForm form;
};

// The box's text and form for a file's bytes. Under LineEnds::FollowFile a file that
// holds a CR LF keeps CR LF; any other (LF only, no line end, empty) gets LF. Bytes kept
// as they are keep their storage: nothing is copied.
BoxText boxText(std::string fileBytes, LineEnds lineEnds, Charset charset);

// The bytes a write puts in the file for the box's text: converted back when it was
// converted, then the line end, always under the platform's rule, else only when the
// text is not empty and does not end with one already. A file read and written back
// unchanged keeps its bytes.
std::string fileBytes(text::TextPieces text, const TextForm& form);
inline std::string fileBytes(std::string_view text, const TextForm& form) { return fileBytes(text::TextPieces{text, {}}, form); }

// What each byte of the box's text is in the file, for a writer that may not allocate
// (the rescue); none when the box holds the file's bytes.
std::optional<std::array<std::string, 256>> byteForms(const TextForm& form);

// Typed or pasted code page 437 bytes in the form the box holds: as they are where the
// box holds code page 437, the file's own bytes where it holds those; none when the
// file's character set has no form for one of them.
std::optional<std::string> typedBytes(std::string_view cp437, const TextForm& form);

}  // namespace krx::dos
