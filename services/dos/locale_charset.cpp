#include "services/dos/locale_charset.h"

#include <clocale>
#include <cstring>

#include <langinfo.h>

namespace krx::dos {

bool localeIsUtf8() {
    static const bool utf8 = [] {
        // Only the character type: number formats stay "C".
        std::setlocale(LC_CTYPE, "");
        return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    }();
    return utf8;
}

}  // namespace krx::dos
