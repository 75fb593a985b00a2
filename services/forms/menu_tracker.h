#pragma once

#include "services/forms/painter.h"
#include "services/terminal/events.h"
#include "services/terminal/screen_buffer.h"

namespace krx::forms {

class MenuEntry;
class WindowImpl;

// The open menu of the active window: the bar alone after F10, or a title with its
// drop-down. While open it takes every key and mouse press.
class MenuTracker {
public:
    bool open() const { return m_window != nullptr; }
    WindowImpl* window() const { return m_window; }

    void openBar(WindowImpl& window);
    void openTitle(WindowImpl& window, int title);
    // Alt+letter: opens the title with that access key; false when none has it.
    bool openByKey(WindowImpl& window, char32_t ch);
    void close();

    // The item chosen by this input, with the menu already closed; else null.
    MenuEntry* key(const term::KeyEvent& key);
    MenuEntry* mouse(const term::MouseEvent& event);

    void draw(term::ScreenBuffer& screen) const;
    // The drop-down, or the bar when none is dropped; only while open.
    Rect area() const;

private:
    int stepTitle(int from, int step) const;
    int stepItem(int from, int step) const;
    int titleByKey(char32_t ch) const;
    int itemByKey(char32_t ch) const;
    MenuEntry* choose(int item);

    WindowImpl* m_window = nullptr;
    int m_title = 0;
    bool m_dropped = false;
    int m_item = -1;
};

}  // namespace krx::forms
