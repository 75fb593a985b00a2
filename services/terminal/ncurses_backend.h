#pragma once

#include <memory>

#include "services/terminal/backend.h"

namespace krx::term {

// Drives the real terminal on standard input and output, as its terminfo description
// (ncurses' tinfo) says; FrameWriter makes each frame's bytes.
//
// The buffer is drawn at the terminal's top left: a larger terminal shows it unchanged
// with the rest cleared, a smaller one shows the part that fits and shifts it to keep
// the buffer's cursor in view. Every byte is drawn as its code page 437 glyph
// (an ASCII stand-in when the locale is not UTF-8), so no byte reaches the terminal as
// a control character. Input bytes are decoded by InputDecoder, with the keys of the
// terminal's description added.
//
// Constructing it installs TerminalSignals; release() or the destructor hands the
// terminal back as it was found. The signal handlers stay until the destructor, so the
// emergency hook still runs on a hangup that follows the end of input.
class NcursesBackend final : public Backend {
public:
    struct Options {
        // Mouse reports (press, release, drag, wheel) on; off leaves the terminal's own
        // selection to the user.
        bool mouse = true;
        // The terminal sends Alt+letter with the high bit set (xterm's eightBitInput);
        // only for terminals that cannot send ESC first.
        bool eightBitMeta = false;
        // When standard input or output is not a terminal, the controlling terminal
        // (/dev/tty) takes its place, as for other full-screen editors a program starts.
        bool controllingTerminal = false;
        // A locale only named UTF-8 (not installed) means a UTF-8 terminal too.
        bool namedUtf8 = false;
        // A locale whose character set has one byte a character (ISO-8859-1, say) means
        // a terminal that sends its keys in that set; else they are read as UTF-8.
        bool localeBytes = false;
    };

    // Throws std::runtime_error when standard input and output are not a usable terminal
    // (and, with controllingTerminal, there is no controlling terminal either).
    NcursesBackend();
    explicit NcursesBackend(Options options);
    ~NcursesBackend() override;
    NcursesBackend(const NcursesBackend&) = delete;
    NcursesBackend& operator=(const NcursesBackend&) = delete;

    TerminalSize size() override;
    void present(const ScreenBuffer& screen) override;
    InputEvent next() override;
    bool inputPending() override;
    // OSC 52, when the terminal takes it and KRX_CLIPBOARD is not "off".
    void setClipboard(std::string_view block) override;
    void release() override;
    void screenCommand(ScreenCommand command) override;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace krx::term
