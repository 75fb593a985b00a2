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

// The form in which the program holds a host name or path: each component between
// separators converted on its own.
std::string dosFormOf(std::string_view host, HostNames names);

// The host spelling of a new entry given in the program's form.
std::string hostFormOf(std::string_view dosName, HostNames names);

// The entry of directory that a name in the program's form means: the entry held as
// exactly that name, else the first (in byte order) held as it without regard to case.
std::optional<std::string> matchDosName(const std::filesystem::path& directory, std::string_view dosName,
                                        HostNames names);

// The entry of directory that a host spelling means: the entry of exactly that
// spelling, else the first (in byte order) equal to it without regard to case.
std::optional<std::string> matchHostName(const std::filesystem::path& directory, std::string_view hostName);

}  // namespace krx::dos
