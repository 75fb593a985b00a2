/*
 * Writes each tune to a WAV file as soon as it is handed over, while play() only lets the time
 * pass. The constructor creates or empties the file and writes a header for no data. handOver()
 * then renders the tune through m_wave, appends the samples and updates the two sizes in the
 * header. The file is opened afresh for each tune, and m_dataBytes remembers where the data ends.
 */
#include "services/sound/wav_output.h"

#include <array>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace krx::sound {

namespace {

constexpr std::uint32_t kHeaderBytes = 44;
constexpr long kRiffSizeAt = 4;
constexpr long kDataSizeAt = 40;

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

// The file is rewritten in place after every tune, which only a regular file takes; a
// FIFO or a device (a terminal, say) is left alone. The open never waits: a FIFO without
// a reader would hold the program in open() with the ending signals held.
File openRegular(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return File();
    struct stat status {};
    std::FILE* file = nullptr;
    // The stream owns the descriptor from here on, so it is closed by hand only when there is no
    // stream. Through fdopen the mode "wb" does not truncate, so the samples of earlier tunes
    // survive.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) file = ::fdopen(fd, "wb");
    if (file == nullptr) ::close(fd);
    return File(file);
}

// Writes all the bytes at the offset; false when any of it fails.
bool writeAt(std::FILE* file, long offset, const char* bytes, std::size_t count) {
    return std::fseek(file, offset, SEEK_SET) == 0 && std::fwrite(bytes, 1, count, file) == count;
}

// Shifting takes the low byte first whatever the host's byte order: 0x1234 in 2 bytes gives 0x34,
// then 0x12.
void putLittleEndian(std::vector<char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void putText(std::vector<char>& out, const char (&text)[5]) { out.insert(out.end(), text, text + 4); }

std::vector<char> header(std::uint32_t dataBytes) {
    std::vector<char> out;
    putText(out, "RIFF");
    // This size counts only what follows the field: 36 bytes of header plus the data.
    putLittleEndian(out, kHeaderBytes - 8 + dataBytes, 4);
    putText(out, "WAVE");
    putText(out, "fmt ");
    putLittleEndian(out, 16, 4);
    putLittleEndian(out, 1, 2);  // PCM
    putLittleEndian(out, 1, 2);  // mono
    putLittleEndian(out, WavOutput::kSampleRate, 4);
    putLittleEndian(out, WavOutput::kSampleRate * 2, 4);
    putLittleEndian(out, 2, 2);
    putLittleEndian(out, 16, 2);
    putText(out, "data");
    putLittleEndian(out, dataBytes, 4);
    return out;
}

}  // namespace

WavOutput::WavOutput(std::string path) : m_path(std::move(path)) {
    const File file = openRegular(m_path, O_CREAT);
    const std::vector<char> empty = header(0);
    m_writable = file && ::ftruncate(::fileno(file.get()), 0) == 0 &&
                 writeAt(file.get(), 0, empty.data(), empty.size()) && std::fflush(file.get()) == 0;
}

void WavOutput::handOver(std::span<const Sound> tune) {
    if (!m_writable) return;
    std::vector<char> bytes;
    std::array<std::int16_t, 1024> block{};
    for (const Sound& sound : tune) {
        m_wave.begin(sound);
        while (const std::size_t n = m_wave.fill(block)) {
            for (std::size_t i = 0; i < n; ++i) {
                putLittleEndian(bytes, static_cast<std::uint16_t>(block[i]), 2);
            }
        }
    }
    constexpr std::uint32_t kMaxData = std::numeric_limits<std::uint32_t>::max() - kHeaderBytes;
    // Keeps header and data together within 32 bits, so that neither size field can wrap; a tune
    // that would pass the limit is left out whole.
    if (bytes.size() > kMaxData - m_dataBytes) return;

    const File file = openRegular(m_path, 0);
    if (!file) return;
    const std::vector<char> updated = header(m_dataBytes + static_cast<std::uint32_t>(bytes.size()));
    const auto dataEnd = static_cast<long>(kHeaderBytes + m_dataBytes);
    // The samples go in before the sizes, so a reader going by the header does not count them too
    // early. If a step fails, m_dataBytes stays as it was and the next tune is written at the same
    // offset.
    const bool written = writeAt(file.get(), dataEnd, bytes.data(), bytes.size()) &&
                         writeAt(file.get(), kRiffSizeAt, updated.data() + kRiffSizeAt, 4) &&
                         writeAt(file.get(), kDataSizeAt, updated.data() + kDataSizeAt, 4) &&
                         std::fflush(file.get()) == 0;
    if (written) m_dataBytes += static_cast<std::uint32_t>(bytes.size());
}

void WavOutput::play(const Sound& sound, Pacer& pacer) { pacer.wait(sound.ms); }

}  // namespace krx::sound
