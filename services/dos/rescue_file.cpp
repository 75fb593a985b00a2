/*
 * Saves a text under the first free name that takes it whole, going through a list of base paths
 * until one works. The work has two phases. rescuePlacesFromEnvironment and rescuePlaces allocate
 * strings and read the process's surroundings, so they run ahead of time, while writeRescueFile
 * works from that finished list and a buffer the caller owns. That buffer is the path given to
 * open at each try and, after a success, the answer.
 */
#include "services/dos/rescue_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

#include "services/dos/fixed_text.h"
#include "services/dos/host_io.h"
#include "services/text/write_all.h"

namespace krx::dos {

namespace {

constexpr std::string_view kSuffix = ".save";
constexpr std::string_view kPlaceName = "krx";
// Past this many taken names a place counts as refusing.
constexpr unsigned kMaxNumber = 999;

// False when the name does not fit, or base holds a NUL: the path would not be the one meant.
bool buildName(std::span<char> path, std::string_view base, unsigned number) {
    // The path is rebuilt from the base for each number. Base "/home/a/krx" gives
    // "/home/a/krx.save" for 0 and "/home/a/krx.save.2" for 2.
    FixedText name(path);
    name.append(base);
    name.append(kSuffix);
    if (number > 0) {
        name.append(".");
        name.appendNumber(number);
    }
    return !name.cut();
}

// The bytes as they are, then the line end when it is due: nothing is allocated. The
// pieces are one text: a line end is due after the last byte of both.
int writeEncoded(int descriptor, text::TextPieces text, const RescueEncoding& encoding) {
    int error = text::writeAll(descriptor, text.first);
    if (error == 0) error = text::writeAll(descriptor, text.second);
    // The empty test must come before back(), since an empty text has no last byte. With line end
    // "\n", "ab" is written as "ab\n", while "ab\n" stays as it is.
    const bool lineEndDue = !encoding.lineEnd.empty() && !text.empty() && text.back() != '\n';
    if (error == 0 && lineEndDue) error = text::writeAll(descriptor, encoding.lineEnd);
    return error;
}

// Writes the whole file, or removes what it made.
bool writeNew(const char* path, int descriptor, text::TextPieces text, const RescueEncoding& encoding) {
    int error = writeEncoded(descriptor, text, encoding);
    // A file system that cannot flush (EINVAL) has still taken the bytes.
    if (error == 0 && ::fsync(descriptor) != 0 && errno != EINVAL) error = errno;
    // Closed after a failure too, so the descriptor never leaks. A close error counts because some
    // file systems report a lost write only then, but an earlier error is kept.
    const int closeError = closeDescriptor(descriptor);
    if (error == 0) error = closeError;
    if (error == 0) return true;
    ::unlink(path);
    return false;
}

bool writeBeside(std::string_view base, text::TextPieces text, std::span<char> chosen,
                 const RescueEncoding& encoding) {
    if (base.empty()) return false;
    unsigned number = 0;
    while (number <= kMaxNumber) {
        if (!buildName(chosen, base, number)) return false;
        const int descriptor =
            ::open(chosen.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
        if (descriptor >= 0) return writeNew(chosen.data(), descriptor, text, encoding);
        // Only a taken name moves the number on; an interrupted open tries the same name again.
        // Any other error ends this base, as does a failed write above.
        if (errno == EEXIST) {
            ++number;
        } else if (errno != EINTR) {
            return false;
        }
    }
    return false;
}

}  // namespace

std::vector<std::string> rescuePlaces(std::string_view homeVariable, std::string_view passwordHome,
                                      std::string_view workingDirectory, std::string_view tmpdirVariable,
                                      unsigned uid) {
    const auto absolute = [](std::string_view path) { return !path.empty() && path.front() == '/'; };
    const auto in = [](std::string_view folder, std::string_view name) {
        std::string base(folder);
        // back() needs a folder that is not empty, which the callers below ensure. Folder "/"
        // gives "/krx", not "//krx".
        if (base.back() != '/') base += '/';
        return base + std::string(name);
    };
    std::vector<std::string> places;
    const auto add = [&places](std::string place) {
        // With HOME and the working directory both "/home/a", "/home/a/krx" is listed once, at its
        // first position.
        if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(std::move(place));
    };
    const std::string_view home = absolute(homeVariable) ? homeVariable : passwordHome;
    if (absolute(home)) add(in(home, kPlaceName));
    if (absolute(workingDirectory)) add(in(workingDirectory, kPlaceName));
    // Added without a condition, so the list is never empty. For uid 1000 without a usable TMPDIR
    // it is "/tmp/krx-1000".
    add(in(absolute(tmpdirVariable) ? tmpdirVariable : "/tmp", std::string(kPlaceName) + "-" + std::to_string(uid)));
    return places;
}

std::vector<std::string> rescuePlacesFromEnvironment() {
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string_view(value == nullptr ? "" : value);
    };
    const passwd* entry = ::getpwuid(::getuid());
    const std::string_view passwordHome = entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
    std::error_code error;
    // The error_code form does not throw when the working directory is gone; the empty string
    // passed on then fails the absolute test.
    const std::string workingDirectory = std::filesystem::current_path(error).native();
    return rescuePlaces(variable("HOME"), passwordHome, error ? std::string() : workingDirectory,
                        variable("TMPDIR"), ::getuid());
}

bool writeRescueFile(std::string_view base, std::span<const std::string> otherPlaces, text::TextPieces text,
                     std::span<char> chosen, const RescueEncoding& encoding) noexcept {
    if (chosen.empty()) return false;
    if (writeBeside(base, text, chosen, encoding)) return true;
    for (const std::string& place : otherPlaces) {
        if (writeBeside(place, text, chosen, encoding)) return true;
    }
    // Clears the path the last failed try left behind. The size test at the top makes this write
    // valid.
    chosen[0] = '\0';
    return false;
}

void liftFileSizeLimit() noexcept {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace krx::dos
