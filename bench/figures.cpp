/*
 * Small helpers that summarise and format figures, and find the programs built beside the running
 * benchmark.
 */
#include "bench/figures.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace krx::bench {

namespace fs = std::filesystem;

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    // An even count averages the middle two: {1, 2, 4, 9} gives 3.
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string column(const std::string& text, std::size_t width) {
    return std::string(text.size() < width ? width - text.size() : 0, ' ') + text;
}

BuiltPrograms builtBesideUs() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return {"krx", "bench_idle"};
    // From /b/bench/bench_session this gives /b/krx and /b/bench/bench_idle; if the link is
    // unreadable, bare names are returned instead.
    return {(self.parent_path().parent_path() / "krx").string(), (self.parent_path() / "bench_idle").string()};
}

}  // namespace krx::bench
