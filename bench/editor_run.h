#pragma once

#include <array>
#include <string>
#include <vector>

#include "bench/editor_under_test.h"
#include "bench/pty_child.h"
#include "bench/session_keys.h"

namespace krx::bench {

// The message's name in the editor's working directory.
inline constexpr const char* kMessageFile = "msg.txt";

// Time: timed figures; Instructions: callgrind's count; Cache: cachegrind's count of
// instructions and of first-level instruction cache misses.
enum class Measure { Time, Instructions, Cache };

struct RunOptions {
    Measure measure = Measure::Time;
    std::string keepDirectory;  // when set, the saved file, the output and callgrind's file stay here
    std::string frameShows;     // what the first frame shows; the message's first line when empty
};

// One start of an editor on the message in a fresh directory, 80 x 25.
struct Run {
    std::string error;  // empty when the run went through
    double startupMs = 0;
    ChildUsage usage;
    long outputBytes = 0;
    long peakRssKilobytes = 0;  // the last reading before the editor ends
    // Output of the session's steps by kind of key, indexed by Key; which kind of key
    // costs the terminal what.
    std::array<long, kKeyKinds> stepBytes{};
    long savedBytes = -1;
    double instructions = 0;   // under callgrind or cachegrind only
    double icacheMisses = 0;   // under cachegrind only
    // For each key that drew something, from its write to the last byte of its answer.
    std::vector<double> latenciesMs;
};

// Starts the editor on `message`, waits for its first frame, goes through `session` when
// given, then saves and quits with the editor's recipe. `label` names the kept files.
Run runEditor(const EditorUnderTest& editor, const std::vector<Step>* session, const RunOptions& options,
              const std::string& message, const std::string& label);

// The program is on PATH, or is installed from its Debian package when we are root.
// Throws std::runtime_error when it cannot be had.
void ensureProgram(const std::string& program, const std::string& package);

}  // namespace krx::bench
