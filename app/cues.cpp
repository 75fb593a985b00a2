/*
 * Plays three fixed tunes through a shared player, each by way of play(), which looks at the sound
 * flag before it touches the player.
 */
#include "app/cues.h"

#include "services/dos/runtime_error.h"
#include "services/settings/settings.h"
#include "services/sound/player.h"

namespace krx::app {

namespace {

// The leading MB lets a tune sound in the background; MF in the last one makes the caller wait.
constexpr std::string_view kStartTune = "MBMSL16O4<GA>CC<A>CDP16<GA>CC<A>C<EP16GA>C<L8A";
constexpr std::string_view kAttentionTune = "MBMSL2O1EMLL16DEFMSGL32GP32";
constexpr std::string_view kLeaveTune = "mfl32msgfedc";

}  // namespace

Cues::Cues(sound::Player& player, const settings::Flags& flags)
    : m_player(player), m_flags(flags) {}

void Cues::start() { play(kStartTune); }
void Cues::attention() { play(kAttentionTune); }
void Cues::leave() { play(kLeaveTune); }

void Cues::play(std::string_view tune) {
    // The flags are held by reference, so a changed answer counts from the next tune on.
    if (m_flags.SoundFlag == 0) return;
    try {
        m_player.play(tune);
    } catch (const sound::TuneError&) {
        // The platform's player reports a tune it cannot play as an illegal call.
        dos::raise(dos::ErrorNumber::IllegalFunctionCall);
    }
}

}  // namespace krx::app
