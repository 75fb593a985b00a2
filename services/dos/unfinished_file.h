#pragma once

#include <filesystem>

namespace krx::dos {

// The file a whole-file write has made and not yet finished (its temporary file, or a
// new file it is filling), known to a signal that ends the program meanwhile, so that
// no half-written file is left behind. One at a time: the program writes one file at once.
class UnfinishedFile {
public:
    explicit UnfinishedFile(const std::filesystem::path& path) noexcept;
    ~UnfinishedFile();  // finished, or removed by its writer: no longer the signal's business
    UnfinishedFile(const UnfinishedFile&) = delete;
    UnfinishedFile& operator=(const UnfinishedFile&) = delete;

    // A signal's part: removes the file being written, if any. Safe inside a signal handler.
    static void removeFromSignal() noexcept;
};

}  // namespace krx::dos
