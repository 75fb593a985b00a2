/*
 * Builds a window from its design and answers for its controls, event procedures, focus, layout
 * and drawing. Names are looked up among placed controls and then menu entries, and settings
 * written by name run the same setters that code calls. Showing, hiding and focus moves are passed
 * to the desktop, while this object keeps the resulting flags and the focused control. Drawing
 * goes from the back to the front: background, frame, menu bar, controls in design order, then an
 * open popup. The window's own parts are compared with what they were last drawn from, so a change
 * of caption, size or colour needs no separate redraw request.
 */
#include "services/forms/window_impl.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "services/dos/runtime_error.h"
#include "services/forms/common_settings.h"
#include "services/forms/controls.h"
#include "services/forms/desktop.h"
#include "services/forms/look.h"
#include "services/forms/menu_bar.h"
#include "services/forms/names.h"

namespace krx::forms {

// Throws std::logic_error, as control() does for an unknown name, and not one of the dos runtime
// errors that a bad focus request raises.
void Window::wrongType(std::string_view control) const {
    throw std::logic_error("control " + std::string(control) + " of window " + name() + " is of another type");
}

// The initialisers rely on the order of the fields in the class: m_designed copies m_geometry and
// m_settings takes its label from m_name, so both must stay declared after them. The setting
// table's functions capture this, so the window has to stay at one address for its whole life.
WindowImpl::WindowImpl(Desktop& desktop, const WindowDesign& design)
    : m_desktop(&desktop),
      m_name(design.name),
      m_caption(design.caption),
      m_geometry{design.top, design.left, design.height, design.width},
      m_designed(m_geometry),
      m_fg(design.fg),
      m_bg(design.bg),
      m_border(design.border),
      m_settings("window " + m_name) {
    checkColour(m_fg);
    checkColour(m_bg);
    m_settings.text("Caption", [this] { return m_caption; }, [this](std::string_view text) { setCaption(text); });
    // Goes through show() and hide() rather than setting m_visible, so that the desktop takes part
    // in the change.
    m_settings.flag("Visible", [this] { return m_visible; }, [this](bool on) { on ? show() : hide(); });
    addGeometrySettings(m_settings, *this);
    addColourSettings(m_settings, *this);
    // The design's order is kept in m_controls and matters later: draw() paints in it, controlAt()
    // searches it from the end, and equal tab indexes fall back on it.
    for (const ControlDesign& c : design.controls) m_controls.push_back(makeControl(*this, c));
    for (const MenuTitleDesign& t : design.menu) {
        MenuTitle title;
        // Entries are owned one by one through m_menuEntries, so the plain pointers kept in m_menu
        // stay valid when that vector grows.
        m_menuEntries.push_back(std::make_unique<MenuEntry>(*this, t.name, t.caption));
        title.title = m_menuEntries.back().get();
        for (const MenuItemDesign& i : t.items) {
            m_menuEntries.push_back(std::make_unique<MenuEntry>(*this, i.name, i.caption));
            title.items.push_back(m_menuEntries.back().get());
        }
        m_menu.push_back(std::move(title));
    }
}

WindowImpl::~WindowImpl() = default;

// The first match wins, and placed controls are searched before menu entries, so a placed control
// hides a menu entry of the same name. The result is never null: an unknown name throws.
Control& WindowImpl::control(std::string_view name) {
    for (const auto& c : m_controls) {
        if (sameName(c->name(), name)) return *c;
    }
    for (const auto& e : m_menuEntries) {
        if (sameName(e->name(), name)) return *e;
    }
    throw std::logic_error("window " + m_name + " has no control " + std::string(name));
}

// The lookup comes first, so an unknown control name throws before anything is bound.
void WindowImpl::on(std::string_view control, Event event, std::function<void()> procedure) {
    this->control(control).bind(event, std::move(procedure));
}

void WindowImpl::onWindow(Event event, std::function<void()> procedure) {
    m_handlers.bind(event, std::move(procedure));
}

void WindowImpl::onUnload(std::function<void(int& cancel)> procedure) {
    m_unloadProcedure = std::move(procedure);
}

// Binding a key a second time replaces its procedure. Each key therefore stands in the list at
// most once, which lets fireKey() stop at the first match.
void WindowImpl::onKey(const term::KeyEvent& key, std::function<void()> procedure) {
    for (auto& [bound, boundProcedure] : m_keys) {
        if (bound == key) {
            boundProcedure = std::move(procedure);
            return;
        }
    }
    m_keys.emplace_back(key, std::move(procedure));
}

bool WindowImpl::fireKey(const term::KeyEvent& key) const {
    for (const auto& [bound, procedure] : m_keys) {
        if (bound != key) continue;
        // A copy: the procedure may bind keys again.
        std::function<void()> run = procedure;
        // Nothing from the list may be touched after this call: a key bound by the procedure can
        // make m_keys reallocate, which leaves the loop's references dangling. Hence the return
        // straight after it.
        run();
        return true;
    }
    return false;
}

// The flag starts at 0 and stays so when no procedure is bound. The procedure changes it through
// the reference, and its value is handed back as it was left.
int WindowImpl::fireUnload() {
    int cancel = 0;
    if (m_unloadProcedure) {
        // Run from a copy, since the procedure may call onUnload() and replace the stored function
        // while it is still running.
        std::function<void(int&)> procedure = m_unloadProcedure;
        procedure(cancel);
    }
    return cancel;
}

// Neither call touches m_visible itself; that flag changes through setShown().
void WindowImpl::show() { m_desktop->showWindow(*this); }
void WindowImpl::hide() { m_desktop->hideWindow(*this); }

// The check stands before the assignment so that an error raised by it leaves the old rectangle in
// place. Unlike placeByDesktop(), this marks the window as placed by its program, even when the
// rectangle is the same as before.
void WindowImpl::setGeometry(const Rect& geometry) {
    checkGeometry(geometry);
    m_geometry = geometry;
    m_placedByProgram = true;
}

// Checked before it is stored, so an error raised by the check keeps the old colour.
void WindowImpl::setForeColor(int colour) {
    checkColour(colour);
    m_fg = colour;
}

void WindowImpl::setBackColor(int colour) {
    checkColour(colour);
    m_bg = colour;
}

namespace {

// The sort is stable: controls with equal tab indexes stay in design order. Indexes 2, 0, 2 give
// the second control, then the first, then the third.
std::vector<PlacedControl*> inTabOrder(const std::vector<std::unique_ptr<PlacedControl>>& controls) {
    std::vector<PlacedControl*> order;
    for (const auto& c : controls) order.push_back(c.get());
    std::stable_sort(order.begin(), order.end(),
                     [](const PlacedControl* a, const PlacedControl* b) { return a->tabIndex() < b->tabIndex(); });
    return order;
}

}  // namespace

// The control that last held the focus gets it back if it still can; otherwise the first one able
// to in tab order does. Null means that no control can take it.
PlacedControl* WindowImpl::focusTarget() const {
    if (m_focused != nullptr && m_focused->canFocus()) return m_focused;
    for (PlacedControl* c : inTabOrder(m_controls)) {
        if (c->canFocus()) return c;
    }
    return nullptr;
}

// Starts after the focused control and goes once round the ring, trying the focused control itself
// last. With three controls and the focus on index 1, it tries 2, 0, 1 forwards and 0, 2, 1
// backwards. With no focused control it starts at the first in the chosen direction. Null when
// none can take the focus.
PlacedControl* WindowImpl::nextInTabOrder(bool backwards) const {
    std::vector<PlacedControl*> order = inTabOrder(m_controls);
    if (backwards) std::reverse(order.begin(), order.end());
    auto at = std::find(order.begin(), order.end(), m_focused);
    std::size_t start = at == order.end() ? 0 : static_cast<std::size_t>(at - order.begin()) + 1;
    for (std::size_t step = 0; step < order.size(); ++step) {
        PlacedControl* c = order[(start + step) % order.size()];
        if (c->canFocus()) return c;
    }
    return nullptr;
}

// Null is accepted and leaves the focus with the window itself; a control that cannot take the
// focus raises IllegalFunctionCall.
void WindowImpl::focusControl(PlacedControl* control) {
    if (control != nullptr && !control->canFocus()) dos::raise(dos::ErrorNumber::IllegalFunctionCall);
    m_desktop->focusWithin(*this, control);
}

// Matters only when the focused control has just lost its ability to hold the focus. The focus
// then moves forward in tab order, or to the window itself when no control can take it.
void WindowImpl::controlStateChanged(PlacedControl& control) {
    if (&control != m_focused || control.canFocus()) return;
    PlacedControl* next = nextInTabOrder(false);
    m_desktop->focusWithin(*this, next == &control ? nullptr : next);
}

// The frame takes a cell on each side and the menu bar one row at the top. A framed window with a
// menu at top 2, left 5, height 10, width 40 has its client area at top 4, left 6, height 7, width
// 38. Sizes stop at 0 for windows too small to have an inside.
Rect WindowImpl::clientRect() const {
    int frame = framed() ? 1 : 0;
    int bar = hasMenu() ? 1 : 0;
    return Rect{m_geometry.top + frame + bar, m_geometry.left + frame, std::max(0, m_geometry.height - 2 * frame - bar),
                std::max(0, m_geometry.width - 2 * frame)};
}

// Columns 1 to 3 of the top row and the least width of 5 must match where writeTopLine() puts the
// close control.
bool WindowImpl::onCloseControl(int row, int col) const {
    return framed() && row == m_geometry.top && col >= m_geometry.left + 1 && col <= m_geometry.left + 3 && m_geometry.width >= 5;
}

Rect WindowImpl::screenRect(const PlacedControl& control) const {
    const Rect client = clientRect();
    Rect r = control.geometry();
    r.top += client.top;
    r.left += client.left;
    return r;
}

Painter WindowImpl::clientPainter(term::ScreenBuffer& screen) const {
    Rect client = clientRect();
    const Rect& window = m_geometry;
    Painter root(screen);
    Painter clipped = root.area(window.top, window.left, window.height, window.width);
    return clipped.area(client.top - window.top, client.left - window.left, client.height, client.width);
}

Painter WindowImpl::controlPainter(term::ScreenBuffer& screen, const PlacedControl& control) const {
    Rect r = control.geometry();
    return clientPainter(screen).area(r.top, r.left, r.height, r.width);
}

// The window's background: inside its frame, which draws every cell of its own, and
// around the controls that paint every cell of theirs. Every frame draws the window
// again, and a cell written twice in one frame would change its row's stamp for nothing.
// Row by row through the cache: a row is filled again when something changed it.
void WindowImpl::fillBackground(const Painter& window) const {
    // Filled in place on each draw, so that the vector of covered rectangles keeps its storage
    // between frames.
    BackgroundFrom& wanted = m_wantedBackground;
    // A window under two cells either way gets no sides or bottom line, so its background starts
    // at the window's own edge. The same limit stands in writeTopLine(), drawSides() and
    // drawBottomLine() and has to change in all of them together.
    const bool frame = framed() && m_geometry.height >= 2 && m_geometry.width >= 2;
    wanted.inside = frame ? Rect{1, 1, m_geometry.height - 2, m_geometry.width - 2}
                          : Rect{0, 0, m_geometry.height, m_geometry.width};
    // The menu bar writes all of its row.
    if (hasMenu() && wanted.inside.height > 0) {
        ++wanted.inside.top;
        --wanted.inside.height;
    }
    wanted.fg = m_fg;
    wanted.bg = m_bg;
    wanted.covered.clear();
    const Rect client = clientRect();
    for (const auto& c : m_controls) {
        if (!c->visible() || !c->paintsWholeArea()) continue;
        // Cut to the client area, then moved from screen to window coordinates, the ones fillRow()
        // compares in. Moving a window without resizing it therefore leaves these rectangles
        // equal.
        Rect r = screenRect(*c).intersect(client);
        r.top -= m_geometry.top;
        r.left -= m_geometry.left;
        if (r.height > 0 && r.width > 0) wanted.covered.push_back(r);
    }
    const Rect& inside = wanted.inside;
    // The painter starts at the inside's first row but at the window's column 0: fillRow() has to
    // add inside.top to its row, while its columns are used as they are.
    m_background.draw(window.area(inside.top, 0, inside.height, m_geometry.width), inside.height, wanted,
                      [&wanted](const Painter& rows, int r, const BackgroundFrom*) { wanted.fillRow(rows, r); });
}

// Row r of the inside, through a painter whose row 0 is the inside's first.
void WindowImpl::BackgroundFrom::fillRow(const Painter& rows, int r) const {
    // r addresses the painter and row the covered rectangles; the two differ by inside.top.
    const int row = inside.top + r;
    int col = inside.left;
    // Alternates between filling a gap and jumping over a cover. With the inside at columns 1 to
    // 10 and a cover on 4 to 6, it fills 1 to 3, jumps to 7 and fills 7 to 10. Covers may overlap
    // and come in any order.
    while (col < inside.right()) {
        // The next covered cell of the row from col on, and where its cover ends.
        int next = inside.right();
        int end = next;
        for (const Rect& c : covered) {
            // Skips covers on other rows, those already passed, and those that start no nearer
            // than the best found so far.
            if (row < c.top || row >= c.bottom() || c.right() <= col || c.left >= next) continue;
            // A cover that began left of col counts from col, so nothing is filled before the jump
            // to its end.
            next = std::max(c.left, col);
            end = c.right();
        }
        if (next > col) rows.fill(r, col, 1, next - col, ' ', fg, bg);
        col = next == inside.right() ? next : end;
    }
}

void WindowImpl::draw(term::ScreenBuffer& screen) const {
    Painter window = Painter(screen).area(m_geometry.top, m_geometry.left, m_geometry.height, m_geometry.width);
    fillBackground(window);
    if (framed()) {
        drawTopLine(window);
        drawSides(window);
    }
    drawBottomLine(screen);
    if (hasMenu()) drawMenuBar(screen, *this, -1);
    bool active = m_desktop->activeWindow() == this;
    for (const auto& c : m_controls) {
        if (!c->visible()) continue;
        c->draw(controlPainter(screen, *c), active && c.get() == m_focused);
    }
    if (active && m_focused != nullptr && m_focused->visible() && m_focused->popupOpen()) {
        const Rect r = screenRect(*m_focused);
        // Starts at the control's corner but is sized by the screen, not the window, so a popup
        // may reach past the window's frame. It is drawn last so that no other control paints over
        // it.
        Painter popup = Painter(screen).area(r.top, r.left, screen.rows(), screen.cols());
        m_focused->drawPopup(popup);
    }
}

void WindowImpl::clearNote() { m_note.clear(); }

// The frame's top line with the close control and the caption, made whole and then
// written once, as the bottom line is; not at all while its row shows it as drawn.
void WindowImpl::drawTopLine(const Painter& window) const {
    // m_wantedLine is shared with drawBottomLine(), so each of the two must fill in both text and
    // size before its own draw call.
    m_wantedLine.text.assign(m_caption);
    // The height belongs here too, because writeTopLine() draws a different line when the window
    // is under two rows high.
    m_wantedLine.size = {m_geometry.height, m_geometry.width, m_fg, m_bg};
    m_topLine.draw(window.area(0, 0, 1, m_geometry.width), 1, m_wantedLine,
                   [this](const Painter& line, int, const LineFrom*) { writeTopLine(line); });
}

void WindowImpl::writeTopLine(const Painter& line) const {
    const int width = m_geometry.width;
    // Ten cells are kept back, so a centred caption starts at column 5 or later and never meets
    // the close control on columns 1 to 3. At width 30, a caption of 7 characters starts at column
    // 11, and one of more than 20 is cut.
    const int room = width - 10;
    const std::string caption = room > 0 ? m_caption.substr(0, static_cast<std::size_t>(room)) : std::string();
    const int captionAt = (width - static_cast<int>(caption.size())) / 2;
    const std::string close{'[', static_cast<char>(kCloseMark), ']'};
    if (m_geometry.height < 2 || width < 2) {
        // No frame to draw: the caption and the close control alone.
        if (room > 0) line.text(0, captionAt, caption, m_fg, m_bg);
        if (width >= 5) line.text(0, 1, close, m_fg, m_bg);
        return;
    }
    std::string whole(static_cast<std::size_t>(width), static_cast<char>(kDoubleFrame.horizontal));
    whole.front() = static_cast<char>(kDoubleFrame.topLeft);
    whole.back() = static_cast<char>(kDoubleFrame.topRight);
    whole.replace(static_cast<std::size_t>(captionAt), caption.size(), caption);
    if (width >= 5) whole.replace(1, close.size(), close);
    line.text(0, 0, whole, m_fg, m_bg);
}

// The frame's sides, row by row: a row the window's controls changed is drawn again.
void WindowImpl::drawSides(const Painter& window) const {
    const int height = m_geometry.height;
    const int width = m_geometry.width;
    // Without this the row count passed below could be negative.
    if (height < 2 || width < 2) return;
    m_sides.draw(window.area(1, 0, height - 2, width), height - 2, FrameSize{height, width, m_fg, m_bg},
                 [this, width](const Painter& sides, int r, const FrameSize*) {
                     sides.put(r, 0, kDoubleFrame.vertical, m_fg, m_bg);
                     sides.put(r, width - 1, kDoubleFrame.vertical, m_fg, m_bg);
                 });
}

// The frame's bottom line with the status and the note. Most keys change the status
// alone: when the row still shows the line drawn before, only the cells from the first
// that differs to the last are written.
void WindowImpl::drawBottomLine(term::ScreenBuffer& screen) const {
    const int width = m_geometry.width;
    if (!framed() || m_geometry.height < 2 || width < 2) return;
    // Made anew on every draw, so the status function runs each time, even when the line turns out
    // unchanged.
    makeBottomLine(m_wantedLine.text);
    m_wantedLine.size = {m_geometry.height, width, m_fg, m_bg};
    const Painter line = Painter(screen)
                             .area(m_geometry.top, m_geometry.left, m_geometry.height, width)
                             .area(m_geometry.height - 1, 0, 1, width);
    m_bottomLine.draw(line, 1, m_wantedLine, [this](const Painter& on, int, const LineFrom* before) {
        const std::string_view now = m_wantedLine.text;
        std::size_t from = 0;
        std::size_t to = now.size();
        // Equal sizes mean equal widths, and so texts of equal length; the comparison below
        // indexes both texts with the same positions and depends on that. After a change of size
        // or colour the whole line is written.
        if (before != nullptr && before->size == m_wantedLine.size) {
            const std::string_view then = before->text;
            // Eight bytes at a time up to the first that differs: the status stands at the
            // line's right end.
            for (; from + 8 <= to && std::memcmp(&now[from], &then[from], 8) == 0; from += 8) {
            }
            while (from < to && now[from] == then[from]) ++from;
            while (to > from && now[to - 1] == then[to - 1]) --to;
        }
        on.text(0, static_cast<int>(from), now.substr(from, to - from), m_fg, m_bg);
    });
}

// Made whole: the frame's line with the status at its right and the note in its middle.
void WindowImpl::makeBottomLine(std::string& line) const {
    // At width 40, a status of 4 characters takes columns 32 to 35 with blanks at 31 and 36,
    // leaving frame cells at 37 and 38 before the corner. A note of 5 takes columns 17 to 21 with
    // blanks at 16 and 22.
    const int width = m_geometry.width;
    line.assign(static_cast<std::size_t>(width), static_cast<char>(kDoubleFrame.horizontal));
    line.front() = static_cast<char>(kDoubleFrame.bottomLeft);
    line.back() = static_cast<char>(kDoubleFrame.bottomRight);
    // Two cells of the frame stay at the right of the status, one at the left of each text.
    const auto room = static_cast<std::size_t>(std::max(0, width - 6));
    // A text with a blank either side, its first blank at `at`.
    const auto place = [&line](std::size_t at, std::string_view text) {
        // Replaces exactly as many characters as it puts in, so the line keeps the window's width.
        // The callers cut their texts to room first, which keeps both blanks off the corners.
        line[at] = ' ';
        line.replace(at + 1, text.size(), text);
        line[at + 1 + text.size()] = ' ';
    };
    const std::string status = m_frameStatus ? m_frameStatus() : std::string();
    if (!status.empty() && room > 0) {
        const std::string_view shown = std::string_view(status).substr(0, room);
        place(line.size() - 5 - shown.size(), shown);
    }
    // Held to half the room and placed after the status, so the note covers the status where the
    // two meet.
    if (!m_note.empty() && room / 2 > 0) {
        const std::string_view shown = std::string_view(m_note).substr(0, room / 2);
        place((line.size() - shown.size() - 2) / 2, shown);
    }
}

PlacedControl* WindowImpl::controlAt(int row, int col) const {
    Rect client = clientRect();
    if (!client.contains(row, col)) return nullptr;
    // Searched from the last control to the first, the reverse of the drawing order, so the
    // control painted on top is found first.
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        const auto& c = *it;
        if (!c->visible()) continue;
        Rect r = c->geometry();
        // Control rectangles are relative to the client area, hence the shift of the screen
        // position.
        if (r.contains(row - client.top, col - client.left)) return c.get();
    }
    return nullptr;
}

}  // namespace krx::forms
