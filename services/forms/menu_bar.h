#pragma once

#include <string>

#include "services/forms/access_key.h"
#include "services/forms/drawn_rows.h"
#include "services/forms/painter.h"
#include "services/terminal/screen_buffer.h"

namespace krx::forms {

class WindowImpl;

// Layout and drawing of a window's menu bar and drop-downs, in screen coordinates.
// Titles stand on the row below the top border, each shown as " Title "; hidden
// titles and items take no room.
int titleAt(const WindowImpl& window, int row, int col);
Rect dropDownRect(const WindowImpl& window, int title);
int itemAt(const WindowImpl& window, int title, int row, int col);

// What a window's menu bar last drew, and what it is wanted from now, as bytes: its
// width, the title shown selected, and each title's text and access key.
struct MenuBarDrawn {
    std::string wanted;
    DrawnRows<std::string> drawn;
};

// Not drawn while the bar's row shows it as drawn from the same titles.
void drawMenuBar(term::ScreenBuffer& screen, const WindowImpl& window, int selectedTitle);
void drawDropDown(term::ScreenBuffer& screen, const WindowImpl& window, int title, int selectedItem);

// Caption text with its access key in keyFg.
void drawAccessText(const Painter& painter, int row, int col, const AccessText& text, int fg, int bg,
                    int keyFg);

}  // namespace krx::forms
