/*
 * Lowers only A to Z, whatever the locale; both functions share this folding, so two names match
 * exactly when their folded forms are equal.
 */
#include "services/forms/names.h"

namespace krx::forms {

namespace {
char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

std::string foldName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = fold(c);
    return folded;
}

}  // namespace krx::forms
