/*
 * Loads windows by name on first use, keeps the visible ones in a z-order, moves the focus between
 * them and fits the screen buffer to what is open. Event procedures run in the middle of these
 * steps and may call back in to show, hide or unload windows. State is therefore updated before an
 * event fires and tested again after it, and an unloaded window moves to m_discarded instead of
 * being destroyed at once.
 */
#include "services/forms/desktop.h"

#include <algorithm>
#include <stdexcept>

#include "services/forms/message_box.h"
#include "services/forms/names.h"
#include "services/forms/placement.h"

namespace krx::forms {

Desktop::Desktop(term::Backend& backend, dos::FileSystem& files) : m_backend(&backend), m_files(&files) {}

Desktop::~Desktop() = default;

void Desktop::registerForm(FormModule& module) {
    std::string name = foldName(module.design().name);
    if (m_forms.count(name) != 0) throw std::logic_error("window " + name + " registered twice");
    m_forms[name].module = &module;
}

Desktop::Form& Desktop::form(std::string_view name) {
    // Names are folded here as in registerForm() and loadedWindow(), so all three agree on the
    // key. An unknown name throws here, while loadedWindow() answers null.
    auto found = m_forms.find(foldName(name));
    if (found == m_forms.end()) throw std::logic_error("no window named " + std::string(name));
    return found->second;
}

WindowImpl* Desktop::loadedWindow(std::string_view name) const {
    auto found = m_forms.find(foldName(name));
    return found == m_forms.end() ? nullptr : found->second.window.get();
}

WindowImpl& Desktop::window(std::string_view name) {
    Form& f = form(name);
    if (f.window) return *f.window;
    // Known as loaded before its load event, so the load procedure reaches its own
    // window by name.
    f.window = std::make_unique<WindowImpl>(*this, f.module->design());
    ++m_loaded;
    // The load procedure may unload this very window. f.window is then empty, but the object lives
    // on in m_discarded, so this reference holds; callers must test discarded(), as run() does.
    WindowImpl& loaded = *f.window;
    f.module->bind(loaded);
    loaded.fireWindow(Event::Load);
    return loaded;
}

void Desktop::unload(std::string_view name) {
    Form& f = form(name);
    // The unloading flag stops recursion: an unload procedure that unloads its own window returns
    // here at once.
    if (!f.window || f.window->unloading()) return;
    WindowImpl& window = *f.window;
    window.setUnloading(true);
    int cancel = 0;
    try {
        cancel = window.fireUnload();
    } catch (...) {
        // Without this reset a procedure that raised would leave the flag set, and every later
        // unload of the window would be ignored.
        window.setUnloading(false);
        throw;
    }
    window.setUnloading(false);
    if (cancel != 0 || window.discarded()) return;
    discard(f);
}

void Desktop::discard(Form& f) {
    WindowImpl* window = f.window.get();
    // The menu, the mouse capture and the z-order must let go of the window before it is handed
    // over. Moving f.window out leaves the form empty, so the next window() call loads a fresh
    // one.
    window->markDiscarded();
    if (m_menu.window() == window) m_menu.close();
    if (m_mouseCapture != nullptr && &m_mouseCapture->owner() == window) m_mouseCapture = nullptr;
    m_zOrder.erase(std::remove(m_zOrder.begin(), m_zOrder.end(), window), m_zOrder.end());
    m_discarded.push_back(std::move(f.window));
    --m_loaded;
    if (m_active == window) {
        // Cleared first, so that activate() sees no old window and fires no lost focus at the
        // unloaded one.
        m_active = nullptr;
        activate(topmostVisible());
    }
}

void Desktop::raise(WindowImpl& window) {
    m_zOrder.erase(std::remove(m_zOrder.begin(), m_zOrder.end(), &window), m_zOrder.end());
    m_zOrder.push_back(&window);
}

WindowImpl* Desktop::topmostVisible() const { return m_zOrder.empty() ? nullptr : m_zOrder.back(); }

void Desktop::showWindow(WindowImpl& window) {
    if (window.discarded()) return;
    // Placed only on the way from hidden to visible; showing a visible window again just raises
    // and activates it.
    if (!window.visible()) place(window);
    window.setShown(true);
    raise(window);
    activate(&window);
}

void Desktop::hideWindow(WindowImpl& window) {
    if (!window.visible()) return;
    window.setShown(false);
    if (window.focused() != nullptr) window.focused()->closePopup();
    if (m_menu.window() == &window) m_menu.close();
    // Must come before topmostVisible(), which would otherwise pick the window being hidden.
    m_zOrder.erase(std::remove(m_zOrder.begin(), m_zOrder.end(), &window), m_zOrder.end());
    if (m_active == &window) activate(topmostVisible());
}

// The focus leaves the old window for the target: the old control's and window's
// lost focus first, then the target's got focus and its control's. A procedure run
// on the way may move the focus again; then the rest of this move is dropped.
void Desktop::activate(WindowImpl* target) {
    if (m_active == target) return;
    WindowImpl* old = m_active;
    // Set before any event fires, so a procedure that activates another window makes the m_active
    // tests below fail.
    m_active = target;
    m_menu.close();
    if (old != nullptr && !old->discarded() && old->focused() != nullptr) {
        old->focused()->closePopup();
        old->focused()->fire(Event::LostFocus);
    }
    // When no window takes over, only the control hears that the focus is lost, not its window.
    if (old != nullptr && !old->discarded() && target != nullptr) old->fireWindow(Event::LostFocus);
    if (target == nullptr || m_active != target) return;
    PlacedControl* control = target->focusTarget();
    target->setFocused(control);
    target->fireWindow(Event::GotFocus);
    if (m_active == target && control != nullptr && target->focused() == control) {
        control->fire(Event::GotFocus);
    }
}

void Desktop::focusWithin(WindowImpl& window, PlacedControl* control) {
    // A hidden window only remembers the control, without events. An inactive one leaves the
    // events to activate(). Only within the active window are they fired here.
    if (!window.visible()) {
        window.setFocused(control);
        return;
    }
    if (m_active != &window) {
        window.setFocused(control);
        raise(window);
        activate(&window);
        return;
    }
    PlacedControl* old = window.focused();
    if (old == control) return;
    window.setFocused(control);
    if (old != nullptr) {
        old->closePopup();
        old->fire(Event::LostFocus);
    }
    if (control != nullptr && window.focused() == control && m_active == &window) {
        control->fire(Event::GotFocus);
    }
}

Answer Desktop::msgBox(std::string_view text, BoxStyle style, std::string_view title) {
    MessageBox box(text, style, title);
    box.place(screenArea());
    m_menu.close();
    m_boxes.push_back(&box);
    // The box is a local object, so its pointer must leave m_boxes on every exit, an exception
    // included.
    struct Pop {
        std::vector<MessageBox*>& boxes;
        ~Pop() { boxes.pop_back(); }
    } pop{m_boxes};
    while (!box.answered()) {
        // Waiting input is handled before the next frame, so a burst of keys does not cost a
        // drawing each.
        if (!m_backend->inputPending()) present();
        term::InputEvent event = nextEvent();
        if (const auto* k = std::get_if<term::KeyEvent>(&event)) box.key(*k);
        if (const auto* m = std::get_if<term::MouseEvent>(&event)) box.mouse(*m);
    }
    return *box.answer();
}

Rect Desktop::screenArea() const {
    if (!m_wholeTerminal) return Rect{0, 0, term::ScreenBuffer::kRows, term::ScreenBuffer::kCols};
    return Rect{0, 0, std::max(1, m_terminal.rows), std::max(1, m_terminal.cols)};
}

void Desktop::place(WindowImpl& window) {
    if (m_wholeTerminal && !window.placedByProgram()) {
        // Starts from the designed geometry, not the present one, so repeated resizes do not add
        // up.
        window.placeByDesktop(placeOnScreen(window.designedGeometry(), screenArea()));
    }
}

void Desktop::resized(const term::ResizeEvent& event) {
    if (m_wholeTerminal) {
        // Stored first, because place() and screenArea() work from it. Hidden windows are not
        // placed here; showWindow() does that when they appear.
        m_terminal = {event.rows, event.cols};
        for (WindowImpl* window : m_zOrder) place(*window);
        for (MessageBox* box : m_boxes) box->place(screenArea());
        // A copy: a procedure may load or unload windows.
        std::vector<WindowImpl*> loaded;
        for (const auto& [name, f] : m_forms) {
            if (f.window && !f.window->discarded()) loaded.push_back(f.window.get());
        }
        for (WindowImpl* window : loaded) {
            // An earlier procedure in this loop may have unloaded the window.
            if (!window->discarded()) window->fireWindow(Event::Resize);
        }
    }
    // The terminal's picture is gone: a screen of new stamps draws every cell anew.
    m_screen = term::ScreenBuffer(m_screen.rows(), m_screen.cols());
    // Comes after the resize procedures, since they may have moved, shown or hidden windows.
    fitScreen();
}

void Desktop::fitScreen() {
    if (!m_wholeTerminal) return;
    const Rect area = screenArea();
    int rows = area.bottom();
    int cols = area.right();
    const auto cover = [&rows, &cols](const Rect& r) {
        rows = std::max(rows, r.bottom());
        cols = std::max(cols, r.right());
    };
    for (const WindowImpl* window : m_zOrder) cover(window->geometry());
    for (const MessageBox* box : m_boxes) cover(box->rect());
    if (m_menu.open()) cover(m_menu.area());
    // Beyond the terminal the buffer holds what a screen of the design's size would;
    // anything a program places further out is clipped, as on that screen.
    rows = std::min(rows, std::max(area.bottom(), term::ScreenBuffer::kRows));
    cols = std::min(cols, std::max(area.right(), term::ScreenBuffer::kCols));
    if (rows != m_screen.rows() || cols != m_screen.cols()) m_screen = term::ScreenBuffer(rows, cols);
}

int Desktop::run(std::string_view startForm) {
    // The size must be known before the first window loads, since its load procedure may already
    // show it and so have it placed.
    if (m_wholeTerminal) m_terminal = m_backend->size();
    try {
        WindowImpl& start = window(startForm);
        // A load procedure can end the program or unload the start window, hence the try around
        // loading and the discarded() test.
        if (form(startForm).module->design().visible && !start.discarded()) start.show();
        loop();
    } catch (const EndProgram& end) {
        return end.status;
    }
    return 0;
}

}  // namespace krx::forms
