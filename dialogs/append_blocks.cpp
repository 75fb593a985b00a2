#include "dialogs/append_blocks.h"

#include <string>

#include "services/dos/file_system.h"
#include "services/dos/runtime_error.h"

namespace krx::dialogs {

void appendBlocks(forms::TextBox& box, std::string&& bytes) {
    const std::size_t limit = box.limit();
    std::string text = box.text();
    if (bytes.size() <= limit - text.size()) {
        if (text.empty()) {
            box.takeText(std::move(bytes));
        } else {
            box.takeText(std::move(text) + bytes);
        }
        return;
    }
    const std::size_t room = limit - text.size();
    box.takeText(std::move(text) + bytes.substr(0, room - room % dos::kReadBlock));
    // The next block is the one the box refuses.
    dos::raise(dos::ErrorNumber::IllegalFunctionCall);
}

}  // namespace krx::dialogs
