#pragma once

#include <string>
#include <string_view>

#include "services/forms/forms.h"
#include "services/forms/handlers.h"
#include "services/forms/painter.h"
#include "services/terminal/events.h"

namespace krx::forms {

class WindowImpl;

// The settings that can be read and written by name.
enum class Setting {
    Text, Caption, Visible, Enabled, ForeColor, BackColor, Top, Left, Height, Width,
    Drive, Path, FileName, Pattern,
};

// What every control of a loaded window shares: its name, rectangle, colours and
// flags, the settings by name, and the hooks the toolkit calls to draw it and hand it
// input. A control is owned by its window and never outlives it.
class ControlImpl : public Control {
public:
    ControlImpl(WindowImpl& owner, const ControlDesign& design);

    const std::string& name() const override { return m_name; }
    ControlKind kind() const override { return m_kind; }

    std::string text() const override;
    void setText(std::string_view text) override;
    std::string_view textView() const override;

    bool visible() const override;
    void setVisible(bool visible) override;
    int foreColor() const override;
    void setForeColor(int colour) override;
    int backColor() const override;
    void setBackColor(int colour) override;

    int top() const override;
    int left() const override;
    int height() const override;
    int width() const override;
    void setTop(int top) override;
    void setLeft(int left) override;
    void setHeight(int height) override;
    void setWidth(int width) override;

    std::string drive() const override;
    void setDrive(std::string_view drive) override;
    std::string path() const override;
    void setPath(std::string_view path) override;
    std::string fileName() const override;
    void setFileName(std::string_view name) override;
    // A file list's name pattern ("*.*" lists every file).
    virtual std::string pattern() const;
    virtual void setPattern(std::string_view pattern);

    void refresh() override {}
    void setFocus() override;

    Value property(std::string_view setting) const override;
    void setProperty(std::string_view setting, const Value& value) override;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int tabIndex() const { return m_tabIndex; }
    // Tab stop, visible, enabled, and a kind that takes the focus.
    bool canFocus() const;
    Rect rect() const { return Rect{m_top, m_left, m_height, m_width}; }
    WindowImpl& owner() const { return *m_owner; }

    void bind(Event event, std::function<void()> procedure) { m_handlers.bind(event, std::move(procedure)); }
    void fire(Event event) const { m_handlers.fire(event); }

    // Draws the control into a painter whose origin is its top left cell.
    virtual void draw(const Painter& painter, bool focused) const = 0;
    // Input while it has the focus; false when the key is not its own.
    virtual bool key(const term::KeyEvent& key);
    virtual bool paste(std::string_view bytes);
    // Mouse in its own coordinates; presses reach it after it took the focus.
    virtual void mouse(const term::MouseEvent& event, int row, int col);

    // A drop-down that stands over other controls while open, in the control's own
    // coordinates; drawn after everything else of the window.
    virtual bool popupOpen() const { return false; }
    virtual Rect popupRect() const { return {}; }
    virtual void drawPopup(const Painter& painter) const;
    virtual void popupMouse(const term::MouseEvent& event, int row, int col);
    virtual void closePopup() {}

protected:
    virtual bool hasSetting(Setting setting) const;
    [[noreturn]] void lacks(std::string_view setting) const;
    void require(Setting setting, std::string_view name) const;
    // Called after the rectangle changed.
    virtual void resized() {}

    std::string m_caption;
    int m_border = 0;

private:
    WindowImpl* m_owner;
    std::string m_name;
    ControlKind m_kind;
    int m_top, m_left, m_height, m_width;
    int m_fg, m_bg;
    bool m_visible, m_enabled, m_tabStop;
    int m_tabIndex;
    Handlers m_handlers;
};

// Colours are 0..15; anything else is run-time error 380.
void checkColour(int colour);
int numberOf(const Value& value, std::string_view setting);
std::string textOf(const Value& value, std::string_view setting);

}  // namespace krx::forms
