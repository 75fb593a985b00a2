#include "services/forms/drawn_rows.h"

#ifndef NDEBUG
#include <stdexcept>
#include <string>

namespace krx::forms::drawn_rows_detail {

term::ScreenBuffer& scratch(const term::ScreenBuffer& screen) {
    // Kept from one check to the next: a copy costs only the rows changed since.
    static thread_local term::ScreenBuffer copy;
    copy.copyFrom(screen);
    return copy;
}

void checkSame(const term::ScreenBuffer& scratch, const term::ScreenBuffer& screen) {
    const auto mine = scratch.rowStamps();
    const auto theirs = screen.rowStamps();
    for (int r = 0; r < screen.rows(); ++r) {
        // A write that leaves a row's cells as they were leaves its stamp.
        const auto row = static_cast<std::size_t>(r);
        if (mine[row] == theirs[row]) continue;
        if (!term::sameCells(scratch.row(r).data(), screen.row(r).data(), static_cast<std::size_t>(screen.cols()))) {
            throw std::logic_error("row " + std::to_string(r) +
                                   " was left as drawn, but drawing it again gives other cells");
        }
    }
}

}  // namespace krx::forms::drawn_rows_detail
#endif
