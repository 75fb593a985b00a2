/*
 * Checks how a sound setting's text becomes an ordered list of outputs to try, or nothing when it
 * is refused. One table pairs settings with the expected choices and a loop compares them.
 * describe() serves just the failure message.
 */
#include "services/sound/output_choice.h"

#include <gtest/gtest.h>

#include <string>

namespace krx::sound {
namespace {

// Each name ends in a blank, so PcSpeaker followed by Alsa reads "pcspkr alsa ".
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
    const OutputChoice automatic{{PcSpeaker, Alsa}, {}};
    const OutputChoice silent{{Silent}, {}};
    // Empty means refused, unlike silent, which is a valid choice of one output.
    const std::optional<OutputChoice> refused;
    struct Case {
        std::string setting;
        std::optional<OutputChoice> expected;
    };
    // Keywords match in either case but are not trimmed, while a path keeps its case and blanks.
    // Only the first colon divides: wav:a:b gives the path a:b, and wav: with nothing after it is
    // refused.
    const Case cases[] = {
        {"", automatic},
        {"auto", automatic},
        {"AUTO", automatic},
        {"Auto", automatic},
        {"pcspkr", OutputChoice{{PcSpeaker}, {}}},
        {"PcSpkr", OutputChoice{{PcSpeaker}, {}}},
        {"alsa", OutputChoice{{Alsa}, {}}},
        {"ALSA", OutputChoice{{Alsa}, {}}},
        {"none", silent},
        {"NONE", silent},
        {"nonsense", refused},
        {"beep", refused},
        {" auto", refused},
        {"auto ", refused},
        {"wav", refused},
        {"wav:", refused},
        {"wav:tunes.wav", OutputChoice{{Wav}, "tunes.wav"}},
        {"WAV:Out/Tunes.WAV", OutputChoice{{Wav}, "Out/Tunes.WAV"}},
        {"wav:a:b", OutputChoice{{Wav}, "a:b"}},
        {"wav: x", OutputChoice{{Wav}, " x"}},
    };
    for (const Case& c : cases) {
        const std::optional<OutputChoice> choice = outputChoice(c.setting);
        EXPECT_EQ(choice, c.expected) << "'" << c.setting << "' gave " << (choice ? describe(*choice) : "nothing");
    }
}

}  // namespace
}  // namespace krx::sound
