#pragma once

#include <algorithm>

namespace krx::forms {

// A rectangle of character cells: a window's place on the screen, a control's in its
// window's client area, or a clip. Sizes include the border.
struct Rect {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;

    int bottom() const { return top + height; }  // one past the last row
    int right() const { return left + width; }   // one past the last column
    bool contains(int row, int col) const {
        return row >= top && row < bottom() && col >= left && col < right();
    }
    Rect intersect(const Rect& other) const {
        const int t = std::max(top, other.top);
        const int l = std::max(left, other.left);
        const int b = std::min(bottom(), other.bottom());
        const int r = std::min(right(), other.right());
        return Rect{t, l, std::max(0, b - t), std::max(0, r - l)};
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace krx::forms
