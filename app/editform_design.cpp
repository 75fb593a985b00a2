/*
 * Describes the editor window as data: frame, menus and three text boxes. Editform::bind attaches
 * handlers by the names given here and textBox finds the boxes by them, so a rename must be made
 * in both places. fillScreen calls design() again on each resize, because leastColumns measures
 * the menu captions to find the narrowest width.
 */
#include "app/editform.h"

#include "dialogs/editor_window.h"

namespace krx::app {

forms::WindowDesign Editform::design() const {
    using forms::ControlKind;
    // Text2 holds the file's name and Text3 the leave marker; neither ever shows.
    const auto hiddenBox = [](std::string name, int top, int tabIndex) {
        // "Dummy" is only a start value: openFile empties Text3 and puts the settled name in
        // Text2.
        return forms::ControlDesign{.name = std::move(name), .kind = ControlKind::TextBox,
                                    .top = top, .left = 34, .height = 1, .width = 27, .fg = 0, .bg = 7,
                                    .border = 1, .text = "Dummy", .visible = false, .tabIndex = tabIndex};
    };
    // fillScreen replaces these sizes at load and on Resize. Text1's 22 by 78 equals its result
    // for a 25 by 80 screen: 25 - 3 and 80 - 2.
    return forms::WindowDesign{
        .name = std::string(dialogs::kEditform),
        .caption = std::string(kCaption),
        .top = 3,
        .left = 15,
        .height = 17,
        .width = 63,
        .fg = 15,
        .bg = 7,
        .border = 2,
        .visible = true,
        .menu = {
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
        },
        .controls = {
            {.name = "Text1", .kind = ControlKind::TextBox,
             .top = 0, .left = 0, .height = 22, .width = 78, .fg = 7, .bg = 8,
             .border = 1, .text = "", .visible = true, .tabIndex = 0, .multiLine = true},
            hiddenBox("Text2", 0, 1),
            hiddenBox("Text3", 1, 2),
        },
    };
}

}  // namespace krx::app
