// A small program on the ncurses backend for the pseudo-terminal tests: draws a frame,
// the sixteen colours and raw control bytes, echoes typed text and logs every decoded
// event. Ctrl+Q ends it. With a file argument, the emergency hook writes to that file.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <sstream>
#include <string>

#include "services/terminal/ncurses_backend.h"
#include "services/terminal/signals.h"
#include "services/text/cp437.h"
#include "tests/terminal/event_print.h"

namespace {

using krx::term::Cell;
using krx::term::ScreenBuffer;

// Reached from the emergency hook, which runs in a signal handler.
int g_hookFd = -1;

// Runs in a signal handler, so it formats on the stack and calls only write. Signal 15 fills
// positions 12 and 13 and gives "hook signal 15".
void emergencyHook(int signal) {
    char line[] = "hook signal 00\n";
    line[12] = static_cast<char>('0' + signal / 10);
    line[13] = static_cast<char>('0' + signal % 10);
    [[maybe_unused]] ssize_t ignored = ::write(g_hookFd, line, sizeof line - 1);
}

void drawFrame(ScreenBuffer& screen) {
    const int fg = 15;
    const int bg = 1;
    screen.fill(0, 0, 25, 80, Cell{' ', fg, bg});
    screen.put(0, 0, Cell::cp437(0xC9, fg, bg));
    screen.put(0, 79, Cell::cp437(0xBB, fg, bg));
    screen.put(24, 0, Cell::cp437(0xC8, fg, bg));
    screen.put(24, 79, Cell::cp437(0xBC, fg, bg));
    for (int c = 1; c < 79; ++c) {
        screen.put(0, c, Cell::cp437(0xCD, fg, bg));
        screen.put(24, c, Cell::cp437(0xCD, fg, bg));
    }
    for (int r = 1; r < 24; ++r) {
        screen.put(r, 0, Cell::cp437(0xBA, fg, bg));
        screen.put(r, 79, Cell::cp437(0xBA, fg, bg));
    }
    const std::string caption = " Terminal demo ";
    // Drawn after the top line, which it overwrites. The caption has 15 characters, so it starts
    // at column (80 - 15) / 2 = 32.
    screen.putText(0, (80 - static_cast<int>(caption.size())) / 2, caption, fg, bg);
}

void drawSamples(ScreenBuffer& screen) {
    // The tests read the number after "pid " from the screen to know which process to signal.
    screen.putText(1, 2, "pid " + std::to_string(::getpid()), 14, 1);
    for (int color = 0; color < 16; ++color) {
        char label[4];
        std::snprintf(label, sizeof label, "%2d", color);
        // Colour 0 would be invisible on its own background, so its label uses 8.
        screen.putText(2, 2 + color * 4, label, color == 0 ? 8 : color, 0);
        screen.putText(3, 2 + color * 4, " ## ", color < 8 ? 15 : 0, color);
    }
    std::string controls = "controls:";
    // Starts with byte 0, which a std::string holds like any other. These bytes must appear as
    // glyphs and not act on the terminal.
    for (int b = 0; b < 0x20; ++b) controls.push_back(static_cast<char>(b));
    controls += "\x7f|\x1b[31mX|";
    screen.putText(4, 2, controls, 7, 0);
    std::string box = "box:";
    for (int b = 0xB0; b < 0xE0; ++b) box.push_back(static_cast<char>(b));
    screen.putText(5, 2, box, 7, 0);
    screen.putText(23, 2, "Ctrl+Q quits", 0, 7);
}

std::string describe(const krx::term::InputEvent& event) {
    std::ostringstream text;
    text << event;
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        // The hook writes to this descriptor, so it is opened before the hook is installed.
        g_hookFd = ::open(argv[1], O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        krx::term::setEmergencyHook(emergencyHook);
    }
    krx::term::NcursesBackend backend;
    std::deque<std::string> log;
    std::string typed;
    for (;;) {
        ScreenBuffer screen;
        drawFrame(screen);
        drawSamples(screen);
        screen.putText(6, 2, "typed:" + typed, 14, 0);
        for (std::size_t i = 0; i < log.size(); ++i) {
            screen.putText(7 + static_cast<int>(i), 2, "event " + log[i], 15, 1);
        }
        // Column 8 is column 2 plus the six characters of "typed:". Sixteen typed characters put
        // the cursor at column 24.
        screen.setCursor(6, 8 + static_cast<int>(typed.size()), true);
        backend.present(screen);

        krx::term::InputEvent event = backend.next();
        if (std::holds_alternative<krx::term::EndOfInput>(event)) break;
        const auto* key = std::get_if<krx::term::KeyEvent>(&event);
        if (key && key->key == krx::term::Key::Char && key->ch == 'q' && key->mods.ctrl) break;
        // At most 60 characters keep the text and the cursor, at column 68 at the furthest, inside
        // the frame.
        if (key && key->key == krx::term::Key::Char && key->mods == krx::term::Modifiers{} && typed.size() < 60) {
            typed.push_back(static_cast<char>(krx::text::unicodeToCp437(key->ch).value_or('?')));
        }
        // Column 2, "event " and 70 characters end at column 77, short of the frame at 79.
        log.push_back(describe(event).substr(0, 70));
        // Fifteen entries fill rows 7 to 21, which leaves the hint on row 23 uncovered.
        if (log.size() > 15) log.pop_front();
    }
    // Gives the terminal back first, so the message lands on the shell's normal screen.
    backend.release();
    std::printf("term_demo: done\n");
    return 0;
}
