#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace krx::forms {

// How a multi-line text box takes what is typed and pasted: the line end that Enter and
// a paste's line breaks (CR, LF or CR LF) insert, and the bytes that typed characters go
// in as. The terminal gives UTF-8; `characters` turns it into the text's own bytes, or
// refuses it with none. Unset, each character goes in as its code page 437 byte and one
// that code page 437 lacks is left out: with the default line end that is the
// platform's typing.
struct TypingForm {
    std::string lineEnd = "\r\n";
    // Takes and keeps ASCII (line breaks included) as it is.
    std::function<std::optional<std::string>(std::string_view)> characters;
};

}  // namespace krx::forms
