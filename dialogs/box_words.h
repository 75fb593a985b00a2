#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/dos/file_encoding.h"
#include "services/text/spell_words.h"

namespace krx::dialogs {

// The editing box's words between the file's bytes the box holds (code page 437, or
// UTF-8 or Latin-1) and UTF-8, the speller's, and code page
// 437, what the dialogs show and take. Each is exact or none.
text::Encoding textEncoding(const dos::FileEncoding& encoding);
std::optional<std::string> utf8FromBox(std::string_view bytes, const dos::FileEncoding& encoding);
std::optional<std::string> shownFromBox(std::string_view bytes, const dos::FileEncoding& encoding);

}  // namespace krx::dialogs
