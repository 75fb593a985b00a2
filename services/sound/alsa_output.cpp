#include "services/sound/alsa_output.h"

#include "services/sound/alsa_library.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>

namespace krx::sound {

namespace {

constexpr unsigned kLatencyUs = 50000;
// Samples may run ahead of the clock by this much: the buffer, and room for jitter.
constexpr double kLeadMs = 2 * kLatencyUs / 1000.0;
// Ten milliseconds: how soon a stop is noticed while samples are written.
constexpr std::size_t kChunkFrames = AlsaOutput::kSampleRate / 100;
constexpr int kPollMs = 10;
// A device that takes no samples for this many polls is given up.
constexpr int kStallPolls = 100;

// The library reports failures on standard error, which would land on the editor's screen.
void quiet(const char*, int, const char*, int, const char*, ...) {}

snd_pcm_t* openDefault(const AlsaLibrary& alsa) {
    alsa.setErrorHandler(quiet);
    snd_pcm_t* pcm = nullptr;
    if (alsa.open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
    snd_pcm_uframes_t bufferFrames = 0;
    snd_pcm_uframes_t periodFrames = 0;
    snd_pcm_sw_params_t* sw = nullptr;
    bool ok = alsa.setParams(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, AlsaOutput::kSampleRate, 1,
                             kLatencyUs) >= 0 &&
              alsa.getParams(pcm, &bufferFrames, &periodFrames) >= 0 && alsa.swParamsMalloc(&sw) >= 0;
    // Start with the first period rather than a full buffer, so short tunes start at once.
    ok = ok && alsa.swParamsCurrent(pcm, sw) >= 0 && alsa.swParamsSetStartThreshold(pcm, sw, periodFrames) >= 0 &&
         alsa.swParams(pcm, sw) >= 0;
    if (sw) alsa.swParamsFree(sw);
    if (!ok) {
        alsa.close(pcm);
        return nullptr;
    }
    return pcm;
}

}  // namespace

struct AlsaOutput::Device {
    Device(const AlsaLibrary& alsa, snd_pcm_t* pcm) : alsa(alsa), pcm(pcm) {}
    ~Device() {
        alsa.drop(pcm);
        alsa.close(pcm);
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Discards whatever is buffered and makes the device ready for the next samples.
    void discard() {
        alsa.drop(pcm);
        alsa.prepare(pcm);
        framesWritten = 0;
    }

    void count(std::size_t frames) {
        if (framesWritten == 0) started = std::chrono::steady_clock::now();
        framesWritten += frames;
    }

    // How far the samples written since the device started run ahead of the real clock.
    double aheadMs() const {
        if (framesWritten == 0) return 0;
        const double writtenMs = 1000.0 * static_cast<double>(framesWritten) / AlsaOutput::kSampleRate;
        return writtenMs -
               std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    }

    const AlsaLibrary& alsa;
    snd_pcm_t* pcm;
    std::size_t framesWritten = 0;
    std::chrono::steady_clock::time_point started;
};

AlsaOutput::AlsaOutput() = default;
AlsaOutput::~AlsaOutput() = default;

bool AlsaOutput::ready() {
    if (!m_device && !m_failed) {
        const AlsaLibrary* alsa = AlsaLibrary::get();
        if (snd_pcm_t* pcm = alsa != nullptr ? openDefault(*alsa) : nullptr) {
            m_device = std::make_unique<Device>(*alsa, pcm);
        } else {
            m_failed = true;
        }
    }
    return m_device != nullptr;
}

void AlsaOutput::fail() {
    m_device.reset();
    m_failed = true;
}

void AlsaOutput::play(const Sound& sound, Pacer& pacer) {
    if (!ready()) {
        pacer.wait(sound.ms);
        return;
    }
    m_wave.begin(sound);
    std::array<std::int16_t, kChunkFrames> chunk{};
    std::size_t filled = 0;
    std::size_t written = 0;
    int stalls = 0;
    for (;;) {
        if (written == filled) {
            filled = m_wave.fill(chunk);
            written = 0;
            if (filled == 0) return;
        }
        if (pacer.stopping()) {
            m_device->discard();
            return;
        }
        const snd_pcm_sframes_t frames =
            m_device->alsa.writei(m_device->pcm, chunk.data() + written, filled - written);
        if (frames >= 0) {
            written += static_cast<std::size_t>(frames);
            stalls = 0;
            m_device->count(static_cast<std::size_t>(frames));
            // A device that takes samples faster than it could play them still keeps time.
            if (const double excess = m_device->aheadMs() - kLeadMs; excess > 0) pacer.pause(excess);
            continue;
        }
        int error = static_cast<int>(frames);
        if (error == -EAGAIN) {
            if (++stalls > kStallPolls) break;
            error = m_device->alsa.wait(m_device->pcm, kPollMs);
            if (error >= 0) continue;
        }
        if (m_device->alsa.recover(m_device->pcm, error, 1) < 0) break;
    }
    const double left = 1000.0 * static_cast<double>(m_wave.remaining() + filled - written) / kSampleRate;
    fail();
    pacer.wait(left);
}

void AlsaOutput::settle(Pacer& pacer) {
    if (!m_device) return;
    const AlsaLibrary& alsa = m_device->alsa;
    snd_pcm_t* pcm = m_device->pcm;
    snd_pcm_sframes_t delay = 0;
    // A tune shorter than the start threshold has not started yet.
    if (alsa.state(pcm) == SND_PCM_STATE_PREPARED && alsa.delay(pcm, &delay) >= 0 && delay > 0) {
        alsa.start(pcm);
    }
    if (const double ahead = m_device->aheadMs(); ahead > 0 && !pacer.pause(ahead)) {
        m_device->discard();
        return;
    }
    const int maxPolls = static_cast<int>(kLatencyUs / 1000 / kPollMs) * 4;
    for (int poll = 0; poll < maxPolls; ++poll) {
        if (alsa.delay(pcm, &delay) < 0 || delay <= 0) break;
        if (!pacer.pause(std::min<double>(kPollMs, 1000.0 * static_cast<double>(delay) / kSampleRate))) break;
    }
    m_device->discard();
}

}  // namespace krx::sound
