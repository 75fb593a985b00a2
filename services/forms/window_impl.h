#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/forms/drawn_rows.h"
#include "services/forms/forms.h"
#include "services/forms/handlers.h"
#include "services/forms/menu_bar.h"
#include "services/forms/menu_entry.h"
#include "services/forms/painter.h"
#include "services/forms/placed_control.h"
#include "services/forms/setting_table.h"

namespace krx::forms {

class Desktop;

// A menu title and its drop-down items, all of them named controls of the window.
struct MenuTitle {
    MenuEntry* title = nullptr;
    std::vector<MenuEntry*> items;
};

// A loaded window: its controls built from the design, its event procedures, its
// geometry and where its focus stands. Focus moves and visibility go through the
// desktop, which knows the other windows.
class WindowImpl final : public Window {
public:
    WindowImpl(Desktop& desktop, const WindowDesign& design);
    ~WindowImpl() override;

    const std::string& name() const override { return m_name; }
    using Window::control;
    Control& control(std::string_view name) override;

    void on(std::string_view control, Event event, std::function<void()> procedure) override;
    void onWindow(Event event, std::function<void()> procedure) override;
    void onUnload(std::function<void(int& cancel)> procedure) override;
    void onKey(const term::KeyEvent& key, std::function<void()> procedure) override;

    void show() override;
    void hide() override;
    bool visible() const override { return m_visible; }

    std::string caption() const override { return m_caption; }
    void setCaption(std::string_view caption) override { m_caption = caption; }
    void setFrameStatus(std::function<std::string()> status) override { m_frameStatus = std::move(status); }
    void showNote(std::string_view note) override { m_note = note; }
    // Drops the note; true when there was one.
    void clearNote();
    Rect geometry() const override { return m_geometry; }
    void setGeometry(const Rect& geometry) override;
    // Where the design put it; and whether the window's program has placed it since
    // (a window it left alone is the desktop's to place on a screen of another size).
    const Rect& designedGeometry() const { return m_designed; }
    bool placedByProgram() const { return m_placedByProgram; }
    void placeByDesktop(const Rect& geometry) { m_geometry = geometry; }
    int foreColor() const { return m_fg; }
    void setForeColor(int colour);
    int backColor() const { return m_bg; }
    void setBackColor(int colour);

    Value property(std::string_view setting) const override { return m_settings.read(setting); }
    void setProperty(std::string_view setting, const Value& value) override { m_settings.write(setting, value); }

    Desktop& desktop() const { return *m_desktop; }

    // Runs the window's own procedure bound to this event, if any. A procedure may
    // unload the window; the window object then lives on until the event is fully
    // handled.
    void fireWindow(Event event) const { m_handlers.fire(event); }
    // Runs the unload procedure and returns the cancel flag it left.
    int fireUnload();
    // Runs the procedure bound to the key, if any; false when none is.
    bool fireKey(const term::KeyEvent& key) const;

    void setShown(bool visible) { m_visible = visible; }
    bool discarded() const { return m_discarded; }
    void markDiscarded() { m_discarded = true; }
    bool unloading() const { return m_unloading; }
    void setUnloading(bool unloading) { m_unloading = unloading; }

    // The control holding the focus inside this window, or the one that will get it
    // back when the window is active again; null when the window itself holds it.
    PlacedControl* focused() const { return m_focused; }
    void setFocused(PlacedControl* control) { m_focused = control; }
    // Where the focus goes when the window is shown or activated.
    PlacedControl* focusTarget() const;
    PlacedControl* nextInTabOrder(bool backwards) const;
    void focusControl(PlacedControl* control);
    void controlStateChanged(PlacedControl& control);

    bool framed() const { return m_border != 0; }
    bool hasMenu() const { return !m_menu.empty(); }
    // The client area in screen coordinates: inside the border, below the menu bar.
    Rect clientRect() const;
    // A control's rectangle in screen coordinates.
    Rect screenRect(const PlacedControl& control) const;
    int menuBarRow() const { return m_geometry.top + (framed() ? 1 : 0); }
    bool onCloseControl(int row, int col) const;
    std::vector<MenuTitle>& menu() { return m_menu; }
    const std::vector<MenuTitle>& menu() const { return m_menu; }
    const std::vector<std::unique_ptr<PlacedControl>>& controls() const { return m_controls; }

    void draw(term::ScreenBuffer& screen) const;
    // The menu bar's drawing cache, for drawMenuBar.
    MenuBarDrawn& drawnMenuBar() const { return m_menuBar; }
    // The topmost visible control at a screen position, or null.
    PlacedControl* controlAt(int row, int col) const;
    Painter clientPainter(term::ScreenBuffer& screen) const;
    // The painter whose origin is the control's top left cell.
    Painter controlPainter(term::ScreenBuffer& screen, const PlacedControl& control) const;

private:
    // What a frame line is drawn from: its text (the caption, or the whole bottom line)
    // and the window's size and colours.
    struct FrameSize {
        int height = 0;
        int width = 0;
        int fg = -1;
        int bg = -1;
        bool operator==(const FrameSize&) const = default;
    };
    struct LineFrom {
        std::string text;
        FrameSize size;
        bool operator==(const LineFrom&) const = default;
    };

    // What the background is drawn from: the part of the window it fills, its colours
    // and the controls' rectangles it leaves, in the window's coordinates.
    struct BackgroundFrom {
        Rect inside;
        int fg = -1;
        int bg = -1;
        std::vector<Rect> covered;
        bool operator==(const BackgroundFrom&) const = default;
        void fillRow(const Painter& rows, int r) const;
    };

    void fillBackground(const Painter& window) const;
    void drawTopLine(const Painter& window) const;
    void writeTopLine(const Painter& line) const;
    void drawSides(const Painter& window) const;
    void drawBottomLine(term::ScreenBuffer& screen) const;
    void makeBottomLine(std::string& line) const;
    Desktop* m_desktop;
    std::string m_name;
    std::string m_caption;
    Rect m_geometry;
    Rect m_designed;
    bool m_placedByProgram = false;
    int m_fg, m_bg;
    int m_border;
    bool m_visible = false;
    bool m_discarded = false;
    bool m_unloading = false;
    std::vector<std::unique_ptr<PlacedControl>> m_controls;
    std::vector<std::unique_ptr<MenuEntry>> m_menuEntries;
    std::vector<MenuTitle> m_menu;
    PlacedControl* m_focused = nullptr;
    SettingTable m_settings;
    Handlers m_handlers;
    std::function<void(int&)> m_unloadProcedure;
    std::function<std::string()> m_frameStatus;
    std::string m_note;
    std::vector<std::pair<term::KeyEvent, std::function<void()>>> m_keys;
    // The window's own parts as last drawn (DrawnRows), and what a line is wanted from
    // now, kept for its strings' storage.
    mutable DrawnRows<LineFrom> m_topLine;
    mutable DrawnRows<LineFrom> m_bottomLine;
    mutable DrawnRows<FrameSize> m_sides;
    mutable DrawnRows<BackgroundFrom> m_background;
    mutable MenuBarDrawn m_menuBar;
    mutable LineFrom m_wantedLine;
    mutable BackgroundFrom m_wantedBackground;
};

}  // namespace krx::forms
