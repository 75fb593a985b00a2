#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "services/sound/output.h"
#include "services/sound/tune.h"

namespace krx::sound {

// Plays tunes one after another on its own thread, keeping the settings of the music
// macro language from one tune to the next. play() and stop() belong to one caller
// thread; the trace is written there.
class Player {
public:
    // Receives each trace line, without a line end. May be empty.
    using TraceLine = std::function<void(std::string_view)>;

    Player(std::unique_ptr<Output> output, TraceLine trace);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Traces "play TUNE", interprets the tune (a TuneError leaves it unheard and the
    // settings unchanged), traces each of its sounds and queues them. In the background
    // it returns at once; in the foreground once the tune has sounded, after whatever was
    // queued before it.
    void play(std::string_view tune);
    // Silences at once and drops the queue; returns when nothing sounds any more.
    void stop();

    const PlayState& state() const { return m_state; }

private:
    class Clock;

    void run();
    void trace(std::string_view line) const;

    std::unique_ptr<Output> m_output;
    TraceLine m_trace;
    PlayState m_state;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Sound> m_queue;
    // Sounds ever queued, and those of them sounded or dropped.
    std::uint64_t m_queued = 0;
    std::uint64_t m_finished = 0;
    bool m_busy = false;
    bool m_interrupt = false;
    bool m_quit = false;
    std::thread m_thread;
};

}  // namespace krx::sound
