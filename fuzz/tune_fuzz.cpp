// Any string as a tune: either sounds within the player's limits, or a TuneError that
// leaves the player's state as it was.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/sound/tune.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view tune(reinterpret_cast<const char*>(data), size);
    krx::sound::PlayState state;
    state.octave = 2;
    const krx::sound::PlayState before = state;
    try {
        for (const krx::sound::Sound& s : krx::sound::interpret(tune, state)) {
            if (!std::isfinite(s.hz) || !std::isfinite(s.ms) || s.hz < 0 || s.ms < 0) __builtin_trap();
            if (s.hz > 20000) __builtin_trap();
        }
        if (state.octave < 0 || state.octave > 6 || state.length < 1 || state.length > 64) __builtin_trap();
        if (state.tempo < 32 || state.tempo > 255) __builtin_trap();
    } catch (const krx::sound::TuneError&) {
        if (state.octave != before.octave || state.length != before.length ||
            state.tempo != before.tempo || state.articulation != before.articulation ||
            state.background != before.background) {
            __builtin_trap();
        }
    }
    return 0;
}
