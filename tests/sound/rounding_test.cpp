#include "services/sound/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace krx::sound {
namespace {

// Values where rounding goes wrong when done naively: halves either side of zero, the
// double just below a half (x + 0.5 rounds up to 1), and large values where x + 0.5 is
// no longer exact.
std::vector<double> awkwardValues() {
    std::vector<double> values = {0.0, -0.0, 0.5, 1.5, 2.5, 0.49999999999999994, 0x1p52 - 0.5,
                                  0x1p52 - 1.5, 0x1p52 + 1, 0x1p53 + 2, 1e18, 8191.5, 8192};
    for (int quarter = -400; quarter <= 400; ++quarter) values.push_back(quarter / 4.0);
    for (double half = 0.5; half < 0x1p52; half = half * 3 + 0.5) values.push_back(half);
    for (const double x : {0.5, 1.5, 2.5, 1000.5}) {
        values.push_back(std::nextafter(x, 0.0));
        values.push_back(std::nextafter(x, 2 * x));
    }
    const std::size_t count = values.size();
    for (std::size_t i = 0; i < count; ++i) values.push_back(-values[i]);
    return values;
}

TEST(Rounding, HalfAwayFromZeroAsTheMathsLibrary) {
    for (const double x : awkwardValues()) {
        EXPECT_EQ(roundHalfAway(x), std::llround(x)) << x;
        EXPECT_EQ(roundHalfAway(x), std::lround(x)) << x;
    }
    // Random bit patterns over every magnitude that fits.
    std::mt19937_64 random(12);
    for (int i = 0; i < 200000; ++i) {
        const double x = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random), i % 64);
        ASSERT_EQ(roundHalfAway(x), std::llround(x)) << x;
    }
}

}  // namespace
}  // namespace krx::sound
