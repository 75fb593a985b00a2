#include "services/forms/window_impl.h"

#include <algorithm>
#include <stdexcept>

#include "services/dos/runtime_error.h"
#include "services/forms/controls.h"
#include "services/forms/desktop.h"
#include "services/forms/look.h"
#include "services/forms/menu_bar.h"
#include "services/forms/names.h"

namespace krx::forms {

namespace {

enum class WindowSetting { Caption, Visible, Top, Left, Height, Width, ForeColor, BackColor };

struct WindowSettingName {
    std::string_view name;
    WindowSetting setting;
};

constexpr WindowSettingName kWindowSettings[] = {
    {"Caption", WindowSetting::Caption},     {"Visible", WindowSetting::Visible},
    {"Top", WindowSetting::Top},             {"Left", WindowSetting::Left},
    {"Height", WindowSetting::Height},       {"Width", WindowSetting::Width},
    {"ForeColor", WindowSetting::ForeColor}, {"BackColor", WindowSetting::BackColor},
};

WindowSetting findWindowSetting(const std::string& window, std::string_view name) {
    for (const WindowSettingName& s : kWindowSettings) {
        if (sameName(s.name, name)) return s.setting;
    }
    throw std::logic_error("window " + window + " has no setting " + std::string(name));
}

}  // namespace

WindowImpl::WindowImpl(Desktop& desktop, const WindowDesign& design)
    : m_desktop(&desktop),
      m_name(design.name),
      m_caption(design.caption),
      m_top(design.top),
      m_left(design.left),
      m_height(design.height),
      m_width(design.width),
      m_fg(design.fg),
      m_bg(design.bg),
      m_border(design.border) {
    checkColour(m_fg);
    checkColour(m_bg);
    for (const ControlDesign& c : design.controls) m_controls.push_back(makeControl(*this, c));
    for (const MenuTitleDesign& t : design.menu) {
        MenuTitle title;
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

ControlImpl& WindowImpl::find(std::string_view name) const {
    for (const auto& c : m_controls) {
        if (sameName(c->name(), name)) return *c;
    }
    for (const auto& e : m_menuEntries) {
        if (sameName(e->name(), name)) return *e;
    }
    throw std::logic_error("window " + m_name + " has no control " + std::string(name));
}

Control& WindowImpl::control(std::string_view name) { return find(name); }

void WindowImpl::on(std::string_view control, Event event, std::function<void()> procedure) {
    find(control).bind(event, std::move(procedure));
}

void WindowImpl::onWindow(Event event, std::function<void()> procedure) {
    m_handlers.bind(event, std::move(procedure));
}

void WindowImpl::onUnload(std::function<void(int& cancel)> procedure) {
    m_unloadProcedure = std::move(procedure);
}

int WindowImpl::fireUnload() {
    int cancel = 0;
    if (m_unloadProcedure) {
        std::function<void(int&)> procedure = m_unloadProcedure;
        procedure(cancel);
    }
    return cancel;
}

void WindowImpl::show() { m_desktop->showWindow(*this); }
void WindowImpl::hide() { m_desktop->hideWindow(*this); }

void WindowImpl::setHeight(int height) {
    if (height < 0) dos::raise(dos::ErrorNumber::InvalidPropertyValue);
    m_height = height;
}

void WindowImpl::setWidth(int width) {
    if (width < 0) dos::raise(dos::ErrorNumber::InvalidPropertyValue);
    m_width = width;
}

Value WindowImpl::property(std::string_view name) const {
    switch (findWindowSetting(m_name, name)) {
    case WindowSetting::Caption: return m_caption;
    case WindowSetting::Visible: return m_visible ? -1 : 0;
    case WindowSetting::Top: return m_top;
    case WindowSetting::Left: return m_left;
    case WindowSetting::Height: return m_height;
    case WindowSetting::Width: return m_width;
    case WindowSetting::ForeColor: return m_fg;
    case WindowSetting::BackColor: return m_bg;
    }
    return 0;
}

void WindowImpl::setProperty(std::string_view name, const Value& value) {
    switch (findWindowSetting(m_name, name)) {
    case WindowSetting::Caption: return setCaption(textOf(value, name));
    case WindowSetting::Visible: return numberOf(value, name) != 0 ? show() : hide();
    case WindowSetting::Top: return setTop(numberOf(value, name));
    case WindowSetting::Left: return setLeft(numberOf(value, name));
    case WindowSetting::Height: return setHeight(numberOf(value, name));
    case WindowSetting::Width: return setWidth(numberOf(value, name));
    case WindowSetting::ForeColor: {
        int colour = numberOf(value, name);
        checkColour(colour);
        m_fg = colour;
        return;
    }
    case WindowSetting::BackColor: {
        int colour = numberOf(value, name);
        checkColour(colour);
        m_bg = colour;
        return;
    }
    }
}

namespace {

std::vector<ControlImpl*> inTabOrder(const std::vector<std::unique_ptr<ControlImpl>>& controls) {
    std::vector<ControlImpl*> order;
    for (const auto& c : controls) order.push_back(c.get());
    std::stable_sort(order.begin(), order.end(),
                     [](const ControlImpl* a, const ControlImpl* b) { return a->tabIndex() < b->tabIndex(); });
    return order;
}

}  // namespace

ControlImpl* WindowImpl::focusTarget() const {
    if (m_focused != nullptr && m_focused->canFocus()) return m_focused;
    for (ControlImpl* c : inTabOrder(m_controls)) {
        if (c->canFocus()) return c;
    }
    return nullptr;
}

ControlImpl* WindowImpl::nextInTabOrder(bool backwards) const {
    std::vector<ControlImpl*> order = inTabOrder(m_controls);
    if (backwards) std::reverse(order.begin(), order.end());
    auto at = std::find(order.begin(), order.end(), m_focused);
    std::size_t start = at == order.end() ? 0 : static_cast<std::size_t>(at - order.begin()) + 1;
    for (std::size_t step = 0; step < order.size(); ++step) {
        ControlImpl* c = order[(start + step) % order.size()];
        if (c->canFocus()) return c;
    }
    return nullptr;
}

void WindowImpl::focusControl(ControlImpl* control) {
    if (control != nullptr && !control->canFocus()) dos::raise(dos::ErrorNumber::IllegalFunctionCall);
    m_desktop->focusWithin(*this, control);
}

void WindowImpl::controlStateChanged(ControlImpl& control) {
    if (&control != m_focused || control.canFocus()) return;
    ControlImpl* next = nextInTabOrder(false);
    m_desktop->focusWithin(*this, next == &control ? nullptr : next);
}

Rect WindowImpl::clientRect() const {
    int frame = framed() ? 1 : 0;
    int bar = hasMenu() ? 1 : 0;
    return Rect{m_top + frame + bar, m_left + frame, std::max(0, m_height - 2 * frame - bar),
                std::max(0, m_width - 2 * frame)};
}

bool WindowImpl::onCloseControl(int row, int col) const {
    return framed() && row == m_top && col >= m_left + 1 && col <= m_left + 3 && m_width >= 5;
}

Painter WindowImpl::clientPainter(term::ScreenBuffer& screen) const {
    Rect client = clientRect();
    Rect window = screenRect();
    Painter root(screen);
    Painter clipped = root.area(window.top, window.left, window.height, window.width);
    return clipped.area(client.top - window.top, client.left - window.left, client.height, client.width);
}

Painter WindowImpl::controlPainter(term::ScreenBuffer& screen, const ControlImpl& control) const {
    Rect r = control.rect();
    return clientPainter(screen).area(r.top, r.left, r.height, r.width);
}

void WindowImpl::draw(term::ScreenBuffer& screen) const {
    Painter window = Painter(screen).area(m_top, m_left, m_height, m_width);
    window.fill(0, 0, m_height, m_width, ' ', m_fg, m_bg);
    if (framed()) {
        window.frame(0, 0, m_height, m_width, FrameStyle::Double, m_fg, m_bg);
        int room = m_width - 10;
        if (room > 0) {
            std::string shown = m_caption.substr(0, static_cast<std::size_t>(room));
            window.text(0, (m_width - static_cast<int>(shown.size())) / 2, shown, m_fg, m_bg);
        }
        if (m_width >= 5) {
            window.put(0, 1, '[', m_fg, m_bg);
            window.put(0, 2, kCloseMark, m_fg, m_bg);
            window.put(0, 3, ']', m_fg, m_bg);
        }
    }
    if (hasMenu()) drawMenuBar(screen, *this, -1);
    bool active = m_desktop->activeWindow() == this;
    for (const auto& c : m_controls) {
        if (!c->visible()) continue;
        c->draw(controlPainter(screen, *c), active && c.get() == m_focused);
    }
    if (active && m_focused != nullptr && m_focused->visible() && m_focused->popupOpen()) {
        Rect r = m_focused->rect();
        Rect client = clientRect();
        Painter popup = Painter(screen).area(client.top + r.top, client.left + r.left,
                                             term::ScreenBuffer::kRows, term::ScreenBuffer::kCols);
        m_focused->drawPopup(popup);
    }
}

ControlImpl* WindowImpl::controlAt(int row, int col) const {
    Rect client = clientRect();
    if (!client.contains(row, col)) return nullptr;
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        const auto& c = *it;
        if (!c->visible()) continue;
        Rect r = c->rect();
        if (r.contains(row - client.top, col - client.left)) return c.get();
    }
    return nullptr;
}

}  // namespace krx::forms
