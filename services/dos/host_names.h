#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace krx::dos {

// How the host writes file names. Bytes: the program holds and shows a name's bytes as
// they are. Utf8 (a UTF-8 locale): a name is held as the code page 437 bytes of its
// characters, so the lists show café.txt, and a name typed in the program reaches the
// host in UTF-8. A host name that does not convert exactly is held as its bytes.
enum class HostNames { Bytes, Utf8 };

// How the program reads the paths it holds. Dos: the platform's paths (a drive letter,
// `\` or `/` between folders, names matched without regard to case, the platform's
// rules for a new name). Host (a unix host): the host path exactly as spelled, `/`
// alone between folders.
enum class PathRule { Dos, Host };

// The form in which the program holds a host name or path: each component between
// separators (those of the rule) converted on its own.
std::string dosFormOf(std::string_view host, HostNames names, PathRule rule = PathRule::Dos);

// The host spelling of a new entry given in the program's form.
std::string hostFormOf(std::string_view dosName, HostNames names);

// The entry of directory that a name in the program's form means: the entry held as
// exactly that name, else the first (in byte order) held as it without regard to case.
std::optional<std::string> matchDosName(const std::filesystem::path& directory, std::string_view dosName,
                                        HostNames names);

// The host spelling of the entry of directory that a name in the program's form means
// exactly: the entry held as that name (its UTF-8 form first, then its bytes where they
// do not convert), else the host form of a new entry.
std::string exactHostName(const std::filesystem::path& directory, std::string_view dosName, HostNames names);

// The entry of directory that a host spelling means: the entry of exactly that
// spelling, else the first (in byte order) equal to it without regard to case.
std::optional<std::string> matchHostName(const std::filesystem::path& directory, std::string_view hostName);

}  // namespace krx::dos
