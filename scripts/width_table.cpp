// Prints the ranges of services/text/char_width.cpp from the C library's wcwidth() in
// C.UTF-8: g++ -o /tmp/width_table scripts/width_table.cpp && /tmp/width_table
#include <clocale>
#include <cstdio>
#include <cwchar>
#include <initializer_list>

int main() {
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) return 1;
    for (const int want : {0, 2}) {
        std::printf("// width %d\n", want);
        long start = -1;
        for (long c = 0x300; c <= 0x110000; ++c) {
            const bool in = c < 0x110000 && (c < 0xD800 || c > 0xDFFF) && wcwidth(static_cast<wchar_t>(c)) == want;
            if (in && start < 0) start = c;
            if (!in && start >= 0) {
                std::printf("    {0x%04lX, 0x%04lX},\n", start, c - 1);
                start = -1;
            }
        }
    }
}
