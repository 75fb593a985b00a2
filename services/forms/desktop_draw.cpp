#include "services/forms/desktop.h"

#include <algorithm>

#include "services/forms/message_box.h"
#include "services/forms/text_box.h"

namespace krx::forms {

void Desktop::present() {
    draw();
    m_backend->present(m_screen);
}

void Desktop::showChanges() {
    m_drawAll = true;
    present();
    // The procedure goes on and may change more before the next frame.
    m_drawAll = true;
}

void Desktop::draw() {
    if (m_drawAll || m_alone == nullptr) return drawAll();
    // Nothing but this box changed, and it paints every cell of its rectangle.
    m_screen.setCursor(0, 0, false);
    m_alone->draw(*m_alonePainter, true);
    // Its frame's status may follow the box's cursor.
    m_active->drawBottomLine(m_screen);
    if (!m_screen.cursorVisible()) lookAt(focusArea(*m_active));
}

void Desktop::drawAll() {
    m_drawAll = false;
    // Each window fills its own rectangle first; the screen needs clearing only when the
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
    m_alone = drawableAlone();
    m_alonePainter.reset();
    if (m_alone != nullptr) m_alonePainter = m_active->controlPainter(m_screen, *m_alone);
}

// The focused text box of the topmost window, when nothing is drawn over it: no menu,
// message box or later control of its window.
const TextBox* Desktop::drawableAlone() const {
    if (m_zOrder.empty() || m_active != m_zOrder.back() || m_menu.open() || !m_boxes.empty()) return nullptr;
    const auto* box = dynamic_cast<const TextBox*>(m_active->focused());
    if (box == nullptr || !box->visible() || box->popupOpen()) return nullptr;
    const auto& controls = m_active->controls();
    auto after = std::find_if(controls.begin(), controls.end(), [box](const auto& c) { return c.get() == box; });
    for (++after; after != controls.end(); ++after) {
        const Rect overlap = (*after)->geometry().intersect(box->geometry());
        if ((*after)->visible() && overlap.height > 0 && overlap.width > 0) return nullptr;
    }
    return box;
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
