#pragma once

#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace krx::bench {

using Clock = std::chrono::steady_clock;

// What the child used, from wait4 once it has ended.
struct ChildUsage {
    long cpuMicroseconds = 0;     // user + system
    long systemMicroseconds = 0;  // the part spent in the kernel
    int status = 0;            // as from wait4
};

// One program running in a pseudo-terminal of its own, with the benchmark as the
// terminal: everything it writes is read and counted, and it is fed keys.
class PtyChild {
public:
    struct Options {
        std::vector<std::string> argv;
        std::vector<std::string> environment;  // NAME=VALUE; nothing else is passed on
        std::string directory;                 // the child's working directory
        int rows = 25;
        int cols = 80;
        std::string transcript;  // when set, every byte the child writes is kept there
    };

    explicit PtyChild(const Options& options);
    ~PtyChild();
    PtyChild(const PtyChild&) = delete;
    PtyChild& operator=(const PtyChild&) = delete;

    Clock::time_point started() const { return m_started; }
    long outputBytes() const { return m_outputBytes; }
    // When the last byte of output was read.
    Clock::time_point lastByte() const { return m_lastByte; }
    // Whether the child last asked for application cursor keys (DECCKM), so that arrows
    // are sent the way a real xterm would send them now.
    bool applicationCursorKeys() const { return m_applicationCursor; }

    // Reads until `needle` has appeared in the output and the child has then been quiet
    // and asleep for `quiet`. Returns the time of the last byte read, or nothing when
    // `timeout` passes first or the child ends.
    bool waitForFrame(std::string_view needle, std::chrono::milliseconds quiet,
                      std::chrono::milliseconds timeout, Clock::time_point& lastByte);

    void write(std::string_view bytes);
    // After a write: reads until some output has come (or `firstTimeout` passed) and the
    // child has been quiet and asleep for `quiet`. False when the child has ended or
    // never comes to rest.
    bool settle(std::chrono::milliseconds quiet, std::chrono::milliseconds firstTimeout);

    // The child's peak resident set since it started its program (VmHWM), in KiB; 0 once
    // it has ended. Unlike ru_maxrss this leaves out the copy of the benchmark that the
    // fork made before the exec.
    long peakRssKilobytes() const;

    // Reads to the end of the output and reaps the child; kills it when it has not ended
    // within `timeout`. False when it had to be killed.
    bool finish(std::chrono::milliseconds timeout, ChildUsage& usage);

private:
    enum class Read { Data, Quiet, Ended };
    Read readFor(std::chrono::milliseconds wait);
    void scanModes(std::string_view bytes);
    bool asleep() const;

    int m_master = -1;
    pid_t m_pid = -1;
    bool m_reaped = false;
    Clock::time_point m_started;
    Clock::time_point m_lastByte;
    long m_outputBytes = 0;
    std::string m_frame;  // output kept until the first frame has been seen
    bool m_keepFrame = true;
    bool m_applicationCursor = false;
    std::string m_modeTail;  // an unfinished control sequence from the last read
    std::ofstream m_transcript;
};

}  // namespace krx::bench
