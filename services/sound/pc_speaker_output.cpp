#include "services/sound/pc_speaker_output.h"

#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "services/sound/rounding.h"

namespace krx::sound {

namespace {

// What a signal handler must reach: the open speaker, and whether sound has ended for good.
std::atomic<int> g_speaker{-1};
std::atomic<bool> g_silenced{false};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

void sendTone(int fd, int hz) noexcept {
    input_event event{};
    event.type = EV_SND;
    event.code = SND_TONE;
    event.value = hz;
    [[maybe_unused]] const ssize_t written = ::write(fd, &event, sizeof event);
}

bool hasToneEvents(int fd) {
    unsigned long bits = 0;
    return ::ioctl(fd, EVIOCGBIT(EV_SND, sizeof bits), &bits) >= 0 && (bits & (1UL << SND_TONE)) != 0;
}

std::string deviceName(int fd) {
    char name[256] = {};
    if (::ioctl(fd, EVIOCGNAME(sizeof name - 1), name) < 0) return {};
    return name;
}

// Opens the device at path when it is a PC speaker; -1 otherwise.
int openSpeaker(const std::filesystem::path& path, bool nameKnown) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    if (hasToneEvents(fd) && (nameKnown || deviceName(fd) == "PC Speaker")) return fd;
    ::close(fd);
    return -1;
}

// The by-path link names the speaker; otherwise any event device may be it.
int findSpeaker() {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator("/dev/input/by-path", ec)) {
        if (entry.path().filename().string().find("pcspkr") == std::string::npos) continue;
        if (const int fd = openSpeaker(entry.path(), true); fd >= 0) return fd;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator("/dev/input", ec)) {
        if (entry.path().filename().string().rfind("event", 0) != 0) continue;
        if (const int fd = openSpeaker(entry.path(), false); fd >= 0) return fd;
    }
    return -1;
}

}  // namespace

void emergencySilence() noexcept {
    g_silenced = true;
    if (const int fd = g_speaker.load(); fd >= 0) sendTone(fd, 0);
}

bool silencedForGood() noexcept { return g_silenced; }

PcSpeakerOutput::PcSpeakerOutput() : m_fd(findSpeaker()) {
    if (m_fd < 0) return;
    g_speaker = m_fd;
    // Whatever way the program ends, the speaker must not go on sounding.
    [[maybe_unused]] static const int registered = std::atexit(emergencySilence);
}

PcSpeakerOutput::~PcSpeakerOutput() {
    if (m_fd < 0) return;
    int expected = m_fd;
    g_speaker.compare_exchange_strong(expected, -1);
    sendTone(m_fd, 0);
    ::close(m_fd);
}

void PcSpeakerOutput::play(const Sound& sound, Pacer& pacer) {
    if (m_fd < 0 || sound.hz <= 0) {
        pacer.wait(sound.ms);
        return;
    }
    if (g_silenced) return;
    sendTone(m_fd, static_cast<int>(roundHalfAway(sound.hz)));
    // An emergency silence that came between the check and the tone is repeated here.
    if (g_silenced) sendTone(m_fd, 0);
    pacer.wait(sound.ms);
    sendTone(m_fd, 0);
}

}  // namespace krx::sound
