#pragma once

#include <string>
#include <string_view>

#include "services/forms/forms.h"
#include "services/text/search.h"

namespace krx::forms { class TextBox; }

namespace krx::dialogs {

// Finding and replacing in the editor window's text (its Text1), for its keys and for
// the find and replace dialogs: the text last looked for and its replacement, which the
// dialogs offer again. A match found becomes the marked block, scrolled into view; a
// search that went past the end (or the start) says so on the editor window's frame.
class TextSearch {
public:
    explicit TextSearch(forms::Toolkit& toolkit);

    const std::string& needle() const { return m_needle; }
    void setNeedle(std::string_view needle) { m_needle = needle; }
    const std::string& replacement() const { return m_replacement; }
    void setReplacement(std::string_view replacement) { m_replacement = replacement; }

    // The next match after the cursor (or after the block's start), or the one before
    // the cursor (or the block); wraps round once. None found: a message box naming the
    // text, and false. An empty needle finds nothing and says nothing.
    bool find(text::SearchDirection direction);
    // The marked match becomes the replacement, one undo step, and the next match is
    // found; with no match marked, only the next one is found. A text that would pass
    // its limit refuses the replacement with a message and changes nothing.
    void replaceAndFindNext();
    // Every match in the whole text becomes the replacement, all in one undo step, and a
    // box says how many; refused whole, with a message, when the text would pass its
    // limit.
    void replaceAll();

private:
    forms::TextBox& editor();
    void cannotFind();
    void tooLong();

    forms::Toolkit& m_toolkit;
    std::string m_needle;
    std::string m_replacement;
};

}  // namespace krx::dialogs
