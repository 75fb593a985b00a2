// How the screen is drawn, from a window's procedure to the terminal.
//
// One frame is made whenever no input waits (Desktop::loop, and a message box's own
// loop): every visible window is drawn, bottom first, into the one ScreenBuffer, then
// the open menu and the message boxes, and the buffer goes to the backend. Nothing
// records what an event changed: every frame draws everything, and the buffer finds
// out what is new.
//
// 1. The screen buffer gives each row a stamp, which changes when a write changes the
//    row's cells and only then (screen_buffer.h). Drawing a row as it already stands
//    leaves its stamp; so does a frame that draws everything as it was.
// 2. Windows draw so that no cell is written twice in a frame: the background is filled
//    only inside the frame and around the controls that paint all of their rectangle
//    (WindowImpl::fillBackground).
// 3. The one cache (DrawnRows, drawn_rows.h): a part drawn every frame keeps what it
//    drew from and, for each of its rows, the stamp the row had right after. A row that
//    still carries that stamp still shows that drawing, so a part drawn from the same
//    inputs leaves it. The editing box (TextEditor) keeps what each row of its view
//    showed: a row wanted the same is left, or copied from the row of the view that
//    shows it (a scroll), and not drawn; when neither the text, nor the view's top, nor
//    the block changed and every row carries its stamp, the box only places the cursor
//    (most keys are arrows). The window's own parts (the frame's top line with its
//    caption, its sides, its bottom line with the status, the menu bar, the background,
//    the editing box's frame) are left while their rows carry their stamps and their
//    inputs (caption, size, colours, status, note, titles, highlight) are the same; a
//    row shared with the box is drawn again when the box changed it, and a window above
//    that wrote over a part changed its rows' stamps, so the part is drawn again when it
//    goes away. The bottom line, whose status changes with most keys, writes only the
//    cells that differ from the line its row still shows. The builds that test
//    (KRX_CHECKS) draw every part left so into a copy of the screen and throw when it
//    comes out otherwise.
// 4. The backend's FrameWriter keeps what the terminal shows and the stamps of the rows
//    it showed: a row whose stamp it has seen is skipped at the cost of one compare, the
//    others are compared cell by cell, and only the cells that differ are sent, with
//    the terminal moving lines and cells itself where that sends less. On a terminal
//    that can, it also picks the shortest cursor moves and draws the rows far from the
//    cursor (the line:column readout) between a save and a restore of the cursor; a
//    terminal without those capabilities gets the bytes it always got (frame_writer.h).
//    The builds that test (KRX_CHECKS) check that every row it skipped shows what is
//    wanted.
// 5. A resize (or the return from a stop) starts a screen buffer of new stamps, which no
//    cache has seen, and the terminal is cleared: that frame is drawn whole.
#include "services/forms/desktop.h"

#include <algorithm>

#include "services/forms/message_box.h"

namespace krx::forms {

void Desktop::present() {
    fitScreen();
    draw();
    m_backend->present(m_screen);
}

void Desktop::showChanges() { present(); }

void Desktop::draw() {
    // Each window fills its own rectangle; the screen needs clearing only when the
    // bottom one leaves some of it uncovered.
    const Rect whole{0, 0, m_screen.rows(), m_screen.cols()};
    if (m_zOrder.empty() || m_zOrder.front()->geometry().intersect(whole) != whole) m_screen.clear();
    m_screen.setCursor(0, 0, false);
    for (const WindowImpl* window : m_zOrder) window->draw(m_screen);
    // Only a text box shows a cursor. Elsewhere a hidden one marks where the eye is,
    // which a terminal smaller than the screen keeps in view.
    if (!m_screen.cursorVisible() && m_active != nullptr) lookAt(focusArea(*m_active));
    if (m_menu.open()) lookAt(m_menu.area());
    if (!m_boxes.empty()) lookAt(m_boxes.back()->focusRect());
    m_menu.draw(m_screen);
    for (const MessageBox* box : m_boxes) box->draw(m_screen);
}

Rect Desktop::focusArea(const WindowImpl& window) const {
    const PlacedControl* focused = window.focused();
    return focused == nullptr ? window.geometry() : window.screenRect(*focused);
}

void Desktop::lookAt(const Rect& area) {
    // The bottom right corner, so the view shifts only as far as the area needs.
    m_screen.setCursor(area.bottom() - 1, area.right() - 1, false);
}

}  // namespace krx::forms
