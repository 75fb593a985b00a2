/*
 * Runs one editor once in a pseudo-terminal, inside a fresh temporary directory, and gathers the
 * outcome in a Run. runEditor writes the message, builds the command (with valgrind in front when
 * instructions are counted), waits for the first frame, plays the session, sends the save-and-quit
 * steps and reads the remaining figures after the child has ended. An editor that stalls, dies or
 * exits badly is reported in Run::error beside the figures taken so far, while trouble around it,
 * such as an unwritable file or a missing count, throws. ensureProgram is separate: it makes sure
 * a program can be started at all.
 */
#include "bench/editor_run.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <tuple>
#include <stdexcept>

namespace krx::bench {

namespace {

using std::chrono::milliseconds;
namespace fs = std::filesystem;

// Sound off, so no cue holds up start or leaving; it also spares krx writing the file.
constexpr const char* kKrxSettings = " 7 \r\n 8 \r\n 0 \r\n 0 \r\n";

// Limits handed to PtyChild: the first two go to waitForFrame, quiet and firstOutput to settle,
// finish to finish. timingFor fills them by position, so reordering the fields means reordering
// its values.
struct Timing {
    milliseconds frameQuiet;
    milliseconds frameTimeout;
    milliseconds quiet;
    milliseconds firstOutput;
    milliseconds finish;
};

// Under valgrind everything runs some fifty times slower.
Timing timingFor(Measure measure) {
    if (measure != Measure::Time) {
        return {milliseconds(500), milliseconds(120000), milliseconds(50), milliseconds(5000),
                milliseconds(120000)};
    }
    return {milliseconds(100), milliseconds(10000), milliseconds(10), milliseconds(500),
            milliseconds(10000)};
}

// Owns one directory and removes it with all its contents when destroyed, on early returns and
// exceptions too. Copying is deleted because two owners would remove the same tree.
class TempDirectory {
public:
    TempDirectory() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/krx-bench-XXXXXX";
        // mkdtemp overwrites the six X's inside pattern's own buffer, so the path is known only
        // after this call.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
        m_path = pattern;
    }
    ~TempDirectory() {
        // With an error_code, remove_all reports a failed removal here instead of throwing out of
        // the destructor.
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    // A failed open shows here as well, since writing to an unopened stream leaves it failed.
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string firstLine(const std::string& text) {
    // Without a CR LF, find returns npos and substr yields the whole text.
    return text.substr(0, text.find("\r\n"));
}

// The total of instructions executed that callgrind writes at the end of its output.
double callgrindTotal(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    double summary = -1;
    while (std::getline(in, line)) {
        // A totals line wins at once; a summary line is only remembered in case no totals line
        // follows. The offsets skip the tags, so "totals: 1234" gives 1234.
        if (line.rfind("totals:", 0) == 0) return std::stod(line.substr(7));
        if (line.rfind("summary:", 0) == 0) summary = std::stod(line.substr(8));
    }
    if (summary < 0) throw std::runtime_error("no instruction count in " + path);
    return summary;
}

// Instructions and first-level instruction cache misses from cachegrind's summary.
std::pair<double, double> cachegrindTotals(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    // The events line names the columns and the summary line is matched to it by position, so it
    // has to come first: "events: Ir I1mr" and "summary: 900 12" give {900, 12}. A summary without
    // both columns is passed over.
    std::vector<std::string> events;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string tag;
        fields >> tag;
        if (tag == "events:") {
            for (std::string name; fields >> name;) events.push_back(name);
        } else if (tag == "summary:") {
            double instructions = -1;
            double misses = -1;
            double value = 0;
            for (std::size_t i = 0; fields >> value && i < events.size(); ++i) {
                if (events[i] == "Ir") instructions = value;
                if (events[i] == "I1mr") misses = value;
            }
            if (instructions >= 0 && misses >= 0) return {instructions, misses};
        }
    }
    throw std::runtime_error("no instruction cache figures in " + path);
}

// This is the child's whole environment, so PATH has to be handed on explicitly. HOME is the run's
// own directory, which keeps settings in the user's real home from being found through it.
std::vector<std::string> childEnvironment(const std::string& home, const EditorUnderTest& editor) {
    const char* path = std::getenv("PATH");
    std::vector<std::string> environment = {
        std::string("PATH=") + (path ? path : "/usr/local/bin:/usr/bin:/bin"),
        "HOME=" + home,
        "TERM=xterm-256color",
        "LANG=C.UTF-8",
        "LC_ALL=C.UTF-8",
        "KRX_SOUND=none",
    };
    environment.insert(environment.end(), editor.environment.begin(), editor.environment.end());
    return environment;
}

// Decodes a raw wait status, in which exit code and signal are packed: on Linux 256 reads as exit
// status 1, and 9 as signal 9.
std::string describeStatus(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

}  // namespace

Run runEditor(const EditorUnderTest& editor, const std::vector<Step>* session, const RunOptions& options,
              const std::string& message, const std::string& label) {
    const Timing timing = timingFor(options.measure);
    // Declared before the child and so destroyed after it: the directory is removed only once the
    // PtyChild is gone, whichever return is taken.
    TempDirectory directory;
    writeFile(directory.path() + "/" + kMessageFile, message);
    writeFile(directory.path() + "/krx.cfg", kKrxSettings);

    std::vector<std::string> argv = commandFor(editor, kMessageFile);
    std::string callgrindOut;
    std::string cachegrindOut;
    const std::string outDir = options.keepDirectory.empty() ? directory.path() : options.keepDirectory;
    if (options.measure == Measure::Instructions) {
        // Made absolute because the child runs in the temporary directory, where a relative
        // keepDirectory would point somewhere else.
        callgrindOut = fs::absolute(outDir + "/callgrind.out." + editor.name + "." + label).string();
        const std::vector<std::string> valgrind = {
            "valgrind", "--tool=callgrind", "--collect-atstart=yes", "-q",
            "--log-file=" + directory.path() + "/valgrind.log",
            "--callgrind-out-file=" + callgrindOut,
        };
        // Goes in front, so valgrind is the program started and the editor's command becomes its
        // arguments. Its log goes to a file, apart from the terminal output being counted.
        argv.insert(argv.begin(), valgrind.begin(), valgrind.end());
    } else if (options.measure == Measure::Cache) {
        cachegrindOut = fs::absolute(outDir + "/cachegrind.out." + editor.name + "." + label).string();
        const std::vector<std::string> valgrind = {
            "valgrind", "--tool=cachegrind", "--cache-sim=yes", "-q",
            "--log-file=" + directory.path() + "/valgrind.log",
            "--cachegrind-out-file=" + cachegrindOut,
        };
        argv.insert(argv.begin(), valgrind.begin(), valgrind.end());
    }

    Run run;
    const std::string transcript = options.keepDirectory.empty()
        ? std::string() : options.keepDirectory + "/output." + editor.name + "." + label;
    PtyChild child({argv, childEnvironment(directory.path(), editor), directory.path(), 25, 80, transcript});
    Clock::time_point frame;
    const std::string shows = options.frameShows.empty() ? firstLine(message) : options.frameShows;
    if (!child.waitForFrame(shows, timing.frameQuiet, timing.frameTimeout, frame)) {
        run.error = "ended or timed out before a frame showing " + shows;
        return run;
    }
    // frame is the time of the last byte read, so the quiet spell that confirmed the frame is not
    // part of the startup time.
    run.startupMs = std::chrono::duration<double, std::milli>(frame - child.started()).count();
    if (session) {
        for (const auto& step : *session) {
            // Taken before the write, so that the difference after settling is this step's output
            // alone.
            const long before = child.outputBytes();
            const Clock::time_point written = Clock::now();
            // The cursor key mode is asked for at every step, since the editor may switch it
            // during the session.
            child.write(keyBytes(step, child.applicationCursorKeys()));
            if (!child.settle(timing.quiet, timing.firstOutput)) {
                run.error = "the editor ended or never came to rest during the session";
                return run;
            }
            run.stepBytes[static_cast<std::size_t>(step.key)] += child.outputBytes() - before;
            // A step without output has no latency: lastByte would still be the time of an earlier
            // answer, before this write.
            if (child.outputBytes() > before) {
                run.latenciesMs.push_back(std::chrono::duration<double, std::milli>(child.lastByte() - written).count());
            }
        }
    }
    // Read while the editor is still running, as the reading is 0 once it has ended.
    run.peakRssKilobytes = child.peakRssKilobytes();
    for (const auto& step : editor.saveAndQuit) {
        child.write(step);
        // The result is ignored because the editor may rightly end here. Taking the maximum then
        // keeps a reading of 0 from replacing the earlier peak.
        child.settle(timing.quiet, timing.firstOutput);
        run.peakRssKilobytes = std::max(run.peakRssKilobytes, child.peakRssKilobytes());
    }
    if (!child.finish(timing.finish, run.usage)) {
        run.error = "did not quit after the save-and-quit keys";
        return run;
    }
    // Any nonzero status counts as failure, whether an exit code or a signal, so a crash while
    // saving gives no complete run.
    if (run.usage.status != 0) {
        run.error = "ended with " + describeStatus(run.usage.status);
        return run;
    }
    // Taken after finish, which reads to the end of the output, so what the editor writes while
    // leaving is included.
    run.outputBytes = child.outputBytes();
    const std::string savedPath = directory.path() + "/" + kMessageFile;
    struct stat saved{};
    // If the file is gone, savedBytes stays at -1, which differs from an empty file's 0.
    if (stat(savedPath.c_str(), &saved) == 0) run.savedBytes = saved.st_size;
    if (!options.keepDirectory.empty()) {
        fs::copy_file(savedPath, options.keepDirectory + "/saved." + editor.name + "." + label,
                      fs::copy_options::overwrite_existing);
    }
    // Parsed only now because valgrind writes its totals when the program under it ends.
    if (!callgrindOut.empty()) run.instructions = callgrindTotal(callgrindOut);
    if (!cachegrindOut.empty()) std::tie(run.instructions, run.icacheMisses) = cachegrindTotals(cachegrindOut);
    return run;
}

namespace {

// A name with a slash is checked as a path and never searched for; other names are tried in each
// nonempty PATH entry in order.
bool onPath(const std::string& program) {
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

}  // namespace

void ensureProgram(const std::string& program, const std::string& package) {
    if (onPath(program)) return;
    if (package.empty()) throw std::runtime_error(program + " not found");
    if (geteuid() != 0) throw std::runtime_error(program + " not found; install it: sudo apt-get install " + package);
    std::cerr << "installing " << package << "\n";
    const pid_t pid = fork();
    if (pid == 0) {
        // Sends apt-get's standard output to standard error, so it does not mix with the figures
        // printed on standard output.
        dup2(2, 1);
        setenv("DEBIAN_FRONTEND", "noninteractive", 1);
        execlp("apt-get", "apt-get", "install", "-y", "-qq", package.c_str(), static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit leaves out the exit handlers and the flushing of
        // stream buffers that the fork copied from the parent.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Success is judged by looking for the program again; the installer's exit status is not
    // consulted.
    if (!onPath(program)) throw std::runtime_error("could not install " + package);
}

}  // namespace krx::bench
