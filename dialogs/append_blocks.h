#pragma once

#include <string_view>

#include "services/forms/text_box.h"

namespace krx::dialogs {

// Appends bytes read in blocks of dos::kReadBlock to the text box's text as appending
// each block in turn would: a block that would take the text past the box's limit is
// refused by the box with run-time error 5, which leaves the box holding the blocks
// before it. The box is set once when everything fits.
void appendBlocks(forms::TextBox& box, std::string_view bytes);

}  // namespace krx::dialogs
