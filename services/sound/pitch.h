#pragma once

namespace krx::sound {

// The equal-tempered frequency in Hz of a semitone counted from the C of octave 0, with
// the A of octave 3 at 440 Hz; for the tune player's notes (octaves -4 to +4 of that A).
double pitch(int semitone);

}  // namespace krx::sound
