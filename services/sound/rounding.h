#pragma once

namespace krx::sound {

// The whole number nearest to x, a half away from zero, as lround gives it; the sound
// room rounds this way itself so that the program need not load the maths library.
// x must lie within the range of long long.
constexpr long long roundHalfAway(double x) {
    const long long whole = static_cast<long long>(x);  // toward zero
    // Exact: the part cut off has no more significant bits than x.
    const double rest = x - static_cast<double>(whole);
    if (rest >= 0.5) return whole + 1;
    if (rest <= -0.5) return whole - 1;
    return whole;
}

}  // namespace krx::sound
