/*
 * Gives a button its Caption setting, its drawing and its input; keyboard and mouse both end in
 * press(), which fires the click.
 */
#include "services/forms/button.h"

#include "services/forms/button_look.h"

namespace krx::forms {

Button::Button(WindowImpl& owner, const ControlDesign& design) : PlacedControl(owner, design), m_caption(design.text) {
    settings().text("Caption", [this] { return m_caption; }, [this](std::string_view text) { setCaption(text); });
}

void Button::draw(const Painter& painter, bool focused) const {
    // The caption is parsed at each draw, so setCaption() has no parsed copy to keep in step.
    drawButton(painter, geometry().height, geometry().width, parseAccess(m_caption), foreColor(), backColor(), focused, enabled());
}

bool Button::key(const term::KeyEvent& key) {
    // With Alt or Ctrl held the key is reported as not handled; Shift is not looked at.
    bool plain = !key.mods.alt && !key.mods.ctrl;
    if (plain && (key.key == term::Key::Enter || (key.key == term::Key::Char && key.ch == ' '))) {
        press();
        return true;
    }
    return false;
}

void Button::mouse(const term::MouseEvent& event, int, int) {
    // A double click presses as well, so the second press of a quick pair is not lost.
    if (event.action == term::MouseAction::Press || event.action == term::MouseAction::DoubleClick) press();
}

}  // namespace krx::forms
