#pragma once

#include <memory>

#include "services/sound/output.h"
#include "services/sound/square_wave.h"

namespace krx::sound {

// A square wave through the sound card's "default" device. Everything, opening included,
// happens on the player's thread. When the device does not open or fails, the tunes keep
// their time in silence.
class AlsaOutput final : public Output {
public:
    static constexpr int kSampleRate = 44100;

    AlsaOutput();
    ~AlsaOutput() override;
    AlsaOutput(const AlsaOutput&) = delete;
    AlsaOutput& operator=(const AlsaOutput&) = delete;

    void play(const Sound& sound, Pacer& pacer) override;
    void settle(Pacer& pacer) override;

private:
    struct Device;

    bool ready();
    void fail();

    std::unique_ptr<Device> m_device;
    bool m_failed = false;
    SquareWave m_wave{kSampleRate};
};

}  // namespace krx::sound
