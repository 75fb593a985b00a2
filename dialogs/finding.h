#pragma once

#include "dialogs/find_dialog.h"
#include "dialogs/goto_dialog.h"
#include "dialogs/replace_dialog.h"
#include "dialogs/text_search.h"
#include "services/forms/forms.h"

namespace krx::dialogs {

class MessageFile;

// The find, replace and go-to-line dialogs and the search they share, as the editor
// window's keys reach them. One object serves the whole program.
class Finding {
public:
    Finding(forms::Toolkit& toolkit, const MessageFile& messageFile);
    Finding(const Finding&) = delete;
    Finding& operator=(const Finding&) = delete;

    // The three dialogs become known to the toolkit.
    void registerForms(forms::Toolkit& toolkit);

    void find() { m_findDialog.findCommand(); }
    // The next or the previous match of the last text looked for; before any search,
    // the find dialog.
    void findAgain(text::SearchDirection direction);
    void replace() { m_replaceDialog.replaceCommand(); }
    void goToLine() { m_gotoDialog.goToLineCommand(); }

private:
    TextSearch m_search;
    Finddlg m_findDialog;
    Replacedlg m_replaceDialog;
    Gotodlg m_gotoDialog;
};

}  // namespace krx::dialogs
