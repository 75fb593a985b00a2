#pragma once

#include <optional>
#include <string_view>

#include "services/terminal/screen_buffer.h"

namespace krx::app {

// A window or message box on the screen: the corners of the double frame whose top
// holds the title.
struct Frame {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    bool operator==(const Frame&) const = default;
};

std::optional<Frame> frameAround(const term::ScreenBuffer& screen, std::string_view title);

}  // namespace krx::app
