#pragma once

#include <string>
#include <vector>

#include "services/forms/painter.h"
#include "services/terminal/events.h"

namespace krx::forms {

// The framed, scrolling column of entries that the directory and file lists share:
// which entry is highlighted (-1: none), which is first in view, and how keys, the
// wheel and the mouse move them.
class ListView {
public:
    int highlight() const { return m_highlight; }
    // Highlights an entry (-1: none) and scrolls it into view.
    void select(int index, int count, int rows);
    void reset() { m_highlight = -1; m_scroll = 0; }

    // The area inside the frame of a list of height x width.
    static Rect inner(int height, int width);
    // Arrows, Home, End, PgUp, PgDn; false for any other key.
    bool key(const term::KeyEvent& key, int count, int rows);
    // The entry at a row of the list, or -1.
    int entryAt(int row, int col, int height, int width, int count) const;
    void wheel(bool up, int count, int rows);

    // What a key or a mouse event did to a list whose entries are chosen: taken at all,
    // another entry chosen (the list's Click), the chosen one opened (its DblClick).
    struct Choice {
        bool taken = false;
        bool chose = false;
        bool opened = false;
    };
    // Arrows and the like choose; Enter opens the chosen entry.
    Choice chooseByKey(const term::KeyEvent& key, int count, int rows);
    // A press chooses the entry under it, a double click opens it too; the wheel scrolls.
    Choice chooseByMouse(const term::MouseEvent& event, int row, int col, int height, int width, int count);

    void draw(const Painter& painter, int height, int width, const std::vector<std::string>& rows, int fg,
              int bg, bool focused) const;

private:
    void keepInView(int rows);

    int m_highlight = -1;
    int m_scroll = 0;
};

}  // namespace krx::forms
