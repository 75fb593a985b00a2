/*
 * Lets a test decide when each sound of a player finishes, and see what the player did. FakeOutput
 * forwards to a Gate, where a sound waits for a permit from allow, an open gate, or a stop seen
 * through its Pacer. One mutex guards the counts, permits and lists, and one condition variable
 * announces progress to waitFor.
 */
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "services/sound/output.h"

namespace krx::sound {

// What a fake output saw. Each sound waits for a permit, unless the gate is open, or
// until the player stops it.
class Gate {
public:
    explicit Gate(bool open) : m_open(open) {}

    void allow(int sounds) {
        std::lock_guard lock(m_mutex);
        m_permits += sounds;
        m_changed.notify_all();
    }

    struct Counts {
        std::size_t played = 0;
        int entered = 0;
        int interrupted = 0;
    };

    // Waits, for a generous while, until the counts satisfy the condition.
    bool waitFor(const std::function<bool(const Counts&)>& condition) {
        std::unique_lock lock(m_mutex);
        // The condition runs with the mutex held, so it must use the counts it is given; calling
        // the gate's own methods from it would lock the mutex twice.
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return condition(countsLocked()); });
    }

    Counts counts() const {
        std::lock_guard lock(m_mutex);
        return countsLocked();
    }
    std::vector<std::string> played() const {
        std::lock_guard lock(m_mutex);
        return m_played;
    }
    std::vector<std::size_t> handedOver() const {
        std::lock_guard lock(m_mutex);
        return m_handedOver;
    }

    void handOver(std::size_t sounds) {
        std::lock_guard lock(m_mutex);
        m_handedOver.push_back(sounds);
    }

    void pass(const Sound& sound, Pacer& pacer) {
        std::unique_lock lock(m_mutex);
        ++m_entered;
        m_changed.notify_all();
        // A stop does not signal m_changed, so the wait wakes every millisecond to ask the pacer
        // again.
        while (!m_open && m_permits == 0) {
            if (pacer.stopping()) {
                // An interrupted sound counts as entered but is not added to m_played.
                ++m_interrupted;
                m_changed.notify_all();
                return;
            }
            m_changed.wait_for(lock, std::chrono::milliseconds(1));
        }
        // An open gate spends no permits; a closed one uses one for each sound it lets through.
        if (!m_open) --m_permits;
        m_played.push_back(describe(sound));
        m_changed.notify_all();
    }

private:
    // The caller must hold m_mutex, so that the three numbers belong to the same moment.
    Counts countsLocked() const { return {m_played.size(), m_entered, m_interrupted}; }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open;
    int m_permits = 0;
    int m_entered = 0;
    int m_interrupted = 0;
    std::vector<std::string> m_played;
    std::vector<std::size_t> m_handedOver;
};

class FakeOutput final : public Output {
public:
    explicit FakeOutput(Gate& gate) : m_gate(gate) {}
    void handOver(std::span<const Sound> tune) override { m_gate.handOver(tune.size()); }
    void play(const Sound& sound, Pacer& pacer) override { m_gate.pass(sound, pacer); }

private:
    // Not owned: the gate must outlive the player that owns this output, so tests declare the gate
    // first.
    Gate& m_gate;
};

}  // namespace krx::sound
