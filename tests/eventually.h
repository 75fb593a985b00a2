#pragma once

#include <chrono>
#include <functional>

namespace krx::test {

// Polls, every `interval`, until the condition holds; false once the timeout has passed
// without it. The one wait of the tests that watch another thread or a program in a
// terminal: they answer when they answer.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(10),
                std::chrono::milliseconds interval = std::chrono::milliseconds(30));

}  // namespace krx::test
