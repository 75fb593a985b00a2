#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace krx::bench {

// Plain mail prose from a fixed seed, so every run and every editor sees the same bytes.
class MailText {
public:
    explicit MailText(std::uint32_t seed = 1);

    // A message of exactly `bytes` bytes (at least 3): a header, paragraphs and quoted lines wrapped
    // at `width` columns, each line ended by CR LF. No line has two blanks in a row.
    std::string message(std::size_t bytes, std::size_t width = 72);
    // Words and blanks, no line break, exactly `length` bytes.
    std::string phrase(std::size_t length);

private:
    std::string word();
    std::string sentence();
    std::uint32_t next(std::uint32_t bound);

    std::uint32_t m_state;
};

}  // namespace krx::bench
