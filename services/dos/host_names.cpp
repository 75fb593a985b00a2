/*
 * Converts names between the program's form and the host's spelling, and finds the directory entry
 * that a name means. matchDosName and exactHostName begin with exactEntry, which looks for the
 * exact name by lstat. Only when that entry is missing do the two match functions read the whole
 * directory through firstEntry, comparing without regard to case. An exact lookup that fails for
 * another reason ends a match with no result.
 */
#include "services/dos/host_names.h"

#include <cerrno>
#include <functional>
#include <utility>

#include <dirent.h>
#include <sys/stat.h>

#include "services/text/charset.h"
#include "services/dos/dos_path.h"

namespace krx::dos {

namespace fs = std::filesystem;

namespace {

bool isSeparator(char c, PathRule rule) { return c == '/' || (rule == PathRule::Dos && c == '\\'); }

std::string dosFormOfName(std::string_view host, HostNames names) {
    if (names == HostNames::Utf8) {
        if (std::optional<std::string> cp437 = text::cp437FromUtf8(host)) return *cp437;
    }
    return std::string(host);
}

enum class Lookup { Found, Missing, Unreadable };

Lookup lookUp(const fs::path& directory, std::string_view name) {
    struct stat st {};
    // lstat does not follow links, so a link whose target is gone still counts as an entry.
    if (::lstat((directory / name).c_str(), &st) == 0) return Lookup::Found;
    // Only ENOENT proves that the name is absent. After EACCES, say, the exact entry may exist,
    // and taking one that differs in case could mean the wrong file.
    return errno == ENOENT ? Lookup::Missing : Lookup::Unreadable;
}

// The first entry in byte order that `wanted` takes; none when the directory cannot be read.
std::optional<std::string> firstEntry(const fs::path& directory,
                                      const std::function<bool(std::string_view)>& wanted) {
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view candidate(entry->d_name);
        if (candidate == "." || candidate == "..") continue;
        // readdir promises no order, so the smallest name is kept: of Readme and README, README
        // wins, as E (0x45) sorts before e (0x65).
        if (wanted(candidate) && (!best || candidate < *best)) best = std::string(candidate);
    }
    ::closedir(dir);
    return best;
}

// The entry held exactly as dosName: Found with its host spelling, or why there is none.
std::pair<Lookup, std::string> exactEntry(const fs::path& directory, std::string_view dosName, HostNames names) {
    std::string host = hostFormOf(dosName, names);
    const Lookup converted = lookUp(directory, host);
    if (converted != Lookup::Missing) return {converted, std::move(host)};
    // A host name that does not convert is held as its bytes, so those bytes name it.
    if (host != dosName && !text::cp437FromUtf8(dosName)) {
        const Lookup asBytes = lookUp(directory, dosName);
        if (asBytes != Lookup::Missing) return {asBytes, std::string(dosName)};
    }
    return {Lookup::Missing, std::move(host)};
}

}  // namespace

std::string dosFormOf(std::string_view host, HostNames names, PathRule rule) {
    std::string form;
    std::size_t start = 0;
    while (start < host.size()) {
        std::size_t end = start;
        while (end < host.size() && !isSeparator(host[end], rule)) ++end;
        // A component that does not convert stays as its bytes without holding back the others.
        // Separators are copied as written, doubled ones too.
        form += dosFormOfName(host.substr(start, end - start), names);
        if (end < host.size()) form += host[end];
        start = end + 1;
    }
    return form;
}

std::string hostFormOf(std::string_view dosName, HostNames names) {
    return names == HostNames::Utf8 ? text::utf8FromCp437(dosName) : std::string(dosName);
}

std::string exactHostName(const fs::path& directory, std::string_view dosName, HostNames names) {
    auto [lookup, host] = exactEntry(directory, dosName, names);
    return lookup == Lookup::Found ? host : hostFormOf(dosName, names);
}

std::optional<std::string> matchDosName(const fs::path& directory, std::string_view dosName, HostNames names) {
    auto [lookup, host] = exactEntry(directory, dosName, names);
    if (lookup == Lookup::Found) return host;
    if (lookup == Lookup::Unreadable) return std::nullopt;
    return firstEntry(directory, [&](std::string_view entry) {
        return equalIgnoringCase(dosFormOfName(entry, names), dosName);
    });
}

std::optional<std::string> matchHostName(const fs::path& directory, std::string_view hostName) {
    Lookup exact = lookUp(directory, hostName);
    if (exact == Lookup::Found) return std::string(hostName);
    if (exact == Lookup::Unreadable) return std::nullopt;
    return firstEntry(directory, [&](std::string_view entry) { return equalIgnoringCase(entry, hostName); });
}

}  // namespace krx::dos
