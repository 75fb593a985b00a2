/*
 * Collects the text in a string, so the box is touched only at the end or just before an error
 * leaves.
 */
#include "dialogs/read_text.h"

#include <string>

#include "services/forms/forms.h"

namespace krx::dialogs {

namespace {

constexpr std::size_t kBlock = 128;

}  // namespace

void readText(dos::FileSystem& files, int handle, forms::TextBox& box) {
    std::string text = box.text();
    for (;;) {
        std::string block;
        try {
            block = files.read(handle, kBlock);
        } catch (...) {
            box.setText(text);
            throw;
        }
        if (text.size() + block.size() > forms::kTextLimit) {
            box.setText(text);
            box.setText(text + block);
        }
        text += block;
        // A short block marks the end: 300 bytes arrive as 128, 128 and 44, and 256 bytes take a
        // third, empty read.
        if (block.size() < kBlock) break;
    }
    box.setText(text);
}

}  // namespace krx::dialogs
