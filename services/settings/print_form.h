#pragma once

#include <string>

namespace krx::settings {

// The platform's print form of a number: a sign position (a blank for zero and positive
// numbers, "-" for negative ones), then the digits without leading zeros, in the
// shortest form that reads back as the same number: " 7", "-1", " 0", " 5.5", " .5",
// " 1E+20". No trailing blank.
std::string printForm(double value);
// The same for a single-precision number: shortest as a single, so 5.1 stays " 5.1".
std::string printFormSingle(float value);

}  // namespace krx::settings
