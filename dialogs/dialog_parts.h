#pragma once

#include <string>
#include <string_view>

#include "services/forms/design.h"
#include "services/forms/forms.h"

namespace krx::dialogs {

// What the find, replace and go-to-line dialogs are made of: a framed window in the
// file dialog's colours, labels, framed one-line text boxes and buttons.
forms::WindowDesign dialogWindow(std::string_view name, std::string_view caption, int top, int left, int height,
                                 int width);
forms::ControlDesign labelAt(std::string_view name, int top, int left, int width, std::string_view caption);
forms::ControlDesign textBoxAt(std::string_view name, int top, int left, int width, int tabIndex);
forms::ControlDesign buttonAt(std::string_view name, int top, int left, int width, std::string_view caption,
                              int tabIndex);

// Esc closes the dialog, and so does leaving it for another window.
void closeOnEscapeOrLeaving(forms::Window& dialog);

}  // namespace krx::dialogs
