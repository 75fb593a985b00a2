#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "services/text/spell_words.h"

namespace krx::app {

// The columns a word of the editing box takes on screen: a byte each where the box holds
// code page 437 or Latin-1, a character each in UTF-8.
std::function<std::size_t(std::string_view)> textColumns(text::LetterForm form);

}  // namespace krx::app
