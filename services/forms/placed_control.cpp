/*
 * Keeps a placed control's rectangle, colours and place in the tab order. Setters check a value
 * before storing it, so a rejected one leaves the old in force. Focus requests and changes of
 * availability are passed to the owning window.
 */
#include "services/forms/placed_control.h"

#include "services/forms/common_settings.h"
#include "services/forms/window_impl.h"

namespace krx::forms {

PlacedControl::PlacedControl(WindowImpl& owner, const ControlDesign& design)
    : Control(owner, design.name, design.visible, design.enabled),
      m_geometry{design.top, design.left, design.height, design.width},
      m_fg(design.fg),
      m_bg(design.bg),
      m_tabStop(design.tabStop),
      m_tabIndex(design.tabIndex) {
    addColourSettings(settings(), *this);
    addGeometrySettings(settings(), *this);
}

void PlacedControl::setGeometry(const Rect& geometry) {
    checkGeometry(geometry);
    m_geometry = geometry;
    resized();
}

void PlacedControl::setForeColor(int colour) {
    checkColour(colour);
    m_fg = colour;
}

void PlacedControl::setBackColor(int colour) {
    checkColour(colour);
    m_bg = colour;
}

bool PlacedControl::canFocus() const { return takesFocus() && m_tabStop && visible() && enabled(); }

void PlacedControl::setFocus() { owner().focusControl(this); }

void PlacedControl::availabilityChanged() {
    // Closed first, so that no drop-down of a hidden or disabled control is open when the window
    // is told.
    if (!visible() || !enabled()) closePopup();
    owner().controlStateChanged(*this);
}

}  // namespace krx::forms
