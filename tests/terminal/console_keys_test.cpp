#include "services/terminal/console_keys.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <vector>

#include "services/terminal/linux_console.h"

#include "tests/terminal/event_print.h"

namespace krx::term {
namespace {

constexpr std::uint8_t kShift = 1;
constexpr std::uint8_t kAltGr = 2;
constexpr std::uint8_t kCtrl = 4;
constexpr std::uint8_t kAlt = 8;
constexpr std::uint8_t kLeftShift = 16;  // KG_SHIFTL beside KG_SHIFT

// A console whose shift state is set by the test, or whose query fails.
class FakeConsole final : public ShiftStateQuery {
public:
    explicit FakeConsole(std::optional<std::uint8_t> state) : m_state(state) {}
    std::optional<std::uint8_t> shiftState() override {
        ++m_queries;
        return m_state;
    }
    int queries() const { return m_queries; }

private:
    std::optional<std::uint8_t> m_state;
    int m_queries = 0;
};

KeyEvent k(Key key, Modifiers mods = {}) { return KeyEvent{key, 0, mods}; }

struct Case {
    KeyEvent arrived;
    std::optional<std::uint8_t> state;
    KeyEvent expected;
    int queries;
};

TEST(ConsoleKeysTest, TheShiftStateCompletesTheKeysTheConsoleSendsPlain) {
    const std::vector<Case> cases = {
        {k(Key::Left), kShift | kLeftShift, k(Key::Left, {.shift = true}), 1},
        {k(Key::Right), kShift, k(Key::Right, {.shift = true}), 1},
        {k(Key::Up), kShift, k(Key::Up, {.shift = true}), 1},
        {k(Key::Down), kShift, k(Key::Down, {.shift = true}), 1},
        {k(Key::Home), kShift, k(Key::Home, {.shift = true}), 1},
        {k(Key::End), kShift, k(Key::End, {.shift = true}), 1},
        {k(Key::PageDown), kShift, k(Key::PageDown, {.shift = true}), 1},
        {k(Key::Delete), kShift, k(Key::Delete, {.shift = true}), 1},
        {k(Key::Insert), kShift, k(Key::Insert, {.shift = true}), 1},
        {k(Key::Insert), kCtrl, k(Key::Insert, {.ctrl = true}), 1},
        {k(Key::F4), kCtrl, k(Key::F4, {.ctrl = true}), 1},
        {k(Key::Left), kCtrl | kShift, k(Key::Left, {.shift = true, .ctrl = true}), 1},
        {k(Key::Delete), kAlt, k(Key::Delete, {.alt = true}), 1},
        // Nothing held, or only AltGr: the key as it came.
        {k(Key::Left), 0, k(Key::Left), 1},
        {k(Key::F4), kAltGr, k(Key::F4), 1},
        // The question failed: the key as it came.
        {k(Key::Left), std::nullopt, k(Key::Left), 1},
        {k(Key::F4), std::nullopt, k(Key::F4), 1},
        // Keys the console does tell apart, and keys already modified, are not asked about.
        {KeyEvent{Key::Char, 'a', {}}, kShift, KeyEvent{Key::Char, 'a', {}}, 0},
        {k(Key::Enter), kCtrl, k(Key::Enter), 0},
        {k(Key::Tab), kShift, k(Key::Tab), 0},
        {k(Key::F5), kCtrl, k(Key::F5), 0},
        {k(Key::Left, {.ctrl = true}), kShift, k(Key::Left, {.ctrl = true}), 0},
    };
    for (const Case& test : cases) {
        FakeConsole console(test.state);
        EXPECT_EQ(consoleKey(test.arrived, console), test.expected) << test.arrived;
        EXPECT_EQ(console.queries(), test.queries) << test.arrived;
    }
}

// Only the console answers: on a pseudo-terminal, or with TERM naming another terminal,
// there is no query and keys are taken as they come.
TEST(ConsoleKeysTest, NoQueryAwayFromTheConsole) {
    const int pty = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(pty, 0);
    EXPECT_EQ(linuxConsoleShift(pty, "linux"), nullptr);
    EXPECT_EQ(linuxConsoleShift(pty, "xterm"), nullptr);
    ::close(pty);
}

}  // namespace
}  // namespace krx::term
