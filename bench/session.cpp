// Runs an editor through a fixed editing session in a pseudo-terminal and prints what it
// cost: time to the first frame, CPU and terminal output per keystroke, peak memory, or
// instructions per keystroke under callgrind. Other editors run the same session in
// alternating rounds for comparison. It prints figures and never judges them.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/editor_spec.h"
#include "bench/mail_text.h"
#include "bench/pty_child.h"

namespace {

using namespace krx::bench;
using std::chrono::milliseconds;
namespace fs = std::filesystem;

// The session adds 2,200 bytes (typing, and CR LF for each Enter); the text must stay
// within krx's limit of 32,767 bytes, or krx would refuse part of the session.
constexpr std::size_t kFileBytes = 30000;
constexpr const char* kFileName = "msg.txt";
// Sound off, so no cue holds up start or leaving; it also spares krx writing the file.
constexpr const char* kKrxSettings = " 7 \r\n 8 \r\n 0 \r\n 0 \r\n";

enum class Key { Text, Up, Down, Left, Right, Enter };

struct Step {
    Key key;
    std::string text;
};

// Twenty rounds of: open a line, type two lines of 50 characters, walk down the text and
// along a line, break two more lines. 2,000 typed characters in 40 bursts, 500 arrows,
// 100 Enters. Lines stay under 76 columns, so no editor has to scroll sideways.
std::vector<Step> sessionSteps() {
    MailText words(7);
    std::vector<Step> steps;
    auto keys = [&steps](Key key, int count) {
        for (int i = 0; i < count; ++i) steps.push_back({key, {}});
    };
    for (int round = 0; round < 20; ++round) {
        keys(Key::Enter, 1);
        keys(Key::Up, 1);
        steps.push_back({Key::Text, words.phrase(50)});
        keys(Key::Enter, 1);
        steps.push_back({Key::Text, words.phrase(50)});
        keys(Key::Enter, 1);
        keys(Key::Down, 10);
        keys(Key::Right, 6);
        keys(Key::Left, 6);
        keys(Key::Enter, 1);
        keys(Key::Down, 2);
        keys(Key::Enter, 1);
    }
    return steps;
}

std::size_t keystrokes(const std::vector<Step>& steps) {
    std::size_t count = 0;
    for (const auto& step : steps) count += step.key == Key::Text ? step.text.size() : 1;
    return count;
}

// What an xterm sends for the key, with cursor keys in the mode the child asked for.
std::string keyBytes(const Step& step, bool applicationCursor) {
    const std::string prefix = applicationCursor ? "\x1bO" : "\x1b[";
    switch (step.key) {
    case Key::Text: return step.text;
    case Key::Up: return prefix + "A";
    case Key::Down: return prefix + "B";
    case Key::Right: return prefix + "C";
    case Key::Left: return prefix + "D";
    case Key::Enter: return "\r";
    }
    return {};
}

enum class Measure { Time, Instructions };

struct Timing {
    milliseconds frameQuiet;
    milliseconds frameTimeout;
    milliseconds quiet;
    milliseconds firstOutput;
    milliseconds finish;
};

// Under valgrind everything runs some fifty times slower.
Timing timingFor(Measure measure) {
    if (measure == Measure::Instructions) {
        return {milliseconds(500), milliseconds(120000), milliseconds(50), milliseconds(5000),
                milliseconds(120000)};
    }
    return {milliseconds(100), milliseconds(10000), milliseconds(10), milliseconds(500),
            milliseconds(10000)};
}

struct Config {
    std::vector<EditorSpec> editors;  // the first is the one under test
    int rounds = 0;
    Measure measure = Measure::Time;
    std::string keepDirectory;
    bool verbose = false;
};

struct Run {
    std::string error;
    double startupMs = 0;
    ChildUsage usage;
    long outputBytes = 0;
    long savedBytes = -1;
    double instructions = 0;
};

class TempDirectory {
public:
    TempDirectory() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/krx-bench-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
        m_path = pattern;
    }
    ~TempDirectory() {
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
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string firstLine(const std::string& text) {
    return text.substr(0, text.find("\r\n"));
}

// The total of instructions executed that callgrind writes at the end of its output.
double callgrindTotal(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    double summary = -1;
    while (std::getline(in, line)) {
        if (line.rfind("totals:", 0) == 0) return std::stod(line.substr(7));
        if (line.rfind("summary:", 0) == 0) summary = std::stod(line.substr(8));
    }
    if (summary < 0) throw std::runtime_error("no instruction count in " + path);
    return summary;
}

std::vector<std::string> childEnvironment(const std::string& home) {
    const char* path = std::getenv("PATH");
    return {
        std::string("PATH=") + (path ? path : "/usr/local/bin:/usr/bin:/bin"),
        "HOME=" + home,
        "TERM=xterm-256color",
        "LANG=C.UTF-8",
        "LC_ALL=C.UTF-8",
        "KRX_SOUND=none",
    };
}

std::string describeStatus(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

Run runEditor(const EditorSpec& editor, const std::vector<Step>* session, const Config& config,
              const std::string& message, const std::string& label) {
    const Timing timing = timingFor(config.measure);
    TempDirectory directory;
    writeFile(directory.path() + "/" + kFileName, message);
    writeFile(directory.path() + "/krx.cfg", kKrxSettings);

    std::vector<std::string> argv = commandFor(editor, kFileName);
    std::string callgrindOut;
    if (config.measure == Measure::Instructions) {
        const std::string outDir = config.keepDirectory.empty() ? directory.path() : config.keepDirectory;
        callgrindOut = fs::absolute(outDir + "/callgrind.out." + editor.name + "." + label).string();
        const std::vector<std::string> valgrind = {
            "valgrind", "--tool=callgrind", "--collect-atstart=yes", "-q",
            "--log-file=" + directory.path() + "/valgrind.log",
            "--callgrind-out-file=" + callgrindOut,
        };
        argv.insert(argv.begin(), valgrind.begin(), valgrind.end());
    }

    Run run;
    const std::string transcript = config.keepDirectory.empty()
        ? std::string() : config.keepDirectory + "/output." + editor.name + "." + label;
    PtyChild child({argv, childEnvironment(directory.path()), directory.path(), 25, 80, transcript});
    Clock::time_point frame;
    if (!child.waitForFrame(firstLine(message), timing.frameQuiet, timing.frameTimeout, frame)) {
        run.error = "ended or timed out before a frame showing the file's first line";
        return run;
    }
    run.startupMs = std::chrono::duration<double, std::milli>(frame - child.started()).count();
    if (session) {
        for (const auto& step : *session) {
            child.write(keyBytes(step, child.applicationCursorKeys()));
            if (!child.settle(timing.quiet, timing.firstOutput)) {
                run.error = "the editor ended or never came to rest during the session";
                return run;
            }
        }
    }
    for (const auto& step : editor.saveAndQuit) {
        child.write(step);
        child.settle(timing.quiet, timing.firstOutput);
    }
    if (!child.finish(timing.finish, run.usage)) {
        run.error = "did not quit after the save-and-quit keys";
        return run;
    }
    if (run.usage.status != 0) {
        run.error = "ended with " + describeStatus(run.usage.status);
        return run;
    }
    run.outputBytes = child.outputBytes();
    const std::string savedPath = directory.path() + "/" + kFileName;
    struct stat saved{};
    if (stat(savedPath.c_str(), &saved) == 0) run.savedBytes = saved.st_size;
    if (!config.keepDirectory.empty()) {
        fs::copy_file(savedPath, config.keepDirectory + "/saved." + editor.name + "." + label,
                      fs::copy_options::overwrite_existing);
    }
    if (!callgrindOut.empty()) run.instructions = callgrindTotal(callgrindOut);
    return run;
}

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

// Installs a Debian package when the program is missing and we may.
void ensureProgram(const std::string& program, const std::string& package) {
    if (onPath(program)) return;
    if (package.empty()) throw std::runtime_error(program + " not found");
    if (geteuid() != 0) throw std::runtime_error(program + " not found; install it: sudo apt-get install " + package);
    std::cerr << "installing " << package << "\n";
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(2, 1);
        setenv("DEBIAN_FRONTEND", "noninteractive", 1);
        execlp("apt-get", "apt-get", "install", "-y", "-qq", package.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!onPath(program)) throw std::runtime_error("could not install " + package);
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

struct Figures {
    std::vector<double> startupMs;
    std::vector<double> cpuPerKey;
    std::vector<double> bytesPerKey;
    std::vector<double> rssMiB;
    std::vector<double> instructionsPerKey;
    std::vector<double> baselineInstructions;
    int failures = 0;
};

std::string krxBesideUs() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return "krx";
    return (self.parent_path().parent_path() / "krx").string();
}

void usage(std::ostream& out) {
    out << "usage: bench_session [--cmd COMMAND] [--keys RECIPE] [--vs COMMAND [--keys RECIPE]]...\n"
           "                     [--rounds N] [--callgrind] [--keep DIR] [--verbose]\n"
           "COMMAND is krx, nano, ne, or a command split at blanks, with {} for the file\n"
           "(appended when absent). The default is the krx built beside this program.\n"
           "RECIPE is the save-and-quit keys: blank-separated steps, each written at once;\n"
           "\\e Esc, \\r, \\t, \\s blank, \\xHH, ^X Ctrl+X. Presets: krx '\\ef x', nano '^S ^X',\n"
           "ne '\\ex'.\n"
           "--callgrind counts instructions with valgrind instead of timing (1 round unless\n"
           "--rounds). --keep DIR keeps there each run's saved file, all it wrote to the\n"
           "terminal, and the callgrind outputs (see bench/annotate).\n";
}

Config parseArguments(int argc, char** argv) {
    const std::string krxPath = krxBesideUs();
    Config config;
    config.editors.push_back(*presetEditor("krx", krxPath));
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--cmd") {
            config.editors.front() = editorFromCommand(value(), krxPath);
        } else if (arg == "--vs") {
            config.editors.push_back(editorFromCommand(value(), krxPath));
        } else if (arg == "--keys") {
            config.editors.back().saveAndQuit = parseRecipe(value());
        } else if (arg == "--rounds") {
            config.rounds = std::stoi(value());
        } else if (arg == "--callgrind") {
            config.measure = Measure::Instructions;
        } else if (arg == "--keep") {
            config.keepDirectory = value();
        } else if (arg == "--verbose") {
            config.verbose = true;
        } else if (arg == "--help" || arg == "-h") {
            usage(std::cout);
            std::exit(0);
        } else {
            throw std::invalid_argument("unknown argument " + arg);
        }
    }
    if (config.rounds <= 0) config.rounds = config.measure == Measure::Instructions ? 1 : 5;
    for (const auto& editor : config.editors) {
        if (editor.saveAndQuit.empty()) throw std::invalid_argument(editor.name + " needs --keys");
    }
    std::map<std::string, int> seen;
    for (auto& editor : config.editors) {
        if (seen[editor.name]++) editor.name += "#" + std::to_string(seen[editor.name]);
    }
    return config;
}

std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string column(const std::string& text, std::size_t width) {
    return std::string(text.size() < width ? width - text.size() : 0, ' ') + text;
}

void report(const Config& config, const std::vector<Figures>& figures, std::size_t keys) {
    const bool timed = config.measure == Measure::Time;
    std::cout << (timed ? "\n                startup ms  CPU us/key  out B/key  peak RSS MiB\n"
                        : "\n                 instr/key  start+quit instr\n");
    std::vector<std::vector<double>> medians;
    for (std::size_t e = 0; e < config.editors.size(); ++e) {
        const Figures& f = figures[e];
        std::vector<double> row = timed
            ? std::vector<double>{median(f.startupMs), median(f.cpuPerKey), median(f.bytesPerKey), median(f.rssMiB)}
            : std::vector<double>{median(f.instructionsPerKey), median(f.baselineInstructions)};
        medians.push_back(row);
        std::cout << config.editors[e].name << std::string(16 - std::min<std::size_t>(15, config.editors[e].name.size()), ' ');
        if (f.cpuPerKey.empty() && f.instructionsPerKey.empty()) {
            std::cout << "no complete round\n";
            continue;
        }
        if (timed) {
            std::cout << column(fixed(row[0], 1), 10) << column(fixed(row[1], 1), 12)
                      << column(fixed(row[2], 1), 11) << column(fixed(row[3], 1), 14) << "\n";
        } else {
            std::cout << column(fixed(row[0], 0), 10) << column(fixed(row[1], 0), 18) << "\n";
        }
    }
    for (std::size_t e = 1; e < config.editors.size(); ++e) {
        const std::string label = config.editors[0].name + "/" + config.editors[e].name;
        std::cout << label << std::string(16 - std::min<std::size_t>(15, label.size()), ' ');
        const std::size_t columns = medians[0].size();
        const std::vector<std::size_t> widths = timed ? std::vector<std::size_t>{10, 12, 11, 14}
                                                      : std::vector<std::size_t>{10, 18};
        for (std::size_t c = 0; c < columns; ++c) {
            const double ours = medians[0][c];
            const double other = medians[e][c];
            std::cout << column(ours > 0 && other > 0 ? fixed(ours / other, 2) : "-", widths[c]);
        }
        std::cout << "\n";
    }
    std::cout << "(medians; per-key figures are session minus start-and-quit, over " << keys
              << " keystrokes)" << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Config config = parseArguments(argc, argv);
        const bool timed = config.measure == Measure::Time;
        for (const auto& editor : config.editors) ensureProgram(editor.command.front(), editor.package);
        if (!timed) ensureProgram("valgrind", "valgrind");
        if (!config.keepDirectory.empty()) fs::create_directories(config.keepDirectory);

        const std::string message = MailText(1).message(kFileBytes);
        const std::vector<Step> session = sessionSteps();
        const std::size_t keys = keystrokes(session);
        std::cout << "session: " << (timed ? "timed" : "callgrind") << ", " << config.rounds
                  << " round(s); 80 x 25, TERM=xterm-256color; " << kFileBytes
                  << "-byte CR LF file; " << keys
                  << " keystrokes (2000 typed in 40 bursts, 500 arrows, 100 Enters)\n";
        for (const auto& editor : config.editors) {
            std::cout << "  " << editor.name << ":";
            for (const auto& arg : commandFor(editor, kFileName)) std::cout << " " << arg;
            std::cout << std::endl;
        }

        if (timed) {
            for (const auto& editor : config.editors) runEditor(editor, nullptr, config, message, "warmup");
        }
        std::vector<Figures> figures(config.editors.size());
        const std::size_t count = config.editors.size();
        for (int round = 0; round < config.rounds; ++round) {
            for (std::size_t k = 0; k < count; ++k) {
                const std::size_t e = (static_cast<std::size_t>(round) + k) % count;
                const EditorSpec& editor = config.editors[e];
                const std::string tag = std::to_string(round + 1);
                const Run base = runEditor(editor, nullptr, config, message, "baseline." + tag);
                const Run full = runEditor(editor, &session, config, message, "session." + tag);
                Figures& f = figures[e];
                if (!base.error.empty() || !full.error.empty()) {
                    std::cerr << editor.name << " round " << tag << ": "
                              << (base.error.empty() ? "session " + full.error : "baseline " + base.error) << "\n";
                    ++f.failures;
                    continue;
                }
                const long expected = static_cast<long>(message.size() + keys - 500 + 100);
                if (full.savedBytes < expected || full.savedBytes > expected + 2) {
                    std::cerr << "warning: " << editor.name << " round " << tag << " saved " << full.savedBytes
                              << " bytes, expected " << expected << " (+2 for a final line end)\n";
                }
                const double perKey = 1.0 / static_cast<double>(keys);
                f.startupMs.push_back(base.startupMs);
                f.startupMs.push_back(full.startupMs);
                f.cpuPerKey.push_back(static_cast<double>(full.usage.cpuMicroseconds - base.usage.cpuMicroseconds) * perKey);
                f.bytesPerKey.push_back(static_cast<double>(full.outputBytes - base.outputBytes) * perKey);
                f.rssMiB.push_back(static_cast<double>(full.usage.peakRssKilobytes) / 1024.0);
                f.instructionsPerKey.push_back((full.instructions - base.instructions) * perKey);
                f.baselineInstructions.push_back(base.instructions);
                if (config.verbose) {
                    std::cerr << editor.name << " round " << tag << ": startup " << fixed(base.startupMs, 1) << "/"
                              << fixed(full.startupMs, 1) << " ms, cpu " << base.usage.cpuMicroseconds << "/"
                              << full.usage.cpuMicroseconds << " us, out " << base.outputBytes << "/"
                              << full.outputBytes << " B, rss " << full.usage.peakRssKilobytes << " KiB, saved "
                              << full.savedBytes << " B";
                    if (!timed) std::cerr << ", instr " << fixed(base.instructions, 0) << "/" << fixed(full.instructions, 0);
                    std::cerr << "\n";
                }
            }
        }
        report(config, figures, keys);
        if (!config.keepDirectory.empty()) std::cout << "saved files and outputs kept in " << config.keepDirectory << "\n";
        const bool complete = std::all_of(figures.begin(), figures.end(),
                                          [](const Figures& f) { return !f.cpuPerKey.empty(); });
        return complete ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "bench_session: " << error.what() << "\n";
        usage(std::cerr);
        return 2;
    }
}
