#include "services/dos/rescue_file.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "services/dos/fixed_text.h"
#include "services/dos/host_io.h"

namespace krx::dos {

namespace {

constexpr std::string_view kSuffix = ".save";
constexpr std::string_view kHomeName = "krx";
// Past this many taken names a place counts as refusing.
constexpr unsigned kMaxNumber = 999;

// False when the name does not fit, or base holds a NUL: the path would not be the one meant.
bool buildName(std::span<char> path, std::string_view base, unsigned number) {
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
    int error = writeAll(descriptor, text.first);
    if (error == 0) error = writeAll(descriptor, text.second);
    const bool lineEndDue = !encoding.lineEnd.empty() && !text.empty() && text.back() != '\n';
    if (error == 0 && lineEndDue) error = writeAll(descriptor, encoding.lineEnd);
    return error;
}

// Writes the whole file, or removes what it made.
bool writeNew(const char* path, int descriptor, text::TextPieces text, const RescueEncoding& encoding) {
    int error = writeEncoded(descriptor, text, encoding);
    // A file system that cannot flush (EINVAL) has still taken the bytes.
    if (error == 0 && ::fsync(descriptor) != 0 && errno != EINVAL) error = errno;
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
        if (errno == EEXIST) {
            ++number;
        } else if (errno != EINTR) {
            return false;
        }
    }
    return false;
}

}  // namespace

bool writeRescueFile(std::string_view base, std::string_view home, text::TextPieces text,
                     std::span<char> chosen, const RescueEncoding& encoding) noexcept {
    if (chosen.empty()) return false;
    if (writeBeside(base, text, chosen, encoding)) return true;
    if (!home.empty()) {
        char homeBase[kRescuePathSize];
        FixedText base(homeBase);
        base.append(home);
        if (home.back() != '/') base.append("/");
        base.append(kHomeName);
        if (!base.cut() && writeBeside(base.view(), text, chosen, encoding)) return true;
    }
    chosen[0] = '\0';
    return false;
}

}  // namespace krx::dos
