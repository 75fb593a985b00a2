/*
 * Follows an open menu from key to key and mouse event to mouse event until an item is chosen or
 * the menu closes. m_window tells whether a menu is open, m_dropped whether a title's items show
 * below the bar, and m_title and m_item index the window's full lists of titles and items. The
 * private helpers read m_window without a check, so it is set before they are called. A chosen
 * entry is returned to the caller, not fired here.
 */
#include "services/forms/menu_tracker.h"

#include "services/forms/menu_bar.h"
#include "services/forms/window_impl.h"

namespace krx::forms {

using term::Key;

void MenuTracker::openBar(WindowImpl& window) {
    m_window = &window;
    m_dropped = false;
    m_item = -1;
    // Searching forward from -1 starts at title 0. With no visible title there is nothing to
    // track, so the menu closes again.
    m_title = stepTitle(-1, 1);
    if (m_title < 0) close();
}

void MenuTracker::openTitle(WindowImpl& window, int title) {
    m_window = &window;
    m_title = title;
    m_dropped = true;
    // stepItem reads m_title, which must be set by now. The result is -1 when no item is both
    // visible and enabled.
    m_item = stepItem(-1, 1);
}

bool MenuTracker::openByKey(WindowImpl& window, char32_t ch) {
    // Set before the search because titleByKey reads the menu through it; a miss closes again,
    // even a menu that was open before.
    m_window = &window;
    int title = titleByKey(ch);
    if (title < 0) {
        close();
        return false;
    }
    openTitle(window, title);
    return true;
}

void MenuTracker::close() {
    m_window = nullptr;
    m_dropped = false;
    m_item = -1;
}

int MenuTracker::stepTitle(int from, int step) const {
    int count = static_cast<int>(m_window->menu().size());
    for (int n = 1; n <= count; ++n) {
        // The % of a negative number is negative in C++, hence the added count: from 0 one step
        // back among 4 gives -1, then 3. The last round returns to the start, so a sole visible
        // title finds itself.
        int i = ((from + step * n) % count + count) % count;
        if (m_window->menu()[static_cast<std::size_t>(i)].title->visible()) return i;
    }
    return -1;
}

int MenuTracker::stepItem(int from, int step) const {
    const auto& items = m_window->menu()[static_cast<std::size_t>(m_title)].items;
    int count = static_cast<int>(items.size());
    for (int n = 1; n <= count; ++n) {
        int i = ((from + step * n) % count + count) % count;
        const MenuEntry* item = items[static_cast<std::size_t>(i)];
        if (item->visible() && item->enabled()) return i;
    }
    return -1;
}

int MenuTracker::titleByKey(char32_t ch) const {
    const auto& menu = m_window->menu();
    for (int i = 0; i < static_cast<int>(menu.size()); ++i) {
        const MenuEntry* title = menu[static_cast<std::size_t>(i)].title;
        if (title->visible() && matchesAccess(title->access(), ch)) return i;
    }
    return -1;
}

int MenuTracker::itemByKey(char32_t ch) const {
    const auto& items = m_window->menu()[static_cast<std::size_t>(m_title)].items;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const MenuEntry* item = items[static_cast<std::size_t>(i)];
        if (item->visible() && item->enabled() && matchesAccess(item->access(), ch)) return i;
    }
    return -1;
}

MenuEntry* MenuTracker::choose(int item) {
    // Nothing to choose, as after a letter no item has: the menu stays open.
    if (item < 0) return nullptr;
    // Fetched before close, which clears m_window.
    MenuEntry* chosen = m_window->menu()[static_cast<std::size_t>(m_title)].items[static_cast<std::size_t>(item)];
    close();
    return chosen;
}

MenuEntry* MenuTracker::key(const term::KeyEvent& key) {
    if (!open()) return nullptr;
    switch (key.key) {
    case Key::Escape:
    case Key::F10:
        close();
        return nullptr;
    case Key::Left:
    case Key::Right: {
        // Wraps around the ends. With a drop-down open the next title drops too, with its first
        // available item highlighted.
        int title = stepTitle(m_title, key.key == Key::Left ? -1 : 1);
        if (title < 0) return nullptr;
        if (m_dropped) {
            openTitle(*m_window, title);
        } else {
            m_title = title;
        }
        return nullptr;
    }
    case Key::Down:
        if (m_dropped) {
            m_item = stepItem(m_item, 1);
        } else {
            openTitle(*m_window, m_title);
        }
        return nullptr;
    case Key::Up:
        if (m_dropped) {
            // Without a highlight the search starts from 0, so that one step back reaches the last
            // item; from -1 among 3 it would reach index 1.
            m_item = stepItem(m_item < 0 ? 0 : m_item, -1);
        } else {
            openTitle(*m_window, m_title);
        }
        return nullptr;
    case Key::Enter:
        if (m_dropped) return choose(m_item);
        openTitle(*m_window, m_title);
        return nullptr;
    case Key::Char: {
        if (key.mods.ctrl) return nullptr;
        // On the bar alone, or with Alt, a letter goes to the titles first. A plain letter in a
        // drop-down goes to its items, even when a title has the same key.
        if (key.mods.alt || !m_dropped) {
            int title = titleByKey(key.ch);
            if (title >= 0) {
                openTitle(*m_window, title);
                return nullptr;
            }
        }
        if (m_dropped) return choose(itemByKey(key.ch));
        return nullptr;
    }
    default:
        return nullptr;
    }
}

MenuEntry* MenuTracker::mouse(const term::MouseEvent& event) {
    if (!open()) return nullptr;
    int title = titleAt(*m_window, event.row, event.col);
    int item = m_dropped ? itemAt(*m_window, m_title, event.row, event.col) : -1;
    switch (event.action) {
    case term::MouseAction::Press:
    case term::MouseAction::DoubleClick:
        if (title >= 0) {
            // A press on the title whose drop-down is open folds it up again.
            if (m_dropped && title == m_title) {
                close();
            } else {
                openTitle(*m_window, title);
            }
            return nullptr;
        }
        if (item >= 0) return choose(item);
        // Anywhere else, the drop-down's border included, the press closes the menu.
        close();
        return nullptr;
    case term::MouseAction::Drag:
        // Dragging along the bar drops the title under the pointer; staying on the same one keeps
        // the item highlight.
        if (title >= 0 && title != m_title) openTitle(*m_window, title);
        if (item >= 0) m_item = item;
        return nullptr;
    case term::MouseAction::Release:
        // Lets one press, drag and release choose an item. Released on the title, the drop-down
        // stays open for a later press.
        if (item >= 0) return choose(item);
        return nullptr;
    default:
        return nullptr;
    }
}

Rect MenuTracker::area() const {
    if (m_dropped) return dropDownRect(*m_window, m_title);
    const Rect window = m_window->geometry();
    return Rect{window.top + 1, window.left, 1, window.width};
}

void MenuTracker::draw(term::ScreenBuffer& screen) const {
    if (!open()) return;
    drawMenuBar(screen, *m_window, m_title);
    if (m_dropped) drawDropDown(screen, *m_window, m_title, m_item);
}

}  // namespace krx::forms
