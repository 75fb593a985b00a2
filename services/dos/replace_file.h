#pragma once

#include <filesystem>
#include <string_view>

namespace krx::dos {

// Replaces the whole file safely, through a symbolic link, never changing its owner,
// group, mode or links. A temporary file renamed over it where the renamed file is the
// same in every way that shows; else written in place, its length reserved first.
// Either way a write that fails before it starts leaves the old file as it was. A file
// without its owner's write bit is refused with 75, even for root. A device or a FIFO
// is written as it stands, never waiting on it for long. A missing file is made new
// (O_EXCL) where its name is: a link to nothing is refused with 75, and so is a link
// another user planted in a folder others may write (throughPlantedLink).
void replaceFile(const std::filesystem::path& host, std::string_view bytes);

}  // namespace krx::dos
