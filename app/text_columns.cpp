#include "app/text_columns.h"

#include "services/text/utf8.h"

namespace krx::app {

std::function<std::size_t(std::string_view)> textColumns(text::LetterForm form) {
    if (form != text::LetterForm::Utf8) return [](std::string_view word) { return word.size(); };
    return [](std::string_view word) {
        std::size_t columns = 0;
        for (std::size_t at = 0; at < word.size(); at += text::utf8StepAt(word, at).length) ++columns;
        return columns;
    };
}

}  // namespace krx::app
