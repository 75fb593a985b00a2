#include "services/sound/output.h"

#include <string>

#include "services/sound/alsa_output.h"
#include "services/sound/pc_speaker_output.h"
#include "services/sound/wav_output.h"

namespace krx::sound {

namespace {

// Nothing is heard; the tunes still take their time.
class SilentOutput final : public Output {
public:
    void play(const Sound& sound, Pacer& pacer) override { pacer.wait(sound.ms); }
};

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

std::unique_ptr<Output> openOutput(std::string_view setting) {
    const std::string name = lowered(setting);
    if (name.empty() || name == "auto") {
        auto speaker = std::make_unique<PcSpeakerOutput>();
        if (speaker->isOpen()) return speaker;
        return std::make_unique<AlsaOutput>();
    }
    if (name == "pcspkr") return std::make_unique<PcSpeakerOutput>();
    if (name == "alsa") return std::make_unique<AlsaOutput>();
    constexpr std::string_view kWav = "wav:";
    if (name.starts_with(kWav) && setting.size() > kWav.size()) {
        return std::make_unique<WavOutput>(std::string(setting.substr(kWav.size())));
    }
    return std::make_unique<SilentOutput>();
}

}  // namespace krx::sound
