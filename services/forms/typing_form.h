#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace krx::forms {

// How a multi-line text box takes what is typed and pasted: the line end that Enter and
// a paste's line breaks (CR, LF or CR LF) insert, and the bytes that typed characters go
// in as. The terminal gives code page 437 bytes; `characters` turns them into the
// text's own form, or refuses them with none. Unset, they go in as given: with the
// default line end that is the platform's typing.
struct TypingForm {
    std::string lineEnd = "\r\n";
    // Takes and keeps ASCII (line breaks included) as it is.
    std::function<std::optional<std::string>(std::string_view)> characters;
};

}  // namespace krx::forms
