#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "services/sound/tune.h"

namespace krx::sound {

// The player's clock and stop signal, as an output sees them on the player's thread.
class Pacer {
public:
    virtual ~Pacer() = default;
    // Lets ms milliseconds pass on the player's clock, measured from the end of the previous
    // wait while the sounds follow each other closely. Returns false, early, when stopping.
    virtual bool wait(double ms) = 0;
    // Lets ms milliseconds pass from now, for an output that keeps time by another clock.
    // Returns false, early, when stopping.
    virtual bool pause(double ms) = 0;
    // True once the sound now playing is to end at once.
    virtual bool stopping() const = 0;
};

// Where the sounds of the tunes go.
class Output {
public:
    virtual ~Output() = default;
    // A tune has been handed to the player. Caller's thread, before any of it sounds;
    // nothing of it may stay referenced.
    virtual void handOver(std::span<const Sound> /*tune*/) {}
    // Sounds one tone or rest on the player's thread and returns once it has sounded, or
    // early, leaving nothing sounding, as soon as the pacer is stopping.
    virtual void play(const Sound& sound, Pacer& pacer) = 0;
    // The queue has run dry (player's thread): whatever is still buffered is let out
    // before a waiting foreground caller goes on.
    virtual void settle(Pacer& /*pacer*/) {}
};

// The output a KRX_SOUND value chooses (outputChoice). Never fails: a device that is
// missing or busy, or a value it does not know (which the start refuses before), gives
// an output that is silent but still keeps time.
std::unique_ptr<Output> openOutput(std::string_view setting);

// Silences a sounding PC speaker and makes every player end its sounds at once, for
// good. Async-signal-safe, for signal handlers and the way out of the program.
void emergencySilence() noexcept;

// True once emergencySilence() has run.
bool silencedForGood() noexcept;

}  // namespace krx::sound
