#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace krx::sound {

enum class OutputKind { PcSpeaker, Alsa, Wav, Silent };

// What a KRX_SOUND value asks for. The outputs are tried in order and the first that
// opens is taken; the last is taken even when its device is missing, and then it stays
// silent but still keeps the tunes' time.
struct OutputChoice {
    std::vector<OutputKind> order;
    std::string wavPath;  // for Wav: the file, spelt as given
    bool operator==(const OutputChoice&) const = default;
};

// The values it takes, as a start that refuses one says them.
inline constexpr std::string_view kOutputSettings = "auto, pcspkr, alsa, none or wav:PATH";

// "auto" (also for an empty value) tries the PC speaker, then the sound card; "pcspkr",
// "alsa", "none" and "wav:PATH" name one output; keywords in any case. Nothing for a
// value it does not know, or "wav:" without a path.
std::optional<OutputChoice> outputChoice(std::string_view setting);

}  // namespace krx::sound
