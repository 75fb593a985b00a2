#pragma once

#include <cmath>

namespace krx::settings {

// x rounded to a whole number, a half to the even neighbour: what nearbyint gives in the
// default rounding mode, sign of a zero included. Done here so that the program need not
// load the maths library (copysign and fabs are compiled inline).
inline double roundHalfEven(double x) {
    if (!(std::fabs(x) < 0x1p52)) return x;  // whole already, or not a number
    const long long whole = static_cast<long long>(x);  // toward zero
    // Exact: the part cut off has no more significant bits than x.
    const double rest = x - static_cast<double>(whole);
    const bool odd = whole % 2 != 0;
    long long nearest = whole;
    if (rest > 0.5 || (rest == 0.5 && odd)) ++nearest;
    if (rest < -0.5 || (rest == -0.5 && odd)) --nearest;
    return std::copysign(static_cast<double>(nearest), x);
}

}  // namespace krx::settings
