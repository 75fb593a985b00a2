/*
 * Describes the editor window as plain data: its frame, its menu tree and its text boxes. The
 * names link this description to the behaviour: bind() attaches handlers to the menu names and
 * textBox() looks up the box names, so a name changed here must change there too.
 */
#include "app/editform.h"

#include "dialogs/editor_window.h"

namespace krx::app {

namespace {

forms::ControlDesign hiddenBox(std::string name, int top, int tabIndex) {
    forms::ControlDesign box;
    box.name = std::move(name);
    box.kind = forms::ControlKind::TextBox;
    box.top = top;
    box.left = 34;
    box.height = 1;
    box.width = 27;
    box.fg = 0;
    box.bg = 7;
    box.border = 1;
    // A placeholder: load() puts the file name in Text2 and an empty text in Text3.
    box.text = "Dummy";
    box.visible = false;
    box.tabIndex = tabIndex;
    return box;
}

}  // namespace

forms::WindowDesign Editform::design() const {
    forms::WindowDesign window;
    window.name = std::string(dialogs::kEditform);
    window.caption = " Korvane V2.2 ";
    window.top = 3;
    window.left = 15;
    window.height = 17;
    window.width = 63;
    window.fg = 15;
    window.bg = 7;
    window.border = 2;
    window.visible = true;
    // The ampersand stands before the access key, so E&xit answers to X. keysHelp() lists the same
    // letters.
    window.menu = {
        {"mfiles", "&File", {
            {"mfiles_saveas", "S&ave As"},
            {"mfile_open", "&Open"},
            {"mfiles_save", "E&xit"},
            {"mfiles_exit", "&Quit"},
        }},
        {"mhelp", "&Help", {
            {"mhelp_about", "&About"},
            {"mhelp_general", "&General"},
            {"mhelp_keys", "&Keys"},
            {"mhelp_tested", "&Tested"},
        }},
        {"mrequest", "&Options", {
            {"mrequest_pelrond_colors", "&Colors"},
            {"mrequest_sumbrik_prompt", "&Prompt"},
            {"moptions_sound", "&Sound"},
        }},
    };

    forms::ControlDesign editBox;
    editBox.name = "Text1";
    editBox.kind = forms::ControlKind::TextBox;
    editBox.top = 0;
    editBox.left = 0;
    // Sized for the 80 by 25 window that load() sets, not for the smaller frame above: 78 columns
    // leave two of the 80 over.
    editBox.height = 22;
    editBox.width = 78;
    editBox.fg = 7;
    editBox.bg = 8;
    editBox.border = 1;
    editBox.visible = true;
    editBox.tabIndex = 0;
    editBox.multiLine = true;

    window.controls = {editBox, hiddenBox("Text2", 0, 1), hiddenBox("Text3", 1, 2)};
    return window;
}

}  // namespace krx::app
