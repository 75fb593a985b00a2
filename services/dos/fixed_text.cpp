/*
 * Builds NUL-terminated text in the caller's span. put writes one char and moves the terminator
 * along; append and appendNumber go through it and share its check for room, while appendPrintable
 * writes straight into what is left.
 */
#include "services/dos/fixed_text.h"

namespace krx::dos {

FixedText::FixedText(std::span<char> buffer) noexcept : m_buffer(buffer) { m_buffer[0] = '\0'; }

void FixedText::put(char c) noexcept {
    if (c == '\0' || room() == 0) {
        m_cut = true;
        return;
    }
    m_buffer[m_length++] = c;
    m_buffer[m_length] = '\0';
}

void FixedText::append(std::string_view text) noexcept {
    for (char c : text) put(c);
}

void FixedText::appendNumber(unsigned number) noexcept {
    // Ten digits hold the largest 32-bit number, 4294967295. They come out last first: 407 is
    // stored as 7, 0, 4 and put in reverse.
    char digits[10];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    while (count > 0) put(digits[--count]);
}

void FixedText::appendPrintable(std::string_view bytes, text::TerminalText terminal) noexcept {
    m_length += text::printableInto(bytes, terminal, m_buffer.subspan(m_length, room()));
    m_buffer[m_length] = '\0';
}

}  // namespace krx::dos
