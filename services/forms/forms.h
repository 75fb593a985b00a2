#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "services/forms/control.h"
#include "services/forms/design.h"
#include "services/forms/event.h"
#include "services/forms/rect.h"
#include "services/forms/value.h"
#include "services/terminal/events.h"

namespace krx::dos { class FileSystem; }
namespace krx::term { class Backend; }

namespace krx::forms {

// A message box's buttons, by the platform's style numbers.
enum class BoxStyle { Ok = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
// The button that answered a message box, by the platform's answer codes.
enum class Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// The most bytes a text box holds.
inline constexpr std::size_t kTextLimit = 32767;

// A loaded window as its module and the other windows reach it.
class Window {
public:
    virtual ~Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    virtual const std::string& name() const = 0;
    // Controls and menu entries by name, without regard to case; an unknown name is a
    // programming error (std::logic_error).
    virtual Control& control(std::string_view name) = 0;
    // The same for code that knows the control's type (TextBox, Button, Label,
    // DriveList, DirList, FileList, MenuEntry): one of another type is a programming
    // error too. The type's header must be included.
    template <class Type>
    Type& control(std::string_view name) {
        Control& found = control(name);
        if (Type* typed = dynamic_cast<Type*>(&found)) return *typed;
        wrongType(name);
    }

    // Binding event procedures; done by the window's module when the window is built.
    // The control is looked up here, once.
    virtual void on(std::string_view control, Event event, std::function<void()> procedure) = 0;
    // The window's own load, got focus and lost focus.
    virtual void onWindow(Event event, std::function<void()> procedure) = 0;
    // The user's close command or an unload; a non-zero cancel keeps the window.
    virtual void onUnload(std::function<void(int& cancel)> procedure) = 0;
    // A key of the window's own: its procedure runs when the window is active and its
    // focused control leaves the key alone (the menu and access keys come first).
    // Binding the same key again replaces the procedure.
    virtual void onKey(const term::KeyEvent& key, std::function<void()> procedure) = 0;

    // Modeless: returns at once; the focus goes to the control that last had it, else
    // the first in tab order that can take it, else the window.
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool visible() const = 0;

    virtual std::string caption() const = 0;
    virtual void setCaption(std::string_view caption) = 0;
    // A framed window's bottom line: at its right what `status` gives, asked at every
    // frame (a readout that follows the focused control; empty shows nothing), and in
    // its middle a short note until the next key, click or paste.
    virtual void setFrameStatus(std::function<std::string()> status) = 0;
    virtual void showNote(std::string_view note) = 0;
    // On the screen, the border included; a negative height or width is run-time
    // error 380.
    virtual Rect geometry() const = 0;
    virtual void setGeometry(const Rect& geometry) = 0;

    // The window's own settings by name: Caption, Visible, Top, Left, Height, Width,
    // ForeColor, BackColor.
    virtual Value property(std::string_view setting) const = 0;
    virtual void setProperty(std::string_view setting, const Value& value) = 0;

protected:
    Window() = default;

private:
    [[noreturn]] void wrongType(std::string_view control) const;
};

// A window's program: its design and its event procedures. A module lives for the
// whole run (its state survives unloads); its window is built afresh at each load.
class FormModule {
public:
    virtual ~FormModule() = default;
    virtual WindowDesign design() const = 0;
    // Binds the event procedures to a freshly built window, before its load event.
    virtual void bind(Window& window) = 0;
};

// The input reached its end: the terminal is gone.
class TerminalGone : public std::exception {
public:
    const char* what() const noexcept override { return "the terminal is gone"; }
};

// Told just before the toolkit blocks for input and just after the input has come,
// so that the program knows when it is steady. Either may be empty.
struct WaitHooks {
    std::function<void()> before;
    std::function<void()> after;
};

class Toolkit {
public:
    Toolkit(term::Backend& backend, dos::FileSystem& files);
    ~Toolkit();
    Toolkit(const Toolkit&) = delete;
    Toolkit& operator=(const Toolkit&) = delete;

    // The module's window becomes known by its design's name.
    void registerForm(FormModule& module);

    // Loads the window on first access (its load event runs before this returns).
    Window& window(std::string_view name);
    bool loaded(std::string_view name) const;
    // Fires the unload event; a cancel keeps the window, else it is discarded.
    void unload(std::string_view name);

    // Modal: returns the button pressed. Ok has OK (Esc answers it too); YesNo has Yes
    // and No, and no Escape answer. Lines break at CR LF. Nothing else takes input
    // until it is answered.
    Answer msgBox(std::string_view text, BoxStyle style, std::string_view title);

    // Ends the program from inside an event procedure; nothing after it runs.
    [[noreturn]] void end(int status);

    void setWaitHooks(WaitHooks hooks);
    // Off (the platform's way, the default): an 80 x 25 screen at the terminal's top
    // left, whatever its size. On: the screen is the whole terminal and follows every
    // resize; each loaded window gets a Resize event then, windows the program has not
    // placed open centred on a larger screen, and message boxes and menus open inside
    // it. Before run().
    void setWholeTerminal(bool on);
    // The screen the windows are laid out on, from the top left cell.
    Rect screenArea() const;
    // Puts whatever has changed on the terminal now, for a caller that is about to wait
    // on something else (a tune, a command) or to hand the terminal back.
    void showChanges();
    // Hands the terminal back to the user; nothing is drawn afterwards.
    void releaseTerminal();
    // The command interpreter's screen commands, as the terminal's description has them:
    // on the program's own screen while it holds the terminal, on the user's after.
    void clearScreen();
    void resetAttributes();

    // Loads the start window, shows it when its design is visible and runs the event
    // loop. Returns the status given to end(), or 0 when no window is left loaded.
    // A RuntimeError that no procedure handles leaves it; so does TerminalGone. The
    // backend is never released here: that is its owner's business.
    int run(std::string_view startForm);

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace krx::forms
