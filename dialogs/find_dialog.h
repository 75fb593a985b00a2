#pragma once

#include <string_view>

#include "services/forms/forms.h"

namespace krx::dialogs {

class TextSearch;

// Find: the text to look for, offered again from the last search, and FIND and CLOSE.
// Finding (FIND, or Enter in the text box) closes the dialog, which gives the focus
// back to the editing box, and marks the match there.
class Finddlg final : public forms::FormModule {
public:
    static constexpr std::string_view kName = "Finddlg";

    Finddlg(forms::Toolkit& toolkit, TextSearch& search);

    forms::WindowDesign design() const override;
    void bind(forms::Window& window) override;

    // Shows the dialog with the last text looked for, marked, so typing replaces it.
    void findCommand();

private:
    void findNow(forms::Window& dialog);

    forms::Toolkit& m_toolkit;
    TextSearch& m_search;
};

}  // namespace krx::dialogs
