/*
 * Ties the search dialogs to one shared search text.
 */
#include "dialogs/finding.h"

namespace krx::dialogs {

// m_search is declared before the dialogs that are handed it, so it is constructed first; keep
// that order.
Finding::Finding(forms::Toolkit& toolkit, const MessageFile& messageFile)
    : m_search(toolkit, messageFile), m_findDialog(toolkit, m_search), m_replaceDialog(toolkit, m_search), m_gotoDialog(toolkit) {}

void Finding::registerForms(forms::Toolkit& toolkit) {
    toolkit.registerForm(m_findDialog);
    toolkit.registerForm(m_replaceDialog);
    toolkit.registerForm(m_gotoDialog);
}

void Finding::findAgain(text::SearchDirection direction) {
    // With nothing to repeat, the user is asked.
    if (m_search.needle().empty()) return find();
    m_search.find(direction);
}

}  // namespace krx::dialogs
