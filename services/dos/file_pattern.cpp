/*
 * Matches a name against a list of wildcard patterns separated by semicolons, ignoring ASCII case.
 * matchesPattern takes the list apart, matchesOne adds the DOS rule for ".*", and globMatch does
 * the comparison.
 */
#include "services/dos/file_pattern.h"


#include "services/dos/dos_path.h"

namespace krx::dos {

namespace {

// Iterative wildcard match with backtracking to the last star: linear in practice,
// never recursive, so any pattern is safe.
bool globMatch(std::string_view pattern, std::string_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::string_view::npos;
    std::size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || upperAscii(pattern[p]) == upperAscii(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            // The last star takes one more character and matching restarts behind it. With "*AB"
            // and "AAB", B fails against the second A, so the star takes the first A and the rest
            // matches.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Once the name is used up, leftover pattern characters other than stars mean no match.
    return p == pattern.size();
}

bool matchesOne(std::string_view pattern, std::string_view name) {
    if (globMatch(pattern, name)) return true;
    // A name without a dot also matches a pattern ending in ".*": "*.*" fails on "README" as it
    // stands, then "*" accepts it.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos) {
        return globMatch(pattern.substr(0, pattern.size() - 2), name);
    }
    return false;
}

}  // namespace

bool matchesPattern(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) return matchesOne("*.*", name);
    while (true) {
        std::size_t end = pattern.find(';');
        std::string_view one = pattern.substr(0, end);
        // Empty pieces are skipped, so ";" alone matches nothing, unlike an empty pattern.
        if (!one.empty() && matchesOne(one, name)) return true;
        if (end == std::string_view::npos) return false;
        pattern.remove_prefix(end + 1);
    }
}

}  // namespace krx::dos
