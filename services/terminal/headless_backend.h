#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "services/terminal/backend.h"

namespace krx::term {

// A backend without a terminal, for tests. The program runs on its own thread and
// blocks in next(); the test thread pushes events and waits until the program is
// idle again (waiting for input with nothing queued) or has finished.
class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(TerminalSize size = {}) : m_size(size) {}

    TerminalSize size() override;
    void present(const ScreenBuffer& screen) override;
    InputEvent next() override;
    bool inputPending() override;
    void setClipboard(std::string_view block) override;
    void release() override;
    // Recorded, with whether the terminal was released by then.
    void screenCommand(ScreenCommand command) override;

    void push(InputEvent event);
    // Queues the events together, as one read from a terminal would bring them.
    void pushAll(std::vector<InputEvent> events);
    // The terminal takes this size, and its ResizeEvent is queued.
    void resize(TerminalSize size);
    // Returns once the program waits for input with an empty queue, or has finished.
    void waitIdle();
    // Called by whoever runs the program when it has returned, so waitIdle() ends.
    void markFinished();

    ScreenBuffer screen() const;
    int presentCount() const;
    bool released() const;
    struct RecordedCommand {
        ScreenCommand command;
        bool afterRelease;
        bool operator==(const RecordedCommand&) const = default;
    };
    std::vector<RecordedCommand> screenCommands() const;
    bool finished() const;
    // Each block offered to the terminal's clipboard, in order.
    std::vector<std::string> clipboardOffers() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<InputEvent> m_queue;
    TerminalSize m_size;
    ScreenBuffer m_screen;
    std::vector<std::string> m_clipboardOffers;
    int m_presents = 0;
    bool m_waiting = false;
    bool m_released = false;
    std::vector<RecordedCommand> m_screenCommands;
    bool m_finished = false;
};

}  // namespace krx::term
