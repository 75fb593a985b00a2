#pragma once

#include <chrono>
#include <functional>

namespace krx::e2e {

// Polls until the condition holds; false once the timeout has passed without it. The
// one wait of the end-to-end tests: a program in a terminal answers when it answers.
bool eventually(const std::function<bool()>& condition,
                std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace krx::e2e
