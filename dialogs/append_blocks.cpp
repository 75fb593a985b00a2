/*
 * One size check decides between a single set and two, the second made only to draw the box's
 * refusal.
 */
#include "dialogs/append_blocks.h"

#include <string>

#include "services/dos/file_system.h"
#include "services/forms/forms.h"

namespace krx::dialogs {

void appendBlocks(forms::TextBox& box, std::string_view bytes) {
    const std::string text = box.text();
    if (text.size() + bytes.size() <= forms::kTextLimit) {
        box.setText(text + std::string(bytes));
        return;
    }
    const std::size_t room = forms::kTextLimit - text.size();
    // Rounding down to whole blocks leaves out a block that would fit only in part.
    box.setText(text + std::string(bytes.substr(0, room - room % dos::kReadBlock)));
    box.setText(text + std::string(bytes));
}

}  // namespace krx::dialogs
