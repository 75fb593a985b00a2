/*
 * Reads a tune one command at a time and turns it into a list of tones and rests with their
 * frequencies and lengths. interpret() runs an Interpreter on a copy of the settings: letter
 * notes, N and P append sounds, while the other commands change the settings that later notes use.
 * Spaces may stand between characters, even inside a number, since each look at the next character
 * skips them first. An error is thrown as a TuneError carrying a position, and the sounds gathered
 * so far are dropped.
 */
#include "services/sound/tune.h"

#include <algorithm>
#include <optional>

#include "services/sound/pitch.h"
#include "services/sound/rounding.h"

namespace krx::sound {

namespace {

constexpr int kMaxOctave = 6;
constexpr int kMaxLength = 64;
constexpr int kMaxNote = 84;
constexpr int kMinTempo = 32;
constexpr int kMaxTempo = 255;
// Any number past every limit; digits beyond it cannot make it valid again.
constexpr int kNumberCap = 100000;

// Semitones above C of the letters A to G.
constexpr int kLetterSemitones[] = {9, 11, 0, 2, 4, 5, 7};

class Interpreter {
public:
    Interpreter(std::string_view tune, PlayState state) : m_tune(tune), m_state(state) {}

    std::vector<Sound> run() {
        while (skipBlanks()) {
            const std::size_t at = m_pos;
            const char c = upper(m_tune[m_pos++]);
            if (c >= 'A' && c <= 'G') {
                letterNote(c);
            } else if (c == 'N') {
                const int n = number(0, kMaxNote);
                if (n == 0) {
                    rest(noteLength(m_state.length));
                } else {
                    // N counts from 1 but semitones from 0: N1 is the C of octave 0 and N84 the B
                    // of octave 6.
                    note(n - 1, noteLength(m_state.length));
                }
            } else if (c == 'O') {
                m_state.octave = number(0, kMaxOctave);
            } else if (c == '<') {
                // Stepping stops quietly at octaves 0 and 6, whereas O with a number outside them
                // is an error.
                m_state.octave = std::max(m_state.octave - 1, 0);
            } else if (c == '>') {
                m_state.octave = std::min(m_state.octave + 1, kMaxOctave);
            } else if (c == 'L') {
                m_state.length = number(1, kMaxLength);
            } else if (c == 'P') {
                rest(noteLength(number(1, kMaxLength)));
            } else if (c == 'T') {
                m_state.tempo = number(kMinTempo, kMaxTempo);
            } else if (c == 'M') {
                mode();
            } else {
                throw TuneError(at);
            }
        }
        // A member is not moved from on its own; the move gives the list away, so run() serves for
        // one call.
        return std::move(m_sounds);
    }

    const PlayState& state() const { return m_state; }

private:
    static char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

    // Moves past blanks; false at the end of the tune.
    bool skipBlanks() {
        while (m_pos < m_tune.size() && m_tune[m_pos] == ' ') ++m_pos;
        return m_pos < m_tune.size();
    }

    bool nextIs(char c) {
        if (!skipBlanks() || upper(m_tune[m_pos]) != c) return false;
        ++m_pos;
        return true;
    }

    std::optional<int> optionalNumber() {
        if (!skipBlanks() || m_tune[m_pos] < '0' || m_tune[m_pos] > '9') return std::nullopt;
        int value = 0;
        while (skipBlanks() && m_tune[m_pos] >= '0' && m_tune[m_pos] <= '9') {
            // Capping at each digit keeps the next multiplication by ten within int, however many
            // digits follow.
            value = std::min(value * 10 + (m_tune[m_pos] - '0'), kNumberCap);
            ++m_pos;
        }
        return value;
    }

    int number(int low, int high) {
        const std::size_t at = m_pos;
        const std::optional<int> value = optionalNumber();
        if (!value || *value < low || *value > high) throw TuneError(at);
        return *value;
    }

    // Milliseconds of a note of the given length with any dots that follow; each dot adds
    // half of what the one before it added.
    double noteLength(int length) {
        // A length of 1 is four beats, 240000 ms divided by the tempo: tempo 120 and length 4 give
        // 500 ms, with one dot 750, with two 875.
        double addition = 240000.0 / m_state.tempo / length;
        double ms = addition;
        while (nextIs('.')) {
            addition /= 2;
            ms += addition;
        }
        return ms;
    }

    void letterNote(char letter) {
        // An A in octave 4 is 4 * 12 + 9 = 57, which pitch() makes 880 Hz. An accidental may leave
        // the octave: C- in octave 0 is -1, which pitch() also takes.
        int semitone = m_state.octave * 12 + kLetterSemitones[letter - 'A'];
        if (nextIs('#') || nextIs('+')) {
            ++semitone;
        } else if (nextIs('-')) {
            --semitone;
        }
        const std::size_t at = m_pos;
        const std::optional<int> length = optionalNumber();
        // A missing length falls back on the L setting, but a written 0 is an error.
        if (length && (*length < 1 || *length > kMaxLength)) throw TuneError(at);
        note(semitone, noteLength(length.value_or(m_state.length)));
    }

    void note(int semitone, double ms) {
        double sounding = ms;
        if (m_state.articulation == Articulation::Normal) sounding = ms * 7 / 8;
        if (m_state.articulation == Articulation::Staccato) sounding = ms * 3 / 4;
        m_sounds.push_back({pitch(semitone), sounding});
        // A normal note of 500 ms sounds for 437.5 ms and its gap takes the other 62.5; legato
        // adds no gap. Tone and gap together fill the note's length, so articulation does not
        // shift the next note.
        if (sounding < ms) m_sounds.push_back({0, ms - sounding, true});
    }

    void rest(double ms) { m_sounds.push_back({0, ms}); }

    void mode() {
        const std::size_t at = m_pos;
        if (nextIs('N')) {
            m_state.articulation = Articulation::Normal;
        } else if (nextIs('L')) {
            m_state.articulation = Articulation::Legato;
        } else if (nextIs('S')) {
            m_state.articulation = Articulation::Staccato;
        } else if (nextIs('F')) {
            m_state.background = false;
        } else if (nextIs('B')) {
            m_state.background = true;
        } else {
            throw TuneError(at);
        }
    }

    std::string_view m_tune;
    std::size_t m_pos = 0;
    PlayState m_state;
    std::vector<Sound> m_sounds;
};

}  // namespace

TuneError::TuneError(std::size_t position)
    : std::runtime_error("Illegal function call"), m_position(position) {}

std::vector<Sound> interpret(std::string_view tune, PlayState& state) {
    Interpreter interpreter(tune, state);
    std::vector<Sound> sounds = interpreter.run();
    state = interpreter.state();
    return sounds;
}

std::string describe(const Sound& sound) {
    const std::string ms = std::to_string(roundHalfAway(sound.ms));
    if (sound.hz > 0) return "tone " + std::to_string(roundHalfAway(sound.hz)) + " " + ms;
    return "rest " + ms;
}

}  // namespace krx::sound
