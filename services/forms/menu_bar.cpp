/*
 * Lays out, hit-tests and draws a window's menu bar and drop-downs. Drawing and hit-testing share
 * titleColumn, titleWidth and dropDownRect, so a change to the layout there moves the picture and
 * the mouse targets together. Titles and items are passed about as indexes into the window's full
 * menu, hidden entries included. The bar is described as a string of bytes first and handed to
 * DrawnRows with the code that writes it; a drop-down is written on each call.
 */
#include "services/forms/menu_bar.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "services/forms/desktop.h"
#include "services/forms/look.h"
#include "services/forms/window_impl.h"

namespace krx::forms {

namespace {

// The two extra columns are the spaces around the text, so "File" takes 6. A hidden title takes 0,
// which removes it from the columns and from mouse hits alike.
int titleWidth(const MenuTitle& title) {
    return title.title->visible() ? static_cast<int>(title.title->access().shown.size()) + 2 : 0;
}

// The screen column of the space before the title. In a framed window at column 10 the first title
// starts at 12; if that is "File", the second starts at 18.
int titleColumn(const WindowImpl& window, int index) {
    int col = window.geometry().left + (window.framed() ? 2 : 1);
    for (int i = 0; i < index; ++i) col += titleWidth(window.menu()[static_cast<std::size_t>(i)]);
    return col;
}

std::vector<const MenuEntry*> visibleItems(const MenuTitle& title) {
    std::vector<const MenuEntry*> items;
    for (const MenuEntry* item : title.items) {
        if (item->visible()) items.push_back(item);
    }
    return items;
}

// Made whole, then written once: drawn on every frame, the bar costs one comparison
// with what stands there.
void writeMenuBar(const Painter& row, const WindowImpl& window, int width, int selectedTitle) {
    // The row starts inside the frame, while titleColumn counts from the screen's edge; the offset
    // is taken off below.
    const int frame = window.framed() ? 1 : 0;
    const auto cellOf = [](char byte, int fg, int bg) {
        return term::Cell::cp437(static_cast<std::uint8_t>(byte), fg, bg);
    };
    std::vector<term::Cell> bar(static_cast<std::size_t>(width), cellOf(' ', kMenuFg, kMenuBg));
    // Titles wider than the window are cut here, since a write past the width would leave the
    // vector.
    const auto put = [&](int col, term::Cell cell) {
        if (col >= 0 && col < width) bar[static_cast<std::size_t>(col)] = cell;
    };
    for (int i = 0; i < static_cast<int>(window.menu().size()); ++i) {
        const MenuTitle& t = window.menu()[static_cast<std::size_t>(i)];
        if (!t.title->visible()) continue;
        const int bg = i == selectedTitle ? kMenuSelectedBg : kMenuBg;
        // Framed or not, the first title comes out at column 1 of the row.
        const int col = titleColumn(window, i) - window.geometry().left - frame;
        const AccessText& access = t.title->access();
        put(col, cellOf(' ', kMenuFg, bg));
        for (std::size_t k = 0; k < access.shown.size(); ++k) {
            const bool key = static_cast<int>(k) == access.keyPos;
            put(col + 1 + static_cast<int>(k), cellOf(access.shown[k], key ? kMenuKeyFg : kMenuFg, bg));
        }
        put(col + titleWidth(t) - 1, cellOf(' ', kMenuFg, bg));
    }
    row.cells(0, 0, bar);
}

}  // namespace

// The column range is half open, so neighbouring titles never share a column. The index counts
// hidden titles too.
int titleAt(const WindowImpl& window, int row, int col) {
    if (!window.hasMenu() || row != window.menuBarRow()) return -1;
    for (int i = 0; i < static_cast<int>(window.menu().size()); ++i) {
        int start = titleColumn(window, i);
        int width = titleWidth(window.menu()[static_cast<std::size_t>(i)]);
        if (col >= start && col < start + width) return i;
    }
    return -1;
}

Rect dropDownRect(const WindowImpl& window, int title) {
    const MenuTitle& t = window.menu()[static_cast<std::size_t>(title)];
    int widest = 0;
    std::vector<const MenuEntry*> items = visibleItems(t);
    for (const MenuEntry* item : items) {
        widest = std::max(widest, static_cast<int>(item->access().shown.size()));
    }
    // Two border columns and a space on either side of the widest item.
    int width = widest + 4;
    // Inside the screen, when it is wide enough.
    int left = std::min(titleColumn(window, title) - 1, window.desktop().screenArea().right() - width);
    return Rect{window.menuBarRow() + 1, std::max(0, left), static_cast<int>(items.size()) + 2, width};
}

int itemAt(const WindowImpl& window, int title, int row, int col) {
    Rect box = dropDownRect(window, title);
    // The border belongs to no item.
    if (row <= box.top || row >= box.bottom() - 1 || col <= box.left || col >= box.right() - 1) return -1;
    int visibleIndex = row - box.top - 1;
    const MenuTitle& t = window.menu()[static_cast<std::size_t>(title)];
    for (int i = 0; i < static_cast<int>(t.items.size()); ++i) {
        if (!t.items[static_cast<std::size_t>(i)]->visible()) continue;
        // Turns a row of the box into an index among all items. With the second of three items
        // hidden, the second row counts down from 1 past the first item and returns 2.
        if (visibleIndex-- == 0) return i;
    }
    return -1;
}

// Each cell once: a cell written twice in a frame would change its row's stamp.
void drawAccessText(const Painter& painter, int row, int col, const AccessText& text, int fg, int bg,
                    int keyFg) {
    // The text is drawn as the part before the access key, the key itself and the part after it. A
    // keyPos that is not negative must lie inside the text.
    const std::string_view shown = text.shown;
    if (text.keyPos < 0) {
        painter.text(row, col, shown, fg, bg);
        return;
    }
    const auto key = static_cast<std::size_t>(text.keyPos);
    painter.text(row, col, shown.substr(0, key), fg, bg);
    painter.put(row, col + text.keyPos, static_cast<std::uint8_t>(shown[key]), keyFg, bg);
    painter.text(row, col + text.keyPos + 1, shown.substr(key + 1), fg, bg);
}

void drawMenuBar(term::ScreenBuffer& screen, const WindowImpl& window, int selectedTitle) {
    Rect w = window.geometry();
    int frame = window.framed() ? 1 : 0;
    const int width = w.width - 2 * frame;
    // Must come before the width is used as a size in writeMenuBar, where a negative one would
    // turn huge.
    if (width <= 0) return;
    MenuBarDrawn& bar = window.drawnMenuBar();
    // Sized once, then written in place: this runs on every frame.
    std::string& wanted = bar.wanted;
    // Has to match the add calls below byte for byte, because memcpy checks no bounds: two numbers
    // at the front, then two numbers and the text for each title. Anything new that changes the
    // bar's look belongs in both places.
    std::size_t size = 2 * sizeof(int);
    for (const MenuTitle& t : window.menu()) size += 2 * sizeof(int) + t.title->access().shown.size();
    wanted.resize(size);
    char* at = wanted.data();
    const auto add = [&at](const void* bytes, std::size_t count) {
        std::memcpy(at, bytes, count);
        at += count;
    };
    add(&width, sizeof width);
    add(&selectedTitle, sizeof selectedTitle);
    for (const MenuTitle& t : window.menu()) {
        const AccessText& access = t.title->access();
        // The length ahead of the text keeps "ab", "c" apart from "a", "bc"; -1 tells a hidden
        // title from an empty one.
        const int shown = t.title->visible() ? static_cast<int>(access.shown.size()) : -1;
        add(&shown, sizeof shown);
        add(&access.keyPos, sizeof access.keyPos);
        add(access.shown.data(), access.shown.size());
    }
    const Painter row = Painter(screen).area(w.top, w.left, w.height, w.width).area(frame, frame, 1, width);
    bar.drawn.draw(row, 1, wanted, [&](const Painter& on, int, const std::string*) { writeMenuBar(on, window, width, selectedTitle); });
}

void drawDropDown(term::ScreenBuffer& screen, const WindowImpl& window, int title, int selectedItem) {
    Rect box = dropDownRect(window, title);
    Painter p = Painter(screen).area(box.top, box.left, box.height, box.width);
    p.fill(0, 0, box.height, box.width, ' ', kMenuFg, kMenuBg);
    p.frame(0, 0, box.height, box.width, FrameStyle::Single, kMenuFg, kMenuBg);
    const MenuTitle& t = window.menu()[static_cast<std::size_t>(title)];
    int row = 1;
    for (int i = 0; i < static_cast<int>(t.items.size()); ++i) {
        const MenuEntry* item = t.items[static_cast<std::size_t>(i)];
        if (!item->visible()) continue;
        // Compared with the index among all items, while row advances for visible ones alone.
        int bg = i == selectedItem ? kMenuSelectedBg : kMenuBg;
        int fg = item->enabled() ? kMenuFg : kDisabledFg;
        p.fill(row, 1, 1, box.width - 2, ' ', fg, bg);
        // A disabled item shows its access key in the same grey as the rest of its text.
        drawAccessText(p, row, 2, item->access(), fg, bg, item->enabled() ? kMenuKeyFg : fg);
        ++row;
    }
}

}  // namespace krx::forms
