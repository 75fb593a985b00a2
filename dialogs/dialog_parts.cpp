/*
 * Builds the design records of small dialogs, so that colours, borders and control heights are set
 * in one place. A dialog's design takes a window from dialogWindow and fills its controls list
 * from the other builders; its bind then hands the live window to closeOnEscapeOrLeaving.
 */
#include "dialogs/dialog_parts.h"

namespace krx::dialogs {

namespace {

constexpr int kFg = 0;
constexpr int kBg = 7;

}  // namespace

forms::WindowDesign dialogWindow(std::string_view name, std::string_view caption, int top, int left, int height,
                                 int width) {
    return {.name = std::string(name), .caption = std::string(caption), .top = top, .left = left, .height = height,
            .width = width, .fg = kFg, .bg = kBg, .border = 2, .visible = false, .menu = {}, .controls = {}};
}

forms::ControlDesign labelAt(std::string_view name, int top, int left, int width, std::string_view caption) {
    // With tabStop false the label is no tab stop, and 99 lies past the indexes 0 to 2 of the find
    // and go-to-line controls. A caller that needs more than one row raises the height afterwards.
    return {.name = std::string(name), .kind = forms::ControlKind::Label, .top = top, .left = left, .height = 1,
            .width = width, .fg = kFg, .bg = kBg, .text = std::string(caption), .tabStop = false, .tabIndex = 99};
}

forms::ControlDesign textBoxAt(std::string_view name, int top, int left, int width, int tabIndex) {
    return {.name = std::string(name), .kind = forms::ControlKind::TextBox, .top = top, .left = left, .height = 3,
            .width = width, .fg = kFg, .bg = kBg, .border = 1, .text = "", .tabIndex = tabIndex};
}

forms::ControlDesign buttonAt(std::string_view name, int top, int left, int width, std::string_view caption,
                              int tabIndex) {
    return {.name = std::string(name), .kind = forms::ControlKind::Button, .top = top, .left = left, .height = 3,
            .width = width, .fg = kFg, .bg = kBg, .text = std::string(caption), .tabIndex = tabIndex};
}

// Both handlers keep a reference to the window, so it must outlive them.
void closeOnEscapeOrLeaving(forms::Window& dialog) {
    dialog.onKey({term::Key::Escape, 0, {}}, [&dialog] { dialog.hide(); });
    dialog.onWindow(forms::Event::LostFocus, [&dialog] { dialog.hide(); });
}

}  // namespace krx::dialogs
