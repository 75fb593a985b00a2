#include "services/dos/rescue_file.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "services/dos/fixed_text.h"
#include "services/dos/host_io.h"
#include "services/text/write_all.h"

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

// The bytes in their form, through a buffer on the stack: nothing is allocated. The
// pieces are one text: a line end is due after the last byte of both.
int writeInForm(int descriptor, text::TextPieces text, const RescueForm& form) {
    int error = 0;
    if (form.byteForms == nullptr) {
        error = text::writeAll(descriptor, text.first);
        if (error == 0) error = text::writeAll(descriptor, text.second);
    } else {
        char buffer[4096];
        std::size_t used = 0;
        for (const std::string_view bytes : {text.first, text.second}) {
            for (std::size_t i = 0; i < bytes.size() && error == 0; ++i) {
                const std::string& piece = (*form.byteForms)[static_cast<unsigned char>(bytes[i])];
                if (used + piece.size() > sizeof buffer) {
                    error = text::writeAll(descriptor, std::string_view(buffer, used));
                    used = 0;
                }
                for (char c : piece) buffer[used++] = c;
            }
        }
        if (error == 0) error = text::writeAll(descriptor, std::string_view(buffer, used));
    }
    const bool lineEndDue = !form.lineEnd.empty() && !text.empty() && text.back() != '\n';
    if (error == 0 && lineEndDue) error = text::writeAll(descriptor, form.lineEnd);
    return error;
}

// Writes the whole file, or removes what it made.
bool writeNew(const char* path, int descriptor, text::TextPieces text, const RescueForm& form) {
    int error = writeInForm(descriptor, text, form);
    // A file system that cannot flush (EINVAL) has still taken the bytes.
    if (error == 0 && ::fsync(descriptor) != 0 && errno != EINVAL) error = errno;
    const int closeError = closeDescriptor(descriptor);
    if (error == 0) error = closeError;
    if (error == 0) return true;
    ::unlink(path);
    return false;
}

bool writeBeside(std::string_view base, text::TextPieces text, std::span<char> chosen,
                 const RescueForm& form) {
    if (base.empty()) return false;
    unsigned number = 0;
    while (number <= kMaxNumber) {
        if (!buildName(chosen, base, number)) return false;
        const int descriptor =
            ::open(chosen.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
        if (descriptor >= 0) return writeNew(chosen.data(), descriptor, text, form);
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
                     std::span<char> chosen, const RescueForm& form) noexcept {
    if (chosen.empty()) return false;
    if (writeBeside(base, text, chosen, form)) return true;
    if (!home.empty()) {
        char homeBase[kRescuePathSize];
        FixedText inHome(homeBase);
        inHome.append(home);
        if (home.back() != '/') inHome.append("/");
        inHome.append(kHomeName);
        if (!inHome.cut() && writeBeside(inHome.view(), text, chosen, form)) return true;
    }
    chosen[0] = '\0';
    return false;
}

}  // namespace krx::dos
