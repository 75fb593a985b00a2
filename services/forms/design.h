#pragma once

#include <string>
#include <vector>

#include "services/forms/rect.h"

namespace krx::forms {

// The types of control a design places in a window's client area; menu entries come
// from the menu design.
enum class ControlKind { TextBox, Button, Label, DriveList, DirList, FileList, ListBox };

// One control of a window's design. Positions are cells relative to the window's
// client area; sizes include the border.
struct ControlDesign {
    std::string name;
    ControlKind kind = ControlKind::Label;
    int top = 0;
    int left = 0;
    int height = 1;
    int width = 1;
    int fg = 0;
    int bg = 7;
    int border = 0;         // 0 none, 1 framed
    std::string text;       // a text box's text, a button's or label's caption
    bool visible = true;
    bool enabled = true;
    bool tabStop = true;    // labels never take the focus, whatever this says
    int tabIndex = 0;
    bool multiLine = false; // text boxes only
    std::string pattern = "*.*";  // file lists only
};

// A menu title with its drop-down items; captions mark the access key with "&".
// Every entry is named and its click is bound like a control's.
struct MenuItemDesign {
    std::string name;
    std::string caption;
};
struct MenuTitleDesign {
    std::string name;
    std::string caption;
    std::vector<MenuItemDesign> items;
};

// A whole window: position and size on the screen including the border.
struct WindowDesign {
    std::string name;
    std::string caption;
    int top = 0;
    int left = 0;
    int height = 1;
    int width = 1;
    int fg = 0;
    int bg = 7;
    int border = 2;  // 2: framed, with a close control
    bool visible = false;
    std::vector<MenuTitleDesign> menu;
    std::vector<ControlDesign> controls;
};

}  // namespace krx::forms
