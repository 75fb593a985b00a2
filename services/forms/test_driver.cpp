/*
 * Runs a toolkit on a second thread and plays the user by queueing events on the headless backend.
 * Feeding calls push their events and then block in settle until the backend is idle; endInput
 * joins the thread instead. m_status and m_error are written on the program's thread, and
 * exitStatus and error read them only once finished() is true.
 */
#include "services/forms/test_driver.h"

#include <vector>

#include "services/text/charset.h"
#include "services/text/cp437.h"

namespace krx::forms {

TestDriver::TestDriver(Toolkit& toolkit, term::HeadlessBackend& backend)
    : m_toolkit(toolkit), m_backend(backend) {}

TestDriver::~TestDriver() {
    if (!m_thread.joinable()) return;
    // A program waiting for input would otherwise never leave run(), and the join would hang.
    m_backend.push(term::EndOfInput{});
    m_thread.join();
}

void TestDriver::start(std::string_view startForm) {
    std::string name(startForm);
    // Assigning over a joinable thread terminates the process, so start must not be called while a
    // run is unjoined. name is captured by copy because the run outlives this call.
    m_thread = std::thread([this, name] {
        try {
            m_status = m_toolkit.run(name);
        } catch (...) {
            m_error = std::current_exception();
        }
        // Comes last, after the status or the exception is stored, because finished() is what lets
        // readers look at them.
        m_backend.markFinished();
    });
    settle();
}

void TestDriver::settle() { m_backend.waitIdle(); }

void TestDriver::send(term::InputEvent event) {
    m_backend.push(std::move(event));
    settle();
}

void TestDriver::resize(int rows, int cols) {
    m_backend.resize({rows, cols});
    settle();
}

void TestDriver::key(term::Key key, term::Modifiers mods) { send(term::KeyEvent{key, 0, mods}); }

void TestDriver::type(std::string_view bytes) {
    std::vector<term::InputEvent> keys;
    keys.reserve(bytes.size());
    // Code page 437 bytes, as the characters the terminal would send for them.
    for (unsigned char byte : bytes) {
        term::KeyEvent key{term::Key::Char, byte < 0x80 ? byte : text::cp437ToUnicode(byte), {}};
        if (byte == '\r') key = term::KeyEvent{term::Key::Enter, 0, {}};
        if (byte == '\t') key = term::KeyEvent{term::Key::Tab, 0, {}};
        keys.emplace_back(std::in_place_type<term::KeyEvent>, key);
    }
    m_backend.pushAll(std::move(keys));
    settle();
}

// The letter goes as given, with the modifier beside it: ctrl('c') sends 0x63, not control code 3.
void TestDriver::ctrl(char letter) {
    send(term::KeyEvent{term::Key::Char, static_cast<std::uint8_t>(letter), term::Modifiers{false, true, false}});
}

void TestDriver::alt(char letter) {
    send(term::KeyEvent{term::Key::Char, static_cast<std::uint8_t>(letter), term::Modifiers{false, false, true}});
}

// Code page 437 bytes, as the characters a terminal would paste for them.
void TestDriver::paste(std::string_view bytes) { send(term::PasteEvent{text::utf8FromCp437(bytes)}); }

void TestDriver::click(int row, int col) {
    m_backend.push(term::MouseEvent{term::MouseAction::Press, row, col, {}});
    send(term::MouseEvent{term::MouseAction::Release, row, col, {}});
}

void TestDriver::doubleClick(int row, int col) {
    m_backend.push(term::MouseEvent{term::MouseAction::Press, row, col, {}});
    m_backend.push(term::MouseEvent{term::MouseAction::Release, row, col, {}});
    // DoubleClick takes the place of the second press. The first three events are queued without
    // waiting; only the last one settles.
    m_backend.push(term::MouseEvent{term::MouseAction::DoubleClick, row, col, {}});
    send(term::MouseEvent{term::MouseAction::Release, row, col, {}});
}

// The backend counts a queued end of input as idle, so wait for the program itself.
void TestDriver::endInput() {
    m_backend.push(term::EndOfInput{});
    // Once joined, the thread is no longer joinable, so the destructor returns at once.
    if (m_thread.joinable()) m_thread.join();
}

bool TestDriver::finished() const { return m_backend.finished(); }

std::optional<int> TestDriver::exitStatus() const {
    if (!finished()) return std::nullopt;
    return m_status;
}

std::exception_ptr TestDriver::error() const {
    if (!finished()) return nullptr;
    return m_error;
}

term::ScreenBuffer TestDriver::screen() const { return m_backend.screen(); }

std::string TestDriver::screenText() const {
    // One copy serves the whole loop, so the rows all belong to the same screen.
    term::ScreenBuffer shown = screen();
    std::string text;
    for (int row = 0; row < shown.rows(); ++row) {
        if (row > 0) text += '\n';
        text += shown.rowText(row);
    }
    return text;
}

bool TestDriver::screenContains(std::string_view bytes) const {
    return screenText().find(bytes) != std::string::npos;
}

std::optional<Value> TestDriver::setting(std::string_view window, std::string_view control,
                                         std::string_view name) const {
    // Reads the toolkit from the test's thread and takes no lock here, so it relies on the program
    // being idle, as it is after a feeding call.
    if (!m_toolkit.loaded(window)) return std::nullopt;
    Window& w = m_toolkit.window(window);
    if (control.empty()) return w.property(name);
    return w.control(control).property(name);
}

}  // namespace krx::forms
