#pragma once

#include <cstdint>
#include <string>

#include "services/sound/output.h"
#include "services/sound/square_wave.h"

namespace krx::sound {

// Records every tune, as it is handed over, into one WAV file (mono, 16-bit PCM). The
// file is complete after each tune, so it survives an abrupt end of the program. The
// tunes still take their time; nothing is heard.
class WavOutput final : public Output {
public:
    static constexpr int kSampleRate = 22050;

    // Creates or empties the file; a file that cannot be written, or is not a regular
    // file, is left alone, silently.
    explicit WavOutput(std::string path);

    void handOver(std::span<const Sound> tune) override;
    void play(const Sound& sound, Pacer& pacer) override;

private:
    std::string m_path;
    bool m_writable = false;
    std::uint32_t m_dataBytes = 0;
    SquareWave m_wave{kSampleRate};
};

}  // namespace krx::sound
