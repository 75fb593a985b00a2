#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "bench/editor_under_test.h"

namespace krx::bench {

// What the session programs share to print their figures.
double median(std::vector<double> values);
// `value` with `decimals` digits after the point.
std::string fixed(double value, int decimals);
// `text` right-aligned in `width` columns.
std::string column(const std::string& text, std::size_t width);

// krx and the idle reference as built beside the running benchmark.
BuiltPrograms builtBesideUs();

}  // namespace krx::bench
