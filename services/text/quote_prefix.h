#pragma once

#include <cstddef>
#include <string_view>

namespace krx::text {

// The quote marks a line of a reply starts with: optional leading blanks, optional
// initials (one to three ASCII letters, as offline mail readers write them: " JD> "),
// then one or more '>' with optional blanks between them, then one optional blank.
// "> ", ">> ", "> > ", " JD> ", "JD>> " and the ">" of ">text" are prefixes; a line
// without a '>' in that place has none. `line` holds no line end.
std::size_t quotePrefixLength(std::string_view line);

// The prefix as paragraphs compare it: without the blanks that end it, so that "> text"
// and ">text" go on one quote.
std::string_view quoteKey(std::string_view line);

// A line that holds nothing but blanks after its quote prefix.
bool blankAfterPrefix(std::string_view line);

// The separator line that starts a signature: "-- ".
inline bool isSignatureSeparator(std::string_view line) { return line == "-- "; }

// Where the text's signature starts: the offset of its first separator line, or the
// text's size when it has none. Lines break at LF, a CR before it being the line end's.
std::size_t signatureStart(std::string_view text);

inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace krx::text
