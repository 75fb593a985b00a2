#pragma once

#include <functional>
#include <map>
#include <utility>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/forms/forms.h"
#include "services/forms/menu_tracker.h"
#include "services/forms/window_impl.h"
#include "services/terminal/backend.h"
#include "services/terminal/screen_buffer.h"

namespace krx::forms {

class MessageBox;

// The program ends inside a procedure: this unwinds to run(), which returns the
// status. Not a std::exception, so that a procedure catching std::exception (its
// run-time errors) lets the end pass on its way out.
struct EndProgram {
    int status;
};

// What the toolkit is made of: the registered windows and the loaded ones, their
// z-order, the active window and its focus, the open menu, the message boxes, the
// event loop and the screen it draws into.
class Desktop {
public:
    Desktop(term::Backend& backend, dos::FileSystem& files);
    ~Desktop();

    void registerForm(FormModule& module);
    WindowImpl& window(std::string_view name);
    WindowImpl* loadedWindow(std::string_view name) const;
    void unload(std::string_view name);
    Answer msgBox(std::string_view text, BoxStyle style, std::string_view title);
    int run(std::string_view startForm);

    void setWaitHooks(WaitHooks hooks) { m_waitHooks = std::move(hooks); }
    // Off (the platform's way): an 80 x 25 screen, whatever the terminal. On: the
    // screen is the terminal's, and follows its every resize. Before run().
    void setWholeTerminal(bool on) { m_wholeTerminal = on; }
    // The screen the windows are laid out on, at the top left: the terminal's when it
    // is whole, else 80 x 25.
    Rect screenArea() const;
    // A whole frame now, from inside a procedure about to wait on something else.
    void showChanges();
    void releaseTerminal() { m_backend->release(); }
    void screenCommand(term::ScreenCommand command) { m_backend->screenCommand(command); }

    void showWindow(WindowImpl& window);
    void hideWindow(WindowImpl& window);
    // Gives the focus to a control of the window (null: the window itself), firing
    // the focus events when the window is active and activating it when shown.
    void focusWithin(WindowImpl& window, PlacedControl* control);
    WindowImpl* activeWindow() const { return m_active; }

    dos::FileSystem& files() const { return *m_files; }
    std::string& clipboard() { return m_clipboard; }
    // After a cut or copy: the terminal's clipboard is offered the block too.
    void clipboardSet() { m_backend->setClipboard(m_clipboard); }

private:
    struct Form {
        FormModule* module = nullptr;
        std::unique_ptr<WindowImpl> window;
    };

    Form& form(std::string_view name);
    void activate(WindowImpl* target);
    void raise(WindowImpl& window);
    WindowImpl* topmostVisible() const;
    void discard(Form& form);

    // The desktop's place for a window its program has not placed, on this screen.
    void place(WindowImpl& window);
    void resized(const term::ResizeEvent& event);
    // The buffer holds the screen area and whatever is open beyond it (a window larger
    // than a small terminal), so the view can bring its focused part into sight.
    void fitScreen();

    void loop();
    void present();
    void draw();
    term::InputEvent nextEvent();
    void dispatch(const term::InputEvent& event);
    void key(const term::KeyEvent& key);
    bool menuKey(const term::KeyEvent& key);
    Rect focusArea(const WindowImpl& window) const;
    void lookAt(const Rect& area);
    void mouse(const term::MouseEvent& event);
    // The event handed to the control in its own coordinates.
    void mouseTo(PlacedControl& control, const term::MouseEvent& event);
    // The topmost visible window at a screen position, or null.
    WindowImpl* windowAt(int row, int col) const;
    void menuMouse(const term::MouseEvent& event);
    void capturedMouse(const term::MouseEvent& event);
    void wheelMouse(WindowImpl* window, const term::MouseEvent& event);
    // True when the focused control's open drop-down took the event.
    bool popupMouse(const WindowImpl* window, const term::MouseEvent& event);
    // False when a procedure run on the way left the window inactive or hidden.
    bool activateByMouse(WindowImpl& window);
    void windowMouse(WindowImpl& window, const term::MouseEvent& event);
    void paste(const term::PasteEvent& event);
    void closePopup(WindowImpl& window);

    term::Backend* m_backend;
    dos::FileSystem* m_files;
    WaitHooks m_waitHooks;
    bool m_wholeTerminal = false;
    term::TerminalSize m_terminal;
    term::ScreenBuffer m_screen;
    std::map<std::string, Form> m_forms;
    std::size_t m_loaded = 0;  // forms whose window is loaded: the loop runs while any is
    std::vector<WindowImpl*> m_zOrder;  // visible windows, bottom first
    WindowImpl* m_active = nullptr;
    // Unloaded windows wait here until the event that unloaded them is fully handled,
    // since their own procedures may still be on the stack.
    std::vector<std::unique_ptr<WindowImpl>> m_discarded;
    std::vector<MessageBox*> m_boxes;
    MenuTracker m_menu;
    std::string m_clipboard;
    PlacedControl* m_mouseCapture = nullptr;  // the control a press went to, for drags
    bool m_escapeArmed = false;  // a lone Esc makes the next letter an Alt+letter
};

}  // namespace krx::forms
