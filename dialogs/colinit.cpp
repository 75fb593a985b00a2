/*
 * Lets the user step through colours on a sample text box and applies the result to the editing
 * box. Load copies the editing box's two colours into the preview, the FOREGROUND and BACKGROUND
 * clicks change only the preview, and ACCEPT reads it back in accept. The preview control itself
 * holds the choice, so leaving by any other way than ACCEPT changes neither the settings nor the
 * editing box.
 */
#include "dialogs/colinit.h"

#include "dialogs/editor_window.h"
#include "services/forms/button.h"
#include "services/forms/text_box.h"
#include "services/settings/settings.h"

namespace krx::dialogs {

namespace {

using forms::ControlKind;
using forms::Event;

// Steps through colours 0 to 15 and wraps: 14 gives 15, 15 gives 0.
int nextColour(int colour) { return colour == 15 ? 0 : colour + 1; }

}  // namespace

Colinit::Colinit(forms::Toolkit& toolkit, settings::SettingsKeeper& settings, const settings::Flags& flags)
    : m_toolkit(toolkit), m_settings(settings), m_flags(flags) {}

forms::WindowDesign Colinit::design() const {
    forms::WindowDesign d;
    d.name = std::string(kName);
    d.caption = " So... You want to change the colors eh? ";
    d.top = 9;
    d.left = 12;
    d.height = 5;
    d.width = 63;
    d.fg = 0;
    d.bg = 15;
    d.border = 2;
    d.visible = false;
    // In tab order; on screen one band: FOREGROUND, the preview box, BACKGROUND, ACCEPT.
    d.controls = {
        {.name = "Text1", .kind = ControlKind::TextBox,
         .top = 0, .left = 12, .height = 3, .width = 25, .fg = 7, .bg = 8,
         .border = 1, .text = " Dummytext...", .tabIndex = 0},
        {.name = "Command1", .kind = ControlKind::Button,
         .top = 0, .left = 0, .height = 3, .width = 12, .fg = 0, .bg = 7,
         .text = "FOREGROUND", .tabIndex = 1},
        {.name = "Command2", .kind = ControlKind::Button,
         .top = 0, .left = 37, .height = 3, .width = 12, .fg = 0, .bg = 7,
         .text = "BACKGROUND", .tabIndex = 2},
        {.name = "Command3", .kind = ControlKind::Button,
         .top = 0, .left = 49, .height = 3, .width = 12, .fg = 0, .bg = 7,
         .text = "ACCEPT", .tabIndex = 3},
    };
    return d;
}

void Colinit::bind(forms::Window& dialog) {
    // The window's own controls, found once: they live as long as the procedures.
    forms::TextBox& preview = dialog.control<forms::TextBox>("Text1");
    forms::Button& acceptButton = dialog.control<forms::Button>("Command3");
    // The colours are read when the window loads, not here at binding, so the preview starts from
    // what the editing box has at that moment.
    dialog.onWindow(Event::Load, [this, &preview] {
        preview.setForeColor(editBox().foreColor());
        preview.setBackColor(editBox().backColor());
    });
    // The preview's text is never edited: ACCEPT holds the focus in its place.
    dialog.on("Text1", Event::GotFocus, [&acceptButton] { acceptButton.setFocus(); });
    dialog.on("Command1", Event::Click, [&preview] { preview.setForeColor(nextColour(preview.foreColor())); });
    dialog.on("Command2", Event::Click, [&preview] { preview.setBackColor(nextColour(preview.backColor())); });
    dialog.on("Command3", Event::Click, [this, &dialog, &preview] { accept(dialog, preview); });
    dialog.onWindow(Event::LostFocus, [&dialog] { dialog.hide(); });
    // The cancel parameter is left untouched, so the unload goes on after the hide.
    dialog.onUnload([&dialog](int&) { dialog.hide(); });
}

// Looked up by name on each call, so no reference into the editor window is kept between calls.
forms::TextBox& Colinit::editBox() { return m_toolkit.window(kEditform).control<forms::TextBox>("Text1"); }

// If the write throws, the lines after it are skipped: the dialog is not hidden either, and the
// preview still holds the choice.
void Colinit::accept(forms::Window& dialog, const forms::TextBox& preview) {
    // The file first: when it cannot be written the editing box keeps its colours.
    m_settings.writeColours(preview.foreColor(), preview.backColor(), m_flags);
    editBox().setForeColor(preview.foreColor());
    editBox().setBackColor(preview.backColor());
    dialog.hide();
}

}  // namespace krx::dialogs
