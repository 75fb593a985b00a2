#pragma once

#include <string_view>

#include "services/forms/forms.h"

namespace krx::dialogs {

// Go to line: where the cursor stands and how big the text is, and a box for a line
// number, empty when the dialog opens. GO (or Enter in the box) puts the cursor at the
// start of that line, or at the text's end when it has fewer lines, and closes it.
class Gotodlg final : public forms::FormModule {
public:
    static constexpr std::string_view kName = "Gotodlg";

    explicit Gotodlg(forms::Toolkit& toolkit);

    forms::WindowDesign design() const override;
    void bind(forms::Window& window) override;

    void goToLineCommand();

private:
    void go(forms::Window& dialog);

    forms::Toolkit& m_toolkit;
};

}  // namespace krx::dialogs
