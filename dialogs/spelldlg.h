#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "services/forms/forms.h"
#include "services/spelling/speller.h"
#include "services/text/spell_words.h"

namespace krx::forms { class TextBox; }

namespace krx::dialogs {

class MessageFile;

// The spelling check of the editor window's Text1: from the cursor to the end, then from
// the start up to where it began. Each unknown word is marked as the block and shown
// here with the speller's suggestions; Replace puts the replacement box's word in its
// place (one undo step), Ignore passes it, Ignore all passes it for the rest of the run,
// Stop ends the run, and so do Esc and the dialog losing the focus. At the end a box says how
// many words were changed. The speller is loaded at the first check.
class Spelldlg final : public forms::FormModule {
public:
    static constexpr std::string_view kName = "Spelldlg";

    Spelldlg(forms::Toolkit& toolkit, MessageFile& messageFile, std::string language,
             std::vector<std::filesystem::path> dictionaryFolders);
    ~Spelldlg() override;

    forms::WindowDesign design() const override;
    void bind(forms::Window& window) override;

    // F7: a run from the cursor; a missing library or dictionary is a message box.
    void spellCommand();

private:
    bool haveSpeller();
    forms::TextBox& editor();
    // On to the next unknown word, shown in the dialog; the end of the run when none is left.
    void advance();
    void show(const text::WordSpan& word, std::string_view bytes, const std::string& utf8);
    void replace(forms::Window& dialog);
    void pass(bool always);
    void stop();
    void finish();

    forms::Toolkit& m_toolkit;
    MessageFile& m_messageFile;
    const std::string m_language;
    const std::vector<std::filesystem::path> m_folders;
    std::unique_ptr<spelling::Speller> m_speller;

    // The run: where the search goes on, where it stops once it has wrapped around to
    // the start, the word shown, and what the user has said so far.
    bool m_running = false;
    std::size_t m_next = 0;
    std::size_t m_stop = 0;
    bool m_wrapped = false;
    text::WordSpan m_word;
    std::string m_wordUtf8;
    std::string m_wordBytes;
    std::set<std::string> m_ignored;
    int m_unknown = 0;
    int m_changed = 0;
};

}  // namespace krx::dialogs
