/*
 * Goes through the bytes once, writing lineEnd at the first byte of a break.
 */
#include "services/text/line_breaks.h"

namespace krx::text {

std::string withLineEnds(std::string_view bytes, std::string_view lineEnd) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char b = bytes[i];
        if (b == '\r' || b == '\n') {
            out += lineEnd;
            // The LF of a CR LF is skipped, while LF CR counts as two breaks.
            if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            out += b;
        }
    }
    return out;
}

}  // namespace krx::text
