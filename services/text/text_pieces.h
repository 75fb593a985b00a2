#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace krx::text {

// A text held in two pieces, the first followed by the second (an editor's text on each
// side of its gap), read where it lies: nothing is moved or copied to take it. Either
// piece may be empty, and the text may hold any byte.
struct TextPieces {
    std::string_view first;
    std::string_view second;

    std::size_t size() const noexcept { return first.size() + second.size(); }
    bool empty() const noexcept { return first.empty() && second.empty(); }
    // The text's last byte; it must not be empty.
    char back() const noexcept { return second.empty() ? first.back() : second.back(); }
    // The pieces together hold exactly `bytes`. Safe inside a signal handler.
    bool operator==(std::string_view bytes) const noexcept;
    std::string joined() const;
};

}  // namespace krx::text
