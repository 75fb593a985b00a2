#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "services/text/text_walk.h"

namespace krx::app {

// The columns a word of the editing box takes on screen, as the text's walk lays it out:
// a byte each where the box holds code page 437 or Latin-1, in UTF-8 a character's width.
std::function<std::size_t(std::string_view)> textColumns(text::Encoding encoding);

}  // namespace krx::app
