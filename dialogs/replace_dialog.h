#pragma once

#include <string_view>

#include "services/forms/forms.h"

namespace krx::dialogs {

class TextSearch;

// Replace: the text to look for and its replacement, each offered again from the last
// time, then REPLACE (this match, then find the next), SKIP (find the next), REPLACE
// ALL and CLOSE, in that tab order. Enter in a text box finds the next match. The
// dialog stays open while it works, and moves to the half of the screen away from the
// match, so that the match stays in view beside it.
class Replacedlg final : public forms::FormModule {
public:
    static constexpr std::string_view kName = "Replacedlg";

    Replacedlg(forms::Toolkit& toolkit, TextSearch& search);

    forms::WindowDesign design() const override;
    void bind(forms::Window& window) override;

    void replaceCommand();

private:
    // Takes the two texts from the dialog; false when there is nothing to look for.
    bool takeTexts(forms::Window& dialog);
    void skip(forms::Window& dialog);
    void replace(forms::Window& dialog);
    void replaceAll(forms::Window& dialog);
    void moveAwayFromTheMatch(forms::Window& dialog);

    forms::Toolkit& m_toolkit;
    TextSearch& m_search;
};

}  // namespace krx::dialogs
