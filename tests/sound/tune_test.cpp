#include "services/sound/tune.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace krx::sound {
namespace {

constexpr const char* kStartCue = "MBMSL16O4<GA>CC<A>CDP16<GA>CC<A>C<EP16GA>C<L8A";
constexpr const char* kAttentionCue = "MBMSL2O1EMLL16DEFMSGL32GP32";
constexpr const char* kLeaveCue = "mfl32msgfedc";

std::vector<std::string> lines(const std::vector<Sound>& sounds) {
    std::vector<std::string> out;
    for (const Sound& sound : sounds) out.push_back(describe(sound));
    return out;
}

std::vector<std::string> play(std::string_view tune, PlayState& state) {
    return lines(interpret(tune, state));
}

std::vector<std::string> play(std::string_view tune) {
    PlayState state;
    return play(tune, state);
}

// The notes of a tune: a note's gap belongs to it, a pause is a note of its own.
TEST(Tune, ANoteShortenedByItsArticulationIsOneNoteOfTwoSounds) {
    struct Case {
        const char* tune;
        std::vector<bool> gaps;
    };
    const Case cases[] = {
        {"MSCP4D", {false, true, false, false, true}},
        {"MLCP4D", {false, false, false}},
        {"MNL8CN0", {false, true, false}},
    };
    for (const Case& c : cases) {
        PlayState state;
        std::vector<bool> gaps;
        for (const Sound& sound : interpret(c.tune, state)) gaps.push_back(sound.noteGap);
        EXPECT_EQ(gaps, c.gaps) << c.tune;
    }
}

// T120: a whole note 2000 ms; L16 125 ms, staccato 3/4 of it sounding: 93.75 and 31.25.
const std::vector<std::string> kStartCueSounds = {
    "tone 392 94",  "rest 31",  // G3
    "tone 440 94",  "rest 31",  // A3
    "tone 523 94",  "rest 31",  // C4
    "tone 523 94",  "rest 31",  // C4
    "tone 440 94",  "rest 31",  // A3
    "tone 523 94",  "rest 31",  // C4
    "tone 587 94",  "rest 31",  // D4
    "rest 125",                 // P16
    "tone 392 94",  "rest 31",  // G3
    "tone 440 94",  "rest 31",  // A3
    "tone 523 94",  "rest 31",  // C4
    "tone 523 94",  "rest 31",  // C4
    "tone 440 94",  "rest 31",  // A3
    "tone 523 94",  "rest 31",  // C4
    "tone 330 94",  "rest 31",  // E3
    "rest 125",                 // P16
    "tone 392 94",  "rest 31",  // G3
    "tone 440 94",  "rest 31",  // A3
    "tone 523 94",  "rest 31",  // C4
    "tone 440 188", "rest 63",  // A3, L8: 187.5 and 62.5
};

const std::vector<std::string> kAttentionCueSounds = {
    "tone 82 750", "rest 250",  // E1, L2 staccato
    "tone 73 125",              // D1, L16 legato
    "tone 82 125",              // E1
    "tone 87 125",              // F1
    "tone 98 94",  "rest 31",   // G1, L16 staccato
    "tone 98 47",  "rest 16",   // G1, L32 staccato: 46.875 and 15.625
    "rest 63",                  // P32: 62.5
};

std::vector<std::string> leaveCue(int g, int f, int e, int d, int c) {
    std::vector<std::string> out;
    for (int hz : {g, f, e, d, c}) {
        out.push_back("tone " + std::to_string(hz) + " 47");
        out.push_back("rest 16");
    }
    return out;
}

TEST(Cues, StartCue) {
    PlayState state;
    EXPECT_EQ(play(kStartCue, state), kStartCueSounds);
    EXPECT_EQ(state, (PlayState{3, 8, 120, Articulation::Staccato, true}));
}

TEST(Cues, AttentionCue) {
    PlayState state;
    EXPECT_EQ(play(kAttentionCue, state), kAttentionCueSounds);
    EXPECT_EQ(state, (PlayState{1, 32, 120, Articulation::Staccato, true}));
}

TEST(Cues, LeaveCueSoundsInTheOctaveTheLastTuneLeft) {
    struct Case {
        const char* before;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"", leaveCue(784, 698, 659, 587, 523)},
        {kStartCue, leaveCue(392, 349, 330, 294, 262)},
        {kAttentionCue, leaveCue(98, 87, 82, 73, 65)},
    };
    for (const Case& c : cases) {
        PlayState state;
        interpret(c.before, state);
        EXPECT_EQ(play(kLeaveCue, state), c.expected) << "after " << c.before;
        EXPECT_FALSE(state.background);
    }
}

TEST(Cues, LeaveCueTakesFiveThirtySecondNotes) {
    PlayState state;
    double ms = 0;
    for (const Sound& sound : interpret(kLeaveCue, state)) ms += sound.ms;
    EXPECT_DOUBLE_EQ(ms, 312.5);
}

TEST(Pitch, EqualTemperamentFromMiddleC) {
    PlayState state;
    const std::vector<Sound> sounds = interpret("MLO3CA", state);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_NEAR(sounds[0].hz, 261.63, 0.005);
    EXPECT_DOUBLE_EQ(sounds[1].hz, 440.0);
    EXPECT_DOUBLE_EQ(sounds[1].ms, 500.0);
}

struct TuneCase {
    const char* tune;
    std::vector<std::string> expected;
};

void PrintTo(const TuneCase& c, std::ostream* out) { *out << '"' << c.tune << '"'; }

class Tunes : public testing::TestWithParam<TuneCase> {};

TEST_P(Tunes, Sound) { EXPECT_EQ(play(GetParam().tune), GetParam().expected); }

const TuneCase kTuneCases[] = {
    // Normal articulation: 7/8 of a 500 ms quarter sounds.
    {"C", {"tone 523 438", "rest 63"}},
    {"ml c", {"tone 523 500"}},
    {"MS C", {"tone 523 375", "rest 125"}},
    {"MLMNC", {"tone 523 438", "rest 63"}},
    // Sharps and flats, across the octave's edges.
    {"MLO3C#C+D-", {"tone 277 500", "tone 277 500", "tone 277 500"}},
    {"MLO3B#", {"tone 523 500"}},
    {"MLO4C-", {"tone 494 500"}},
    {"MLO0C-", {"tone 31 500"}},
    {"mlo3e#f-", {"tone 349 500", "tone 330 500"}},
    // A length of its own does not change L; dots add half of what came before.
    {"MLA8A", {"tone 880 250", "tone 880 500"}},
    {"MLA.A..A...", {"tone 880 750", "tone 880 875", "tone 880 938"}},
    {"MLA8.", {"tone 880 375"}},
    {"MLL1AL64A", {"tone 880 2000", "tone 880 31"}},
    // N: 0 is a rest, 1 the C of octave 0, 84 the B of octave 6; the octave stays.
    {"MLN0N1N46N84", {"rest 500", "tone 33 500", "tone 440 500", "tone 3951 500"}},
    {"MLN46.C", {"tone 440 750", "tone 523 500"}},
    // P takes a length and dots, never the articulation.
    {"P8", {"rest 250"}},
    {"P4.", {"rest 750"}},
    {"MSP1", {"rest 2000"}},
    // T sets quarter notes a minute.
    {"MLT60A", {"tone 880 1000"}},
    {"MLT32A", {"tone 880 1875"}},
    {"MLT255A", {"tone 880 235"}},
    // Octaves: O, and < > that stop at 0 and 6.
    {"MLO0<<<C", {"tone 33 500"}},
    {"MLO6>>>C", {"tone 2093 500"}},
    {"MLO3>C<<C", {"tone 523 500", "tone 131 500"}},
    // Blanks go anywhere, letters in either case.
    {" m l t 6 0 o 3 a 8 . ", {"tone 440 750"}},
    {"", {}},
    {"MBMFO2L8T200", {}},
};

INSTANTIATE_TEST_SUITE_P(Commands, Tunes, testing::ValuesIn(kTuneCases));

TEST(Settings, CarryOverAndModes) {
    PlayState state;
    interpret("MLO2L8T60MB", state);
    EXPECT_EQ(state, (PlayState{2, 8, 60, Articulation::Legato, true}));
    EXPECT_EQ(play("A", state), std::vector<std::string>{"tone 220 500"});
    interpret("mf", state);
    EXPECT_FALSE(state.background);
}

TEST(Errors, RejectedBeforeAnythingAndStateUnchanged) {
    // Each comes after a valid start, which must not sound either.
    const char* const bad[] = {
        "X", "CDX", "H", "O7", "O", "O-1", "L0", "L65", "L", "T31", "T256", "T", "N85", "N", "P0", "P65", "P",
        "M", "MX", "C0", "C65", "A99999999999999999999999999", "L99999999999999999999", "#", ".", "L4.",
        "C#-", ";", "\t", "O>", "=", "X0",
    };
    for (const char* tune : bad) {
        PlayState state{2, 8, 60, Articulation::Legato, true};
        const PlayState before = state;
        EXPECT_THROW(interpret(std::string("CDO2") + tune, state), TuneError) << tune;
        EXPECT_EQ(state, before) << tune;
    }
}

TEST(Errors, NulByteInsideTheTune) {
    PlayState state;
    EXPECT_THROW(interpret(std::string_view("C\0D", 3), state), TuneError);
}

TEST(Errors, MessageAndPosition) {
    PlayState state;
    try {
        interpret("CDL99", state);
        FAIL();
    } catch (const TuneError& e) {
        EXPECT_STREQ(e.what(), "Illegal function call");
        EXPECT_EQ(e.position(), 3u);
    }
}

// Any string either gives finite, positive sounds or a TuneError.
TEST(Robustness, RandomTunes) {
    const std::string alphabet = "ABCDEFGNOLPTMSabcdefgnolptms<>#+-. 0123456789X";
    std::mt19937 random(12345);
    for (int round = 0; round < 5000; ++round) {
        std::string tune;
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) {
            tune += round % 7 == 0 ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
        }
        PlayState state;
        try {
            for (const Sound& sound : interpret(tune, state)) {
                ASSERT_TRUE(std::isfinite(sound.hz) && sound.hz >= 0) << tune;
                ASSERT_TRUE(std::isfinite(sound.ms) && sound.ms > 0 && sound.ms <= 15000) << tune;
            }
            ASSERT_GE(state.octave, 0);
            ASSERT_LE(state.octave, 6);
        } catch (const TuneError&) {
        }
    }
}

}  // namespace
}  // namespace krx::sound
