/*
 * Stands in for a terminal in memory, with one mutex guarding the state and one condition variable
 * signalling in both directions. Pushed events wake next(), and next() starting to wait wakes
 * waitIdle(). Output calls only record what they receive, and the getters return copies, so
 * callers can inspect results without holding the lock.
 */
#include "services/terminal/headless_backend.h"

namespace krx::term {

TerminalSize HeadlessBackend::size() {
    std::lock_guard lock(m_mutex);
    return m_size;
}

void HeadlessBackend::resize(TerminalSize size) {
    std::lock_guard lock(m_mutex);
    m_size = size;
    // Queued under the same lock as the size change, so whoever receives this event finds size()
    // already updated.
    m_queue.push_back(ResizeEvent{size.rows, size.cols});
    m_changed.notify_all();
}

void HeadlessBackend::present(const ScreenBuffer& screen) {
    std::lock_guard lock(m_mutex);
    m_screen = screen;
    ++m_presents;
}

InputEvent HeadlessBackend::next() {
    std::unique_lock lock(m_mutex);
    m_waiting = true;
    m_changed.notify_all();
    // Waiting gives up the mutex, which lets push() and waitIdle() in.
    m_changed.wait(lock, [this] { return !m_queue.empty(); });
    m_waiting = false;
    // Copied, not moved, because an end of input stays at the front for later calls.
    InputEvent event = m_queue.front();
    // End of input stays: every later call sees it again, as on a real terminal.
    if (!std::holds_alternative<EndOfInput>(event)) m_queue.pop_front();
    return event;
}

bool HeadlessBackend::inputPending() {
    std::lock_guard lock(m_mutex);
    return !m_queue.empty();
}

void HeadlessBackend::setClipboard(std::string_view block) {
    std::lock_guard lock(m_mutex);
    m_clipboardOffers.emplace_back(block);
}

void HeadlessBackend::release() {
    std::lock_guard lock(m_mutex);
    m_released = true;
}

void HeadlessBackend::screenCommand(ScreenCommand command) {
    std::lock_guard lock(m_mutex);
    // The flag is captured now; a later release() doesn't alter earlier records.
    m_screenCommands.push_back({command, m_released});
}

std::vector<HeadlessBackend::RecordedCommand> HeadlessBackend::screenCommands() const {
    std::lock_guard lock(m_mutex);
    return m_screenCommands;
}

void HeadlessBackend::push(InputEvent event) {
    std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(event));
    m_changed.notify_all();
}

void HeadlessBackend::pushAll(std::vector<InputEvent> events) {
    std::lock_guard lock(m_mutex);
    // One lock for the whole batch: next() can't take the first event before the last is queued.
    for (InputEvent& event : events) m_queue.push_back(std::move(event));
    m_changed.notify_all();
}

void HeadlessBackend::waitIdle() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] {
        if (m_finished) return true;
        if (!m_waiting) return false;
        // After a push, m_waiting stays true until next() wakes, so the queue must be checked too.
        return m_queue.empty() || std::holds_alternative<EndOfInput>(m_queue.front());
    });
}

void HeadlessBackend::markFinished() {
    std::lock_guard lock(m_mutex);
    m_finished = true;
    m_changed.notify_all();
}

ScreenBuffer HeadlessBackend::screen() const {
    std::lock_guard lock(m_mutex);
    return m_screen;
}

int HeadlessBackend::presentCount() const {
    std::lock_guard lock(m_mutex);
    return m_presents;
}

bool HeadlessBackend::released() const {
    std::lock_guard lock(m_mutex);
    return m_released;
}

bool HeadlessBackend::finished() const {
    std::lock_guard lock(m_mutex);
    return m_finished;
}

std::vector<std::string> HeadlessBackend::clipboardOffers() const {
    std::lock_guard lock(m_mutex);
    return m_clipboardOffers;
}

}  // namespace krx::term
