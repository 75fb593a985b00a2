#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "services/sound/tune.h"

namespace krx::sound {

// Renders sounds one after another as 16-bit samples of a square wave, with a short ramp
// at each edge of a tone so that it does not click. A running clock places each sound's
// first sample, so rounding never adds up over a tune.
class SquareWave {
public:
    explicit SquareWave(int sampleRate) : m_rate(sampleRate) {}

    // Starts the next sound; returns the number of samples it takes.
    std::size_t begin(const Sound& sound);
    // Writes the next samples of the current sound; returns how many, 0 once it is over.
    std::size_t fill(std::span<std::int16_t> out);
    // Samples of the current sound not yet written.
    std::size_t remaining() const { return m_count - m_index; }

private:
    std::int16_t sample(std::size_t index) const;

    int m_rate;
    double m_elapsedMs = 0;
    std::size_t m_count = 0;
    std::size_t m_index = 0;
    double m_hz = 0;
    double m_ramp = 1;
};

}  // namespace krx::sound
