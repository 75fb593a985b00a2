#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/dos/host_conventions.h"
#include "services/text/text_pieces.h"
#include "services/text/text_walk.h"

namespace krx::dos {

// How one file's text is encoded: the character set its bytes are read in, and its line
// end, which typing inserts and a write adds. The editing box holds the file's bytes as
// they are, whatever they hold.
struct FileEncoding {
    Charset charset = Charset::Cp437;
    std::string_view lineEnd = "\r\n";
    // The platform's rule: every write adds a line end, also after one.
    bool lineEndAlwaysAdded = true;
    // The terminal's set of one byte a character, which typing into a file of bytes
    // inserts; none: UTF-8.
    std::optional<text::ByteCharset> typedIn = std::nullopt;

    bool operator==(const FileEncoding&) const = default;
};

struct BoxText {
    std::string text;
    FileEncoding encoding;
};

// The box's text and the file's encoding for a file's bytes. Under LineEnds::FollowFile
// a file that holds a CR LF keeps CR LF; any other (LF only, no line end, empty) gets
// LF. The bytes keep their storage: nothing is copied.
BoxText boxText(std::string fileBytes, LineEnds lineEnds, Charset charset,
                const std::optional<text::ByteCharset>& typedIn = std::nullopt);

// The bytes a write puts in the file for the box's text: the text, then the line end,
// always under the platform's rule, else only when the text is not empty and does not
// end with one already. A file read and written back unchanged keeps its bytes.
std::string fileBytes(text::TextPieces text, const FileEncoding& encoding);
inline std::string fileBytes(std::string_view text, const FileEncoding& encoding) {
    return fileBytes(text::TextPieces{text, {}}, encoding);
}

// Typed or pasted text (UTF-8, as the terminal sends it) as the file's bytes: code page
// 437 bytes for code page 437, leaving out what it lacks, as the platform does; UTF-8
// as it is; for bytes of no known set, what the terminal sent: the bytes of typedIn
// when there is one, else the UTF-8; Latin-1 bytes, or none when Latin-1 (or typedIn)
// lacks one of the characters, whose code point `lacking` then names.
std::optional<std::string> typedBytes(std::string_view utf8, const FileEncoding& encoding, char32_t* lacking = nullptr);

// How the box reads the file's bytes as characters, with tab stops every tabSize
// columns (0: none). Bytes of no known set read as typedIn's characters where it has
// them: what was typed shows as typed.
text::TextWalk textWalk(Charset charset, int tabSize, const std::optional<text::ByteCharset>& typedIn = std::nullopt);

}  // namespace krx::dos
