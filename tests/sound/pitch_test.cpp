#include "services/sound/pitch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace krx::sound {
namespace {

// exp2 of the rounded twelfth is within a few rounding steps of the table's frequencies,
// and every note the player makes shows the same whole Hz in the trace with either.
TEST(Pitch, AgreesWithExp2OnEveryNote) {
    for (int semitone = -1; semitone <= 96; ++semitone) {
        const double viaExp2 = 440.0 * std::exp2((semitone - 45) / 12.0);
        EXPECT_NEAR(pitch(semitone), viaExp2, viaExp2 * 0x1p-50) << semitone;
        EXPECT_EQ(std::lround(pitch(semitone)), std::lround(viaExp2)) << semitone;
    }
}

TEST(Pitch, OctavesAreExactPowersOfTwo) {
    const std::vector<std::pair<int, double>> cases = {
        {45, 440}, {57, 880}, {33, 220}, {9, 55}, {81, 3520}, {-3, 27.5}};
    for (const auto& [semitone, hz] : cases) EXPECT_EQ(pitch(semitone), hz) << semitone;
    for (int semitone = 0; semitone <= 72; ++semitone) {
        EXPECT_EQ(pitch(semitone + 12), 2 * pitch(semitone)) << semitone;
    }
}

}  // namespace
}  // namespace krx::sound
