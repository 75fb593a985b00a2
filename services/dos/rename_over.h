#pragma once

#include <filesystem>
#include <string_view>

#include "services/dos/host_io.h"

namespace krx::dos {

// Writes a temporary file beside the target and renames it over the target, which keeps
// the old content whole even through a crash. Only where the renamed file is the target
// in every way that shows: its only name, the same owner, group and mode, a folder that
// may be written, no mount on the name. False, with nothing changed, where it would not
// be (or where the disk has no room for a second copy).
bool replaceByRename(const std::filesystem::path& real, const Opened& target, std::string_view bytes);

}  // namespace krx::dos
