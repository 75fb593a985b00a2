/*
 * Turns a setting into the list of outputs to try, matching keywords on a lowercased copy but
 * cutting the path from the original text.
 */
#include "services/sound/output_choice.h"

namespace krx::sound {

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

std::optional<OutputChoice> outputChoice(std::string_view setting) {
    const std::string name = lowered(setting);
    if (name.empty() || name == "auto") return OutputChoice{{OutputKind::PcSpeaker, OutputKind::Alsa}, {}};
    if (name == "pcspkr") return OutputChoice{{OutputKind::PcSpeaker}, {}};
    if (name == "alsa") return OutputChoice{{OutputKind::Alsa}, {}};
    constexpr std::string_view kWav = "wav:";
    // Lowering changes bytes one for one, so offset 4 fits both strings: "WAV:/tmp/A.wav" matches
    // and yields "/tmp/A.wav", its case kept.
    if (name.starts_with(kWav) && setting.size() > kWav.size()) {
        return OutputChoice{{OutputKind::Wav}, std::string(setting.substr(kWav.size()))};
    }
    if (name == "none") return OutputChoice{{OutputKind::Silent}, {}};
    return std::nullopt;
}

}  // namespace krx::sound
