#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "services/text/printable.h"

namespace krx::dos {

// Text built in a buffer that the caller owns, NUL-terminated after every step, without
// allocating: for code that runs inside a signal handler. What does not fit is left out.
class FixedText {
public:
    // The buffer holds at least the terminating NUL.
    explicit FixedText(std::span<char> buffer) noexcept;

    // A text that does not fit whole, or holds a NUL (which would end it early), is cut.
    void append(std::string_view text) noexcept;
    void appendNumber(unsigned number) noexcept;
    // The bytes as printable() shows them: as many whole characters as fit, never cut.
    void appendPrintable(std::string_view bytes, text::TerminalText terminal) noexcept;

    // Something given to append or appendNumber was cut.
    bool cut() const noexcept { return m_cut; }
    std::string_view view() const noexcept { return {m_buffer.data(), m_length}; }
    const char* c_str() const noexcept { return m_buffer.data(); }

private:
    void put(char c) noexcept;
    // Room before the terminating NUL.
    std::size_t room() const noexcept { return m_buffer.size() - 1 - m_length; }

    std::span<char> m_buffer;
    std::size_t m_length = 0;
    bool m_cut = false;
};

}  // namespace krx::dos
