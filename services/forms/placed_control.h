#pragma once

#include <string_view>

#include "services/forms/control.h"
#include "services/forms/design.h"
#include "services/forms/painter.h"
#include "services/forms/rect.h"
#include "services/terminal/events.h"

namespace krx::forms {

// A control that stands in its window's client area, as every type but the menu
// entries does: its rectangle and colours (the settings Top, Left, Height, Width,
// ForeColor and BackColor), its place in the tab order, and the hooks the toolkit calls
// to draw it and hand it input.
class PlacedControl : public Control {
public:
    // Relative to the client area; a negative height or width is run-time error 380.
    Rect geometry() const { return m_geometry; }
    void setGeometry(const Rect& geometry);
    // 0..15; any other value raises run-time error 380 and changes nothing.
    int foreColor() const { return m_fg; }
    void setForeColor(int colour);
    int backColor() const { return m_bg; }
    void setBackColor(int colour);

    int tabIndex() const { return m_tabIndex; }
    // Tab stop, visible, enabled, and a type that takes the focus.
    bool canFocus() const;
    // Gives it the input focus; one that cannot take it is run-time error 5.
    void setFocus();
    // Repaints now; a list reads its directory again.
    virtual void refresh() {}

    // Draws the control into a painter whose origin is its top left cell.
    virtual void draw(const Painter& painter, bool focused) const = 0;
    // Whether draw() leaves every cell of the control's rectangle as it wants it, so
    // nothing needs to be drawn under it.
    virtual bool paintsWholeArea() const { return false; }
    // Input while it has the focus; false when the key is not its own.
    virtual bool key(const term::KeyEvent&) { return false; }
    virtual bool paste(std::string_view) { return false; }
    // Mouse in its own coordinates; presses reach it after it took the focus.
    virtual void mouse(const term::MouseEvent&, int, int) {}

    // A drop-down that stands over other controls while open, in the control's own
    // coordinates; drawn after everything else of the window.
    virtual bool popupOpen() const { return false; }
    virtual Rect popupRect() const { return {}; }
    virtual void drawPopup(const Painter&) const {}
    virtual void popupMouse(const term::MouseEvent&, int, int) {}
    virtual void closePopup() {}

protected:
    PlacedControl(WindowImpl& owner, const ControlDesign& design);

    virtual bool takesFocus() const { return true; }
    // After the rectangle changed.
    virtual void resized() {}
    void availabilityChanged() override;

private:
    Rect m_geometry;
    int m_fg, m_bg;
    bool m_tabStop;
    int m_tabIndex;
};

}  // namespace krx::forms
