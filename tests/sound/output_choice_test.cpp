/*
 * Checks how a setting string becomes a list of outputs to try, with a path for the wav kind. Each
 * row is passed to outputChoice and compared whole, order included; describe turns a wrong result
 * into readable text.
 */
#include "services/sound/output_choice.h"

#include <gtest/gtest.h>

#include <string>

namespace krx::sound {
namespace {

std::string describe(const OutputChoice& choice) {
    std::string text;
    for (OutputKind kind : choice.order) {
        switch (kind) {
        case OutputKind::PcSpeaker: text += "pcspkr "; break;
        case OutputKind::Alsa: text += "alsa "; break;
        case OutputKind::Wav: text += "wav(" + choice.wavPath + ") "; break;
        case OutputKind::Silent: text += "silent "; break;
        }
    }
    return text;
}

TEST(OutputChoice, EachSettingNamesItsOutputsInTheOrderTried) {
    using enum OutputKind;
    // The order matters: the speaker comes before Alsa, and the reverse would compare unequal.
    const OutputChoice automatic{{PcSpeaker, Alsa}, {}};
    const OutputChoice silent{{Silent}, {}};
    struct Case {
        std::string setting;
        OutputChoice expected;
    };
    // Case is ignored in the keyword but kept in the path. Blanks are not trimmed, so " auto" is
    // unknown and falls to silence, as does "wav:" without a path. Just the first colon separates,
    // so "wav:a:b" has the path "a:b".
    const Case cases[] = {
        {"", automatic},
        {"auto", automatic},
        {"AUTO", automatic},
        {"Auto", automatic},
        {"pcspkr", {{PcSpeaker}, {}}},
        {"PcSpkr", {{PcSpeaker}, {}}},
        {"alsa", {{Alsa}, {}}},
        {"ALSA", {{Alsa}, {}}},
        {"none", silent},
        {"NONE", silent},
        {"nonsense", silent},
        {" auto", silent},
        {"auto ", silent},
        {"wav", silent},
        {"wav:", silent},
        {"wav:tunes.wav", {{Wav}, "tunes.wav"}},
        {"WAV:Out/Tunes.WAV", {{Wav}, "Out/Tunes.WAV"}},
        {"wav:a:b", {{Wav}, "a:b"}},
        {"wav: x", {{Wav}, " x"}},
    };
    for (const Case& c : cases) {
        const OutputChoice choice = outputChoice(c.setting);
        EXPECT_EQ(choice, c.expected) << "'" << c.setting << "' gave " << describe(choice);
    }
}

}  // namespace
}  // namespace krx::sound
