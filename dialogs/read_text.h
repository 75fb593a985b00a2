#pragma once

#include "services/dos/file_system.h"
#include "services/forms/text_box.h"

namespace krx::dialogs {

// Reads an open file in 128-byte blocks after the text box's text; the box is set once,
// at the end. An error stops the read (a failing read, or a block that would take the
// text past the box's limit, which the box refuses with run-time error 5) and leaves the
// box holding what came before it, as appending each block to the box would. Closes
// nothing.
void readText(dos::FileSystem& files, int handle, forms::TextBox& box);

}  // namespace krx::dialogs
