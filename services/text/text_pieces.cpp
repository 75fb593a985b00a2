/*
 * Compares a two-piece text with contiguous bytes and joins it.
 */
#include "services/text/text_pieces.h"

namespace krx::text {

bool TextPieces::operator==(std::string_view bytes) const noexcept {
    // The size check comes first: it keeps both views inside `bytes`.
    return bytes.size() == size() && std::string_view(bytes.data(), first.size()) == first &&
           std::string_view(bytes.data() + first.size(), second.size()) == second;
}

std::string TextPieces::joined() const {
    std::string out;
    out.reserve(size());
    out.append(first);
    out.append(second);
    return out;
}

}  // namespace krx::text
