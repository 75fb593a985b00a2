#pragma once

#include <string_view>

namespace krx::settings { struct Flags; }
namespace krx::sound { class Player; }

namespace krx::app {

// The three tunes of the editor window. Each sounds only while SoundFlag is not 0, and
// reads the flag at the moment it is played.
class Cues {
public:
    Cues(sound::Player& player, const settings::Flags& flags);

    void start();      // background
    void attention();  // background
    void leave();      // foreground: returns once it has sounded

private:
    void play(std::string_view tune);

    sound::Player& m_player;
    const settings::Flags& m_flags;
};

}  // namespace krx::app
