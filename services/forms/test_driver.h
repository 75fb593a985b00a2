#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "services/forms/forms.h"
#include "services/terminal/headless_backend.h"

namespace krx::forms {

// Drives a toolkit on the headless backend for in-process window tests. The program
// runs on its own thread; every feeding call returns once it is idle again (waiting
// for input) or has finished, so the test reads a settled screen and settled settings.
class TestDriver {
public:
    TestDriver(Toolkit& toolkit, term::HeadlessBackend& backend);
    ~TestDriver();  // ends a program still running by ending its input, then joins
    TestDriver(const TestDriver&) = delete;
    TestDriver& operator=(const TestDriver&) = delete;

    // Starts toolkit.run(startForm) and waits until it is idle or finished.
    void start(std::string_view startForm);

    void key(term::Key key, term::Modifiers mods = {});
    // One KeyEvent per byte (CR is Enter, TAB is Tab), queued together like a burst of
    // typing read from a terminal at once.
    void type(std::string_view bytes);
    void ctrl(char letter);                            // Ctrl+letter
    void alt(char letter);                             // Alt+letter
    void paste(std::string_view bytes);
    void click(int row, int col);                      // press and release
    void doubleClick(int row, int col);
    void send(term::InputEvent event);
    // The terminal takes the new size, as a user dragging its corner would make it.
    void resize(int rows, int cols);
    void endInput();                                   // and waits until run() has left

    bool finished() const;
    // The status run() returned; empty while running or when it left by an exception.
    std::optional<int> exitStatus() const;
    // What left run() when it did not return: a dos::RuntimeError, TerminalGone, ...
    std::exception_ptr error() const;

    term::ScreenBuffer screen() const;
    std::string screenText() const;                    // the rows joined by '\n'
    bool screenContains(std::string_view bytes) const;

    // Settings by window and control name (control "" for the window itself). Reading
    // never loads a window: an unloaded window's setting is std::nullopt.
    std::optional<Value> setting(std::string_view window, std::string_view control,
                                 std::string_view name) const;

private:
    void settle();

    Toolkit& m_toolkit;
    term::HeadlessBackend& m_backend;
    std::thread m_thread;
    std::optional<int> m_status;
    std::exception_ptr m_error;
};

}  // namespace krx::forms
