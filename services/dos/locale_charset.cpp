/*
 * Finds the locale's character set once and answers from statics whether it is UTF-8.
 */
#include "services/dos/locale_charset.h"

#include <clocale>
#include <string>

#include <langinfo.h>

#include "services/dos/dos_path.h"

namespace krx::dos {

std::string_view localeCharset() {
    static const std::string charset = [] {
        // Only the character type: number formats stay "C".
        std::setlocale(LC_CTYPE, "");
        // Copied because a later setlocale or nl_langinfo call may overwrite the result, while
        // callers keep a view of it.
        return std::string(nl_langinfo(CODESET));
    }();
    return charset;
}

bool namesUtf8(std::string_view charset) {
    return equalIgnoringCase(charset, "UTF-8") || equalIgnoringCase(charset, "UTF8");
}

bool localeIsUtf8() {
    static const bool utf8 = namesUtf8(localeCharset());
    return utf8;
}

}  // namespace krx::dos
