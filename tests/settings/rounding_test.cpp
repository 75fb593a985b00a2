/*
 * Compares roundHalfEven with std::nearbyint, which sends ties to even only while the default
 * rounding mode is in force. Chosen edge values also have their sign bit compared, the random
 * sweep compares by value alone, and NaN is tested apart because it equals nothing.
 */
#include "services/settings/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace krx::settings {
namespace {

// Same value and same sign bit (nearbyint keeps the sign of a zero).
void expectLikeNearbyint(double x) {
    const double expected = std::nearbyint(x);
    const double got = roundHalfEven(x);
    EXPECT_TRUE(got == expected && std::signbit(got) == std::signbit(expected))
        << x << ": " << got << " against " << expected;
}

TEST(Rounding, HalfToEvenAsTheMathsLibrary) {
    // 0.49999999999999994 is the double just below 0.5: adding 0.5 and flooring would give 1, not
    // 0. From 0x1p52 up, doubles have no fraction.
    std::vector<double> values = {0.0, 0.5, 1.5, 2.5, 3.5, 0.49999999999999994, 32766.5, 32767.5,
                                  32768.5, 0x1p52 - 0.5, 0x1p52 - 1.5, 0x1p52, 0x1p52 + 1,
                                  0x1p63, 1e300, std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::infinity()};
    for (int quarter = -400; quarter <= 400; ++quarter) values.push_back(quarter / 4.0);
    for (const double x : {0.5, 1.5, 2.5, 32767.5}) {
        // One step off a tie the nearest integer wins: just above 2.5 gives 3, though 2.5 gives 2.
        values.push_back(std::nextafter(x, 0.0));
        values.push_back(std::nextafter(x, 2 * x));
    }
    // Fixed before the loop, since push_back grows the vector.
    const std::size_t count = values.size();
    for (std::size_t i = 0; i < count; ++i) values.push_back(-values[i]);
    for (const double x : values) expectLikeNearbyint(x);

    std::mt19937_64 random(12);
    for (int i = 0; i < 200000; ++i) {
        // The exponent cycles through 0 to 69, reaching well past 2^52.
        const double x = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random), i % 70);
        ASSERT_EQ(roundHalfEven(x), std::nearbyint(x)) << x;
    }
    EXPECT_TRUE(std::isnan(roundHalfEven(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
}  // namespace krx::settings
