#include "services/sound/output.h"

#include "services/sound/alsa_output.h"
#include "services/sound/output_choice.h"
#include "services/sound/pc_speaker_output.h"
#include "services/sound/wav_output.h"

namespace krx::sound {

namespace {

// Nothing is heard; the tunes still take their time.
class SilentOutput final : public Output {
public:
    void play(const Sound& sound, Pacer& pacer) override { pacer.wait(sound.ms); }
};

// The output of that kind, or nothing when its device cannot be opened and another may
// be tried. The sound card is opened only when it is first used, so it is always taken.
std::unique_ptr<Output> open(OutputKind kind, const OutputChoice& choice, bool last) {
    switch (kind) {
    case OutputKind::PcSpeaker: {
        auto speaker = std::make_unique<PcSpeakerOutput>();
        if (speaker->isOpen() || last) return speaker;
        return nullptr;
    }
    case OutputKind::Alsa: return std::make_unique<AlsaOutput>();
    case OutputKind::Wav: return std::make_unique<WavOutput>(choice.wavPath);
    case OutputKind::Silent: return std::make_unique<SilentOutput>();
    }
    return std::make_unique<SilentOutput>();
}

}  // namespace

std::unique_ptr<Output> openOutput(std::string_view setting) {
    const std::optional<OutputChoice> given = outputChoice(setting);
    if (!given) return std::make_unique<SilentOutput>();
    const OutputChoice& choice = *given;
    for (std::size_t i = 0; i < choice.order.size(); ++i) {
        if (auto output = open(choice.order[i], choice, i + 1 == choice.order.size())) return output;
    }
    return std::make_unique<SilentOutput>();
}

}  // namespace krx::sound
