#pragma once

#include "services/sound/output.h"

namespace krx::sound {

// The Linux PC speaker input device: each tone is a tone event, switched off at its end.
// Without the device the tunes keep their time in silence.
class PcSpeakerOutput final : public Output {
public:
    // Opens the first PC speaker device found; check isOpen().
    PcSpeakerOutput();
    ~PcSpeakerOutput() override;
    PcSpeakerOutput(const PcSpeakerOutput&) = delete;
    PcSpeakerOutput& operator=(const PcSpeakerOutput&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    void play(const Sound& sound, Pacer& pacer) override;

private:
    int m_fd = -1;
};

}  // namespace krx::sound
