#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

#include "services/sound/output.h"
#include "services/sound/tune.h"

namespace krx::sound {

// Told just before play() blocks (for room in the queue, or for a foreground tune to
// end) and just after it goes on, so that the caller can let signals through meanwhile.
// Either may be empty.
struct WaitHooks {
    std::function<void()> before;
    std::function<void()> after;
};

// Plays tunes one after another on its own thread, keeping the settings of the music
// macro language from one tune to the next. play(), stop() and setWaitHooks() belong to
// one caller thread; the trace is written there. The player's thread takes no signal
// from outside: they all go to the caller's threads.
class Player {
public:
    // Receives each trace line, without a line end. May be empty.
    using TraceLine = std::function<void(std::string_view)>;

    // Notes waiting to sound, as many as the platform's music buffer held.
    static constexpr std::size_t kQueueNotes = 32;

    Player(std::unique_ptr<Output> output, TraceLine trace);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Traces "play TUNE", interprets the tune (a TuneError leaves it unheard and the
    // settings unchanged), traces each of its sounds and queues them, waiting for room
    // while kQueueNotes notes wait. In the background it returns once the last note is
    // queued; in the foreground once the tune has sounded, after whatever was queued
    // before it.
    void play(std::string_view tune);
    // Silences at once and drops the queue; returns when nothing sounds any more.
    void stop();

    const PlayState& state() const { return m_state; }
    void setWaitHooks(WaitHooks hooks) { m_waitHooks = std::move(hooks); }

private:
    class Clock;

    // False when the host cannot start the thread.
    bool startThread();
    void run();
    void trace(std::string_view line) const;
    // Blocks until done() holds, between the wait hooks when it has to block at all.
    void waitUntil(std::unique_lock<std::mutex>& lock, const std::function<bool()>& done);

    std::unique_ptr<Output> m_output;
    TraceLine m_trace;
    PlayState m_state;
    WaitHooks m_waitHooks;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Sound> m_queue;
    // Notes in the queue; a note's gap does not count on its own.
    std::size_t m_queuedNotes = 0;
    // Sounds ever queued, and those of them sounded or dropped.
    std::uint64_t m_queued = 0;
    std::uint64_t m_finished = 0;
    bool m_busy = false;
    bool m_interrupt = false;
    bool m_quit = false;
    std::thread m_thread;
};

}  // namespace krx::sound
