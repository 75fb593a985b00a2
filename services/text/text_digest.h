#pragma once

#include <cstddef>
#include <cstdint>

#include "services/text/text_pieces.h"

namespace krx::text {

// A fingerprint of a text's bytes, to tell whether a text is still one seen before
// without keeping a copy of it: its length and 128 bits mixed from every byte. Two
// texts that differ by chance share one with a chance of about 2^-128. Not a
// cryptographic digest: it guards against accidents, not against someone who chooses
// both texts.
struct TextDigest {
    std::size_t size = 0;
    std::uint64_t first = 0;
    std::uint64_t second = 0;

    bool operator==(const TextDigest&) const = default;
};

// The pieces are one text: the digest is the joined text's. Safe inside a signal
// handler; reads each byte once.
TextDigest digestOf(TextPieces text) noexcept;

}  // namespace krx::text
