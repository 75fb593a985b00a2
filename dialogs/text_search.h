#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/forms/forms.h"
#include "services/text/search.h"

namespace krx::forms { class TextBox; }

namespace krx::dialogs {

class MessageFile;

// Finding and replacing in the editor window's text (its Text1), for its keys and for
// the find and replace dialogs: the text last looked for and its replacement, which the
// dialogs offer again. A match found becomes the marked block, scrolled into view; a
// search that went past the end (or the start) says so on the editor window's frame.
// The two texts are kept as the dialogs show and take them (code page 437) and looked
// for in the message file's own character set, as typing into the box would put them.
class TextSearch {
public:
    TextSearch(forms::Toolkit& toolkit, const MessageFile& messageFile);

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
    // The bytes a text of the dialogs stands for in the box; none when the file's set
    // lacks one of its characters.
    std::optional<std::string> inTheBox(std::string_view shown) const;
    forms::TextBox& editor();
    void cannotFind();
    void notInTheCharacterSet();
    void tooLong();

    forms::Toolkit& m_toolkit;
    const MessageFile& m_messageFile;
    std::string m_needle;
    std::string m_replacement;
};

}  // namespace krx::dialogs
