#pragma once

#include <string>
#include <string_view>

namespace krx::text {

// The bytes with each line break (CR LF, a lone CR, a lone LF) written as lineEnd, as a
// paste or a clipboard takes them whatever their source's convention.
std::string withLineEnds(std::string_view bytes, std::string_view lineEnd);

}  // namespace krx::text
