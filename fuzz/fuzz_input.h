#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace krx::fuzz {

// Reads a fuzz input front to back; past its end every byte reads as 0 and every run
// of bytes as empty, so any input decodes to something.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool done() const { return m_pos >= m_size; }
    std::uint8_t byte() { return done() ? 0 : m_data[m_pos++]; }
    // Up to `count` bytes, fewer at the end.
    std::string_view bytes(std::size_t count) {
        count = std::min(count, m_size - m_pos);
        std::string_view out(reinterpret_cast<const char*>(m_data + m_pos), count);
        m_pos += count;
        return out;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

}  // namespace krx::fuzz
