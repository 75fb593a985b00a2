#pragma once

#include <filesystem>

namespace krx::dos {

// Whether the file at `host` is reached through a symbolic link that someone other than
// the user or root made in a folder that others may write (its group or everyone): such
// a link leads wherever its maker chose, and the kernel guards only the links in sticky
// folders. Each folder of the path is looked at as well as the name, and each link of a
// chain of links.
bool throughPlantedLink(const std::filesystem::path& host);

// Raises 75 when throughPlantedLink(host) holds, as for a file that is not a regular one.
void refusePlantedLink(const std::filesystem::path& host);

}  // namespace krx::dos
