/*
 * Starts from the defaults in ReplySettings and overwrites a field when the environment gives a
 * usable value. The lookup is handed in by the caller, so nothing here touches the environment
 * directly. A bad value in a KRX_ variable raises an exception, while a locale that names no
 * language is passed over and leaves the default.
 */
#include "app/reply_settings.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "services/dos/startup_error.h"

namespace krx::app {

namespace {

// Both bounds are accepted values. The error text in readReplySettings spells them out as words,
// so it has to change with them.
constexpr std::size_t kFewestFillColumns = 20;
constexpr std::size_t kMostFillColumns = 200;

// Range comparisons do not depend on the C locale, and a byte above 127 is refused whether char is
// signed or not.
bool isLanguageChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// The empty test is needed because all_of is true for an empty range.
bool isLanguageName(std::string_view name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), isLanguageChar);
}

// "de_DE.UTF-8@euro" is de_DE; none for C, POSIX and what is no language name.
std::string localeLanguage(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    // Tested after the cut, so that "C.UTF-8" counts as C.
    if (locale == "C" || locale == "POSIX" || !isLanguageName(locale)) return {};
    return std::string(locale);
}

}  // namespace

ReplySettings readReplySettings(const std::function<const char*(const char*)>& variable) {
    auto given = [&variable](const char* name) -> const char* {
        const char* value = variable(name);
        return value == nullptr || *value == '\0' ? nullptr : value;
    };
    ReplySettings settings;
    if (const char* fill = given("KRX_FILL")) {
        const std::string_view text(fill);
        std::size_t columns = 0;
        // "72x" parses as 72 without an error but stops short of the end, hence the second test; a
        // sign, a leading space or an overflowing number sets the error.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), columns);
        if (error != std::errc{} || end != text.data() + text.size() || columns < kFewestFillColumns ||
            columns > kMostFillColumns) {
            throw dos::StartupError("krx: KRX_FILL=" + std::string(text) +
                                    " is not known; it takes a number of columns from 20 to 200");
        }
        settings.fillColumns = columns;
    }
    if (const char* language = given("KRX_SPELL")) {
        if (!isLanguageName(language)) {
            throw dos::StartupError("krx: KRX_SPELL=" + std::string(language) +
                                    " is not known; it takes a dictionary's language, such as en_US or de_DE");
        }
        settings.spellLanguage = language;
        return settings;
    }
    // The first variable set decides even if it names no language: LC_ALL=C with LANG=de_DE keeps
    // en_US.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* locale = given(name);
        if (locale == nullptr) continue;
        if (std::string language = localeLanguage(locale); !language.empty()) settings.spellLanguage = language;
        break;
    }
    return settings;
}

}  // namespace krx::app
