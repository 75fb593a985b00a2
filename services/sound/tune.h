#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace krx::sound {

// One sound of a tune: a tone (hz > 0) or a rest (hz == 0), for ms milliseconds. A
// note played shorter than its length is its tone and then a rest, the note's gap,
// which belongs to the note: one note, two sounds.
struct Sound {
    double hz = 0;
    double ms = 0;
    bool noteGap = false;
};

enum class Articulation { Normal, Legato, Staccato };

// The settings a tune leaves behind for the next one.
struct PlayState {
    int octave = 4;
    int length = 4;
    int tempo = 120;
    Articulation articulation = Articulation::Normal;
    bool background = false;

    friend bool operator==(const PlayState&, const PlayState&) = default;
};

// A tune with an unknown command or a number out of range ("Illegal function call").
class TuneError : public std::runtime_error {
public:
    explicit TuneError(std::size_t position);
    // Index into the tune of the character that could not be taken.
    std::size_t position() const { return m_position; }

private:
    std::size_t m_position;
};

// Turns a whole tune into its sounds, starting from state and leaving the tune's settings
// in it. On a TuneError nothing is returned and state is unchanged. A tune plays in the
// foreground or background mode in force at its end.
std::vector<Sound> interpret(std::string_view tune, PlayState& state);

// The trace line of a sound: "tone HZ MS" or "rest MS", numbers rounded to whole numbers.
std::string describe(const Sound& sound);

}  // namespace krx::sound
