#include "services/forms/desktop.h"

#include <algorithm>
#include <utility>

#include "services/forms/controls.h"
#include "services/forms/menu_bar.h"
#include "services/forms/message_box.h"
#include "services/forms/text_box.h"

namespace krx::forms {

using term::Key;
using term::MouseAction;

void Desktop::loop() {
    for (;;) {
        m_discarded.clear();
        if (m_loaded == 0) return;
        // A frame drawn while more input waits would be stale at once.
        if (!m_backend->inputPending()) present();
        dispatch(nextEvent());
    }
}

term::InputEvent Desktop::nextEvent() {
    struct Waiting {
        const WaitHooks& hooks;
        explicit Waiting(const WaitHooks& h) : hooks(h) {
            if (hooks.before) hooks.before();
        }
        ~Waiting() {
            if (hooks.after) hooks.after();
        }
    };
    term::InputEvent event = [this] {
        Waiting waiting(m_waitHooks);
        return m_backend->next();
    }();
    if (std::holds_alternative<term::EndOfInput>(event)) throw TerminalGone();
    if (const auto* resize = std::get_if<term::ResizeEvent>(&event)) resized(*resize);
    return event;
}

void Desktop::dispatch(const term::InputEvent& event) {
    // A note lasts until the user does something.
    const bool userAction = !std::holds_alternative<term::ResizeEvent>(event);
    for (WindowImpl* window : m_zOrder) {
        if (userAction) window->clearNote();
    }
    if (const auto* k = std::get_if<term::KeyEvent>(&event)) key(*k);
    if (const auto* m = std::get_if<term::MouseEvent>(&event)) mouse(*m);
    if (const auto* p = std::get_if<term::PasteEvent>(&event)) paste(*p);
}

// A key goes to the open menu first, then to the menu and access keys of the active
// window, then Ctrl+F4, then the focused control, then the window's own keys, and last
// to the window's Tab.
void Desktop::key(const term::KeyEvent& key) {
    // Esc, then a letter, stands for Alt+letter on terminals that cannot send Alt; the
    // pause between the two is the user's own. A letter that is no access key is typed.
    const bool armed = std::exchange(m_escapeArmed, false);
    if (armed && key.key == Key::Char && !key.mods.alt && !key.mods.ctrl) {
        term::KeyEvent alt = key;
        alt.mods.alt = true;
        alt.mods.shift = false;
        if (menuKey(alt)) return;
        if (m_active != nullptr && m_active->fireKey(alt)) return;
    }
    if (menuKey(key)) return;
    WindowImpl* window = m_active;
    if (window == nullptr) return;
    if (key.key == Key::F4 && key.mods.ctrl) return unload(window->name());
    PlacedControl* focused = window->focused();
    if (focused != nullptr && focused->key(key)) return;
    if (window->fireKey(key)) return;
    if (key.key == Key::Escape && key.mods == term::Modifiers{}) m_escapeArmed = true;
    if (key.key == Key::Tab) {
        PlacedControl* next = window->nextInTabOrder(key.mods.shift);
        if (next != nullptr) focusWithin(*window, next);
    }
}

bool Desktop::menuKey(const term::KeyEvent& key) {
    if (m_menu.open()) {
        if (MenuEntry* chosen = m_menu.key(key)) chosen->click();
        return true;
    }
    WindowImpl* window = m_active;
    if (window == nullptr) return false;
    bool plain = !key.mods.alt && !key.mods.ctrl && !key.mods.shift;
    if (key.key == Key::F10 && plain && window->hasMenu()) {
        closePopup(*window);
        m_menu.openBar(*window);
        return true;
    }
    if (key.key != Key::Char || !key.mods.alt || key.mods.ctrl) return false;
    if (window->hasMenu() && m_menu.openByKey(*window, key.ch)) {
        closePopup(*window);
        return true;
    }
    for (const auto& control : window->controls()) {
        auto* button = dynamic_cast<Button*>(control.get());
        if (button == nullptr || !button->visible() || !button->enabled()) continue;
        if (!matchesAccess(parseAccess(button->caption()), key.ch)) continue;
        if (button->canFocus()) {
            focusWithin(*window, button);
            if (m_active != window || window->focused() != button) return true;
        }
        button->press();
        return true;
    }
    return false;
}

namespace {

bool isWheel(const term::MouseEvent& event) {
    return event.action == MouseAction::WheelUp || event.action == MouseAction::WheelDown;
}

}  // namespace

// The open menu takes every mouse event; a drag or release goes to the control the
// press went to; the wheel to the control under it; a press closes an open drop-down
// it misses, activates the window it lands on, and then goes into that window.
void Desktop::mouse(const term::MouseEvent& event) {
    if (m_menu.open()) return menuMouse(event);
    if (event.action == MouseAction::Drag || event.action == MouseAction::Release) return capturedMouse(event);
    WindowImpl* window = windowAt(event.row, event.col);
    if (isWheel(event)) return wheelMouse(window, event);
    m_mouseCapture = nullptr;
    if (popupMouse(window, event) || window == nullptr) return;
    if (window != m_active && !activateByMouse(*window)) return;
    windowMouse(*window, event);
}

void Desktop::mouseTo(PlacedControl& control, const term::MouseEvent& event) {
    const Rect r = control.owner().screenRect(control);
    control.mouse(event, event.row - r.top, event.col - r.left);
}

WindowImpl* Desktop::windowAt(int row, int col) const {
    for (auto it = m_zOrder.rbegin(); it != m_zOrder.rend(); ++it) {
        if ((*it)->geometry().contains(row, col)) return *it;
    }
    return nullptr;
}

void Desktop::menuMouse(const term::MouseEvent& event) {
    if (MenuEntry* chosen = m_menu.mouse(event)) chosen->click();
}

void Desktop::capturedMouse(const term::MouseEvent& event) {
    PlacedControl* captured = m_mouseCapture;
    if (event.action == MouseAction::Release) m_mouseCapture = nullptr;
    if (captured == nullptr || !captured->owner().visible() || !captured->visible()) return;
    mouseTo(*captured, event);
}

void Desktop::wheelMouse(WindowImpl* window, const term::MouseEvent& event) {
    PlacedControl* control = window != nullptr ? window->controlAt(event.row, event.col) : nullptr;
    if (control != nullptr && control->enabled()) mouseTo(*control, event);
}

bool Desktop::popupMouse(const WindowImpl* window, const term::MouseEvent& event) {
    PlacedControl* focused = m_active != nullptr ? m_active->focused() : nullptr;
    if (focused == nullptr || !focused->popupOpen()) return false;
    const Rect r = m_active->screenRect(*focused);
    const int row = event.row - r.top;
    const int col = event.col - r.left;
    if (focused->popupRect().contains(row, col)) {
        focused->popupMouse(event, row, col);
        return true;
    }
    if (window != m_active || !r.contains(event.row, event.col)) focused->closePopup();
    return false;
}

bool Desktop::activateByMouse(WindowImpl& window) {
    raise(window);
    activate(&window);
    // A focus procedure may have hidden it or sent the focus elsewhere.
    return m_active == &window && window.visible();
}

void Desktop::windowMouse(WindowImpl& window, const term::MouseEvent& event) {
    if (window.onCloseControl(event.row, event.col)) {
        if (event.action == MouseAction::Press) unload(window.name());
        return;
    }
    int title = titleAt(window, event.row, event.col);
    if (title >= 0) {
        closePopup(window);
        return m_menu.openTitle(window, title);
    }
    PlacedControl* control = window.controlAt(event.row, event.col);
    if (control == nullptr || !control->enabled()) return;
    if (control->canFocus() && window.focused() != control) {
        focusWithin(window, control);
        // A focus procedure may have sent the focus on; the press then goes nowhere.
        if (m_active != &window || window.focused() != control) return;
    }
    m_mouseCapture = control;
    mouseTo(*control, event);
}

void Desktop::closePopup(WindowImpl& window) {
    if (window.focused() != nullptr) window.focused()->closePopup();
}

void Desktop::paste(const term::PasteEvent& event) {
    if (m_menu.open() || m_active == nullptr) return;
    PlacedControl* focused = m_active->focused();
    if (focused != nullptr) focused->paste(event.bytes);
}

}  // namespace krx::forms
