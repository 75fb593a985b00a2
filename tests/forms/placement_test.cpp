/*
 * Runs placeOnScreen over a table of designed rectangles and screens, one test per row, and
 * compares each result with the rectangle expected.
 */
#include <gtest/gtest.h>

#include "services/forms/placement.h"

namespace krx::forms {
namespace {

struct PlacementCase {
    const char* what;
    Rect designed;
    Rect screen;
    Rect expected;
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, KeepsTheSizeAndFindsThePlace) {
    const PlacementCase& c = GetParam();
    EXPECT_EQ(placeOnScreen(c.designed, c.screen), c.expected) << c.what;
}

// Rectangles read row, column, height, width. A 13 by 44 window on 40 by 120 goes to row (40 - 13)
// / 2 = 13 and column (120 - 44) / 2 = 38. A 5 by 63 window on 12 by 70 moves in from 9, 12 to 12
// - 5 = 7 and 70 - 63 = 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    ::testing::Values(
        PlacementCase{"the design's own screen", {3, 15, 13, 44}, {0, 0, 25, 80}, {3, 15, 13, 44}},
        PlacementCase{"a larger screen centres", {3, 15, 13, 44}, {0, 0, 40, 120}, {13, 38, 13, 44}},
        PlacementCase{"odd room leaves the extra cell below and right", {3, 15, 12, 43}, {0, 0, 41, 121},
                      {14, 39, 12, 43}},
        PlacementCase{"a smaller screen it fits keeps it where designed", {3, 15, 13, 44}, {0, 0, 20, 60},
                      {3, 15, 13, 44}},
        PlacementCase{"moved in as far as it must", {9, 12, 5, 63}, {0, 0, 12, 70}, {7, 7, 5, 63}},
        PlacementCase{"larger than the screen: the top left", {9, 12, 5, 63}, {0, 0, 4, 60}, {0, 0, 5, 63}},
        PlacementCase{"as large as the screen", {0, 0, 25, 80}, {0, 0, 25, 80}, {0, 0, 25, 80}},
        PlacementCase{"each way on its own", {3, 15, 13, 44}, {0, 0, 10, 120}, {0, 38, 13, 44}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace krx::forms
