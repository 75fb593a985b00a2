#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace krx::app {

// What the tools for writing replies take from the environment: the column that Alt+P
// fills lines to (KRX_FILL, 20 to 200, default 72) and the language F7 checks
// (KRX_SPELL, else the locale's language, else en_US).
struct ReplySettings {
    std::size_t fillColumns = 72;
    std::string spellLanguage = "en_US";
    // Where the dictionaries are looked for, in turn: the hunspell-* packages' folder.
    std::vector<std::filesystem::path> dictionaryFolders{"/usr/share/hunspell"};
};

// The variables come through `variable` (nullptr when unset; an empty value counts as
// unset). A bad KRX_FILL, or a KRX_SPELL that is no language name (letters, digits, '_'
// and '-' only, so that it names a file in the dictionaries' folder and nothing else),
// raises dos::StartupError naming the variable and what it takes. The locale's language
// is that of LC_ALL, LC_MESSAGES or LANG, the first one set ("de_DE.UTF-8" is de_DE);
// C and POSIX name none.
ReplySettings readReplySettings(const std::function<const char*(const char*)>& variable);

}  // namespace krx::app
