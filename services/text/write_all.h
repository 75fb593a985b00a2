#pragma once

#include <string_view>

namespace krx::text {

// What a write does when a descriptor that does not block has no room.
enum class WhenFull {
    GiveUp,  // fail with EAGAIN: a trace or a FIFO never stops the program
    Wait,    // wait for room, as a blocking descriptor would: the terminal gets every frame whole
};

// Writes all of the bytes to the descriptor; a write a signal cut short goes on. Returns
// 0, or the errno of the write that failed. Async-signal-safe.
int writeAll(int descriptor, std::string_view bytes, WhenFull whenFull = WhenFull::GiveUp) noexcept;

}  // namespace krx::text
