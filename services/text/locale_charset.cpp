#include "services/text/locale_charset.h"

#include <algorithm>
#include <clocale>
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

}  // namespace krx::text
