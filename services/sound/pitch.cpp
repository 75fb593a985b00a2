#include "services/sound/pitch.h"

namespace krx::sound {

namespace {

// Semitone of the A of octave 3, counted from the C of octave 0.
constexpr int kConcertA = 3 * 12 + 9;
constexpr double kConcertAHz = 440;

// 2^(k/12) for the k semitones above an A; an octave is a power of two on top, which
// spares the maths library's exp2.
constexpr double kSemitoneRatios[12] = {
    1.0,
    1.05946309435929526456,
    1.12246204830937298143,
    1.18920711500272106672,
    1.25992104989487316477,
    1.33483985417003436483,
    1.41421356237309504880,
    1.49830707687668149880,
    1.58740105196819947475,
    1.68179283050742908606,
    1.78179743628067860948,
    1.88774862536338699328,
};

}  // namespace

double pitch(int semitone) {
    const int fromA = semitone - kConcertA;
    const int octave = (fromA >= 0 ? fromA : fromA - 11) / 12;  // rounded down
    const double hz = kConcertAHz * kSemitoneRatios[fromA - 12 * octave];
    return octave >= 0 ? hz * static_cast<double>(1LL << octave) : hz / static_cast<double>(1LL << -octave);
}

}  // namespace krx::sound
