/*
 * Computes a digest of a text held in two pieces, made of its size and two 64-bit hashes. The
 * pieces are fed in order to one Digester, which carries an unfinished word from the first into
 * the second before the closing step mixes in what is left.
 */
#include "services/text/text_digest.h"

#include <bit>
#include <cstring>
#include <string_view>

namespace krx::text {

namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87u;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Fu;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9u;

// Each step can be undone (a shift by more than half the width, a multiplication by an odd
// number), so different inputs give different results.
std::uint64_t finish(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDu;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53u;
    h ^= h >> 33;
    return h;
}

// Two lanes, each mixing every 8-byte word of the text in order.
class Digester {
public:
    void add(std::string_view bytes) noexcept {
        // Tops up the word left by the previous piece. With pieces of 3 and 13 bytes, 5 bytes
        // complete that word and the other 8 go through as a whole one.
        std::size_t i = 0;
        while (m_filled != 0 && i < bytes.size()) addByte(bytes[i++]);
        for (; i + 8 <= bytes.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i, 8);
            mix(word);
        }
        while (i < bytes.size()) addByte(bytes[i++]);
    }

    TextDigest digest(std::size_t size) const noexcept {
        std::uint64_t first = m_first;
        std::uint64_t second = m_second;
        // The size and the fill count tell apart texts whose leftover word is the same, such as
        // "a" and "a" followed by a NUL.
        first ^= m_word * kPrime3 + size;
        second ^= std::rotl(m_word, 17) * kPrime1 + m_filled;
        return {size, finish(first + second), finish(second ^ std::rotl(first, 29))};
    }

private:
    void addByte(char byte) noexcept {
        m_word |= std::uint64_t{static_cast<unsigned char>(byte)} << (8 * m_filled);
        if (++m_filled == 8) {
            mix(m_word);
            m_word = 0;
            m_filled = 0;
        }
    }

    void mix(std::uint64_t word) noexcept {
        m_first = std::rotl(m_first ^ (word * kPrime2), 31) * kPrime1;
        m_second = std::rotl(m_second + (word ^ kPrime3), 27) * kPrime2 + kPrime1;
    }

    std::uint64_t m_first = kPrime1;
    std::uint64_t m_second = kPrime2;
    // Holds the `m_filled` pending bytes, at most 7 between calls, first one lowest. The rest must
    // be zero because addByte ORs bytes in.
    std::uint64_t m_word = 0;
    unsigned m_filled = 0;
};

}  // namespace

TextDigest digestOf(TextPieces text) noexcept {
    Digester digester;
    digester.add(text.first);
    digester.add(text.second);
    return digester.digest(text.size());
}

}  // namespace krx::text
