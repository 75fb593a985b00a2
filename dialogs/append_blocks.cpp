/*
 * Puts as many whole read blocks into a text box as fit, storing that part before it raises the
 * error for the rest.
 */
#include "dialogs/append_blocks.h"

#include <string>

#include "services/dos/file_system.h"
#include "services/dos/runtime_error.h"

namespace krx::dialogs {

void appendBlocks(forms::TextBox& box, std::string_view bytes) {
    const std::size_t limit = box.limit();
    if (box.size() == 0 && bytes.size() <= limit) {
        box.setText(bytes);
        return;
    }
    const std::string text = box.text();
    if (bytes.size() <= limit - text.size()) {
        box.setText(text + std::string(bytes));
        return;
    }
    const std::size_t room = limit - text.size();
    // Rounds the room down to whole blocks: with blocks of 128 and room for 300, 256 bytes go in.
    box.setText(text + std::string(bytes.substr(0, room - room % dos::kReadBlock)));
    // The next block is the one the box refuses.
    dos::raise(dos::ErrorNumber::IllegalFunctionCall);
}

}  // namespace krx::dialogs
