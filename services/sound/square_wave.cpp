/*
 * Turns each sound into samples in two steps: begin() fixes its sample count and ramp, then
 * repeated fill() calls write it in blocks of the caller's size.
 */
#include "services/sound/square_wave.h"

#include <algorithm>
#include <cmath>

#include "services/sound/rounding.h"

namespace krx::sound {

namespace {

constexpr double kRampMs = 3;
// A quarter of full scale: a square wave is loud.
constexpr double kAmplitude = 8192;

}  // namespace

std::size_t SquareWave::begin(const Sound& sound) {
    const auto at = [this](double ms) { return roundHalfAway(ms * m_rate / 1000); };
    const long long first = at(m_elapsedMs);
    m_elapsedMs += sound.ms;
    // Both ends are rounded from the running total: at 1000 samples a second, two sounds of 1.5 ms
    // take 2 samples and 1.
    m_count = static_cast<std::size_t>(std::max(at(m_elapsedMs) - first, 0LL));
    m_index = 0;
    m_hz = sound.hz;
    // A tone shorter than 6 ms ramps over half its samples, so the rise and fall do not overlap.
    m_ramp = std::max(1.0, std::min(kRampMs * m_rate / 1000, m_count / 2.0));
    return m_count;
}

std::size_t SquareWave::fill(std::span<std::int16_t> out) {
    const std::size_t n = std::min(out.size(), remaining());
    for (std::size_t i = 0; i < n; ++i) out[i] = sample(m_index + i);
    m_index += n;
    return n;
}

std::int16_t SquareWave::sample(std::size_t index) const {
    if (m_hz <= 0) return 0;
    const double cycles = static_cast<double>(index) * m_hz / m_rate;
    const double level = (cycles - std::floor(cycles)) < 0.5 ? 1.0 : -1.0;
    const double fromEdge = static_cast<double>(std::min(index, m_count - 1 - index));
    const double envelope = std::min(1.0, fromEdge / m_ramp);
    return static_cast<std::int16_t>(roundHalfAway(level * envelope * kAmplitude));
}

}  // namespace krx::sound
