#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "services/dos/host_names.h"

namespace krx::dos {

enum class EntryKind { Directories, Files };

// The names of a directory's subdirectories, or of its regular files that match the
// pattern, in the form the program holds names, sorted by name without regard to case.
// Hidden entries (a leading ".") are left out. Raises 76 when the directory is missing.
std::vector<std::string> listDirectory(const std::filesystem::path& host, EntryKind kind, std::string_view pattern,
                                       HostNames hostNames, PathRule rule);

}  // namespace krx::dos
