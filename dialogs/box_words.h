#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/dos/text_form.h"
#include "services/text/spell_words.h"

namespace krx::dialogs {

// The editing box's words between the form the box holds them in (code page 437 bytes,
// or a file's UTF-8 or Latin-1 kept as they are) and UTF-8, the speller's, and code page
// 437, what the dialogs show and take. Each is exact or none.
text::Encoding textEncoding(const dos::TextForm& form);
std::optional<std::string> utf8FromBox(std::string_view bytes, const dos::TextForm& form);
std::optional<std::string> shownFromBox(std::string_view bytes, const dos::TextForm& form);

}  // namespace krx::dialogs
