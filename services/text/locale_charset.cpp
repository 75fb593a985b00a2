/*
 * Reads the character set of the user's locale and decides whether it means UTF-8. The three
 * locale functions build on one another, and each keeps its first answer in a static, so later
 * changes to the environment do not alter it.
 */
#include "services/text/locale_charset.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include <langinfo.h>

namespace krx::text {

std::string_view localeCharset() {
    static const std::string charset = [] {
        // Only the character type: number formats stay "C".
        std::setlocale(LC_CTYPE, "");
        return std::string(nl_langinfo(CODESET));
    }();
    return charset;
}

namespace {

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

bool namesUtf8(std::string_view charset) {
    return equalIgnoringAsciiCase(charset, "UTF-8") || equalIgnoringAsciiCase(charset, "UTF8");
}

bool localeIsUtf8() {
    static const bool utf8 = namesUtf8(localeCharset());
    return utf8;
}

bool localeNamesUtf8() {
    static const bool named = [] {
        // Asking this first also fixes the cached charset before the setlocale below, so
        // localeIsUtf8 stays false where only the name says UTF-8.
        if (localeIsUtf8()) return true;
        // The first of these that is set names the locale, as setlocale reads them.
        std::string_view name;
        for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            const char* value = std::getenv(variable);
            if (value != nullptr && *value != '\0') {
                name = value;
                break;
            }
        }
        const std::size_t dot = name.find('.');
        if (dot == std::string_view::npos) return false;
        // In "de_DE.UTF-8@euro" the dot is at 5 and the '@' at 11, which leaves 5 chars. Without
        // an '@' the count comes out huge and substr stops at the end of the name.
        const std::string_view codeset = name.substr(dot + 1, name.find('@', dot) - dot - 1);
        if (!namesUtf8(codeset)) return false;
        // Where this locale does not exist, setlocale changes nothing and the answer is still
        // true.
        std::setlocale(LC_CTYPE, "C.UTF-8");
        return true;
    }();
    return named;
}

}  // namespace krx::text
