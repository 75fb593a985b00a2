#include "services/sound/player.h"

#include <pthread.h>

#include <chrono>
#include <csignal>
#include <string>
#include <system_error>

namespace krx::sound {

// The player thread's pacer: waits on the player's condition variable, so stop() cuts
// a wait short.
class Player::Clock final : public Pacer {
public:
    explicit Clock(Player& player) : m_player(player) {}

    bool wait(double ms) override {
        const auto now = Time::clock::now();
        // Lateness of a few ms is made up by the next sounds; after a break the timeline
        // starts afresh.
        if (now - m_deadline > std::chrono::milliseconds(50)) m_deadline = now;
        m_deadline += span(ms);
        return waitUntil(m_deadline);
    }

    bool pause(double ms) override { return waitUntil(Time::clock::now() + span(ms)); }

    bool stopping() const override {
        std::lock_guard lock(m_player.m_mutex);
        return stoppingLocked();
    }

private:
    using Time = std::chrono::steady_clock::time_point;

    static Time::duration span(double ms) {
        return std::chrono::duration_cast<Time::duration>(std::chrono::duration<double, std::milli>(ms));
    }

    bool waitUntil(Time until) {
        std::unique_lock lock(m_player.m_mutex);
        return !m_player.m_changed.wait_until(lock, until, [this] { return stoppingLocked(); });
    }

    bool stoppingLocked() const { return m_player.m_interrupt || silencedForGood(); }

    Player& m_player;
    Time m_deadline;
};

Player::Player(std::unique_ptr<Output> output, TraceLine trace)
    : m_output(std::move(output)), m_trace(std::move(trace)) {}

Player::~Player() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        m_interrupt = true;
        m_finished += m_queue.size();
        m_queue.clear();
        m_queuedNotes = 0;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void Player::trace(std::string_view line) const {
    if (m_trace) m_trace(line);
}

void Player::play(std::string_view tune) {
    trace("play " + std::string(tune));
    PlayState state = m_state;
    const std::vector<Sound> sounds = interpret(tune, state);
    m_state = state;
    for (const Sound& sound : sounds) trace(describe(sound));
    m_output->handOver(sounds);
    // The thread starts with the first tune: with sound off there never is one. Where
    // the host cannot start one (no memory or threads left) the player has no device,
    // which is never an error: the tune is traced, not heard, and takes no time.
    if (!m_thread.joinable() && !startThread()) return;

    std::unique_lock lock(m_mutex);
    for (const Sound& sound : sounds) {
        if (!sound.noteGap) {
            waitUntil(lock, [this] { return m_queuedNotes < kQueueNotes; });
            ++m_queuedNotes;
        }
        m_queue.push_back(sound);
        ++m_queued;
        m_changed.notify_all();
    }
    const std::uint64_t last = m_queued;
    if (!m_state.background) waitUntil(lock, [&] { return m_finished >= last; });
}

void Player::waitUntil(std::unique_lock<std::mutex>& lock, const std::function<bool()>& done) {
    if (done()) return;
    lock.unlock();
    if (m_waitHooks.before) m_waitHooks.before();
    lock.lock();
    m_changed.wait(lock, done);
    lock.unlock();
    if (m_waitHooks.after) m_waitHooks.after();
    lock.lock();
}

bool Player::startThread() {
    // Every signal that can wait is blocked in the new thread from its first moment, so
    // the process's signals reach the caller, whose state the program knows. A fault of
    // the thread's own still reaches its handler.
    sigset_t outside;
    sigfillset(&outside);
    for (int fault : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS}) sigdelset(&outside, fault);
    sigset_t previous;
    ::pthread_sigmask(SIG_BLOCK, &outside, &previous);
    bool started = true;
    try {
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        started = false;
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return started;
}

void Player::stop() {
    std::unique_lock lock(m_mutex);
    m_finished += m_queue.size();
    m_queue.clear();
    m_queuedNotes = 0;
    if (!m_busy) return;
    m_interrupt = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return !m_busy; });
}

void Player::run() {
    Clock clock(*this);
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_quit || !m_queue.empty(); });
        if (m_quit) return;
        const Sound sound = m_queue.front();
        m_queue.pop_front();
        if (!sound.noteGap) {
            --m_queuedNotes;
            // Room for a caller waiting to queue.
            m_changed.notify_all();
        }
        m_busy = true;
        lock.unlock();
        m_output->play(sound, clock);
        lock.lock();
        if (m_queue.empty() && !m_interrupt) {
            lock.unlock();
            m_output->settle(clock);
            lock.lock();
        }
        ++m_finished;
        m_busy = false;
        m_interrupt = false;
        m_changed.notify_all();
    }
}

}  // namespace krx::sound
