// Runs an editor through a fixed editing session in a pseudo-terminal and prints what it
// cost: time to the first frame, CPU and terminal output per keystroke, peak memory, or
// instructions per keystroke under callgrind. Other editors run the same session in
// alternating rounds for comparison. It prints figures and never judges them.
//
// How the figures are taken:
// - Each run starts the editor afresh in a new directory on a 30,000-byte mail text with
//   CR LF line ends, in an 80 x 25 pseudo-terminal with TERM=xterm-256color.
// - First frame: the output holds the file's first line, and then the editor has written
//   nothing for 100 ms and is asleep (blocked, waiting for a key). Startup is the time
//   from the fork to the last byte before that quiet spell.
// - Each key of the session is written on its own, as a person types, and the next one
//   waits until the editor has answered, gone quiet for 10 ms and is asleep: every key
//   costs a frame. With --bursts each run of typed text is written at once instead, 50
//   keys to a write, which lets an editor draw one frame for many keys.
// - A baseline run starts the editor and saves and quits at once. CPU (user + system,
//   from wait4), bytes written to the terminal and, under callgrind, instructions are
//   session minus baseline, divided by the session's keystrokes. Peak RSS is the
//   session run's VmHWM, read just before it quits (ru_maxrss would also count the
//   benchmark's own pages that the fork copied before the exec).
// - Latency: for each key that drew something, from its write to the last byte of its
//   answer; the 95th percentile over the session.
// - With --edits the session edits as people do (typing inside lines and inside a long
//   paragraph, Enter, Backspace and Delete in the middle, arrows, PgDn), one key per
//   write, on a text whose body opens with a 3,000-byte paragraph on one line.
// - With --cachegrind, instructions and first-level instruction cache misses per key
//   come from cachegrind's simulated caches (session minus baseline, as above).
// - Rounds alternate the editors; the figures are medians over the rounds.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/editor_run.h"
#include "bench/editor_under_test.h"
#include "bench/figures.h"
#include "bench/mail_text.h"
#include "bench/session_keys.h"

namespace {

using namespace krx::bench;
namespace fs = std::filesystem;

// The session adds 2,200 bytes (typing, and CR LF for each Enter); the text must stay
// within krx's limit of 32,767 bytes, or krx would refuse part of the session.
constexpr std::size_t kFileBytes = 30000;

struct Config {
    std::vector<EditorUnderTest> editors;  // the first is the one under test
    int rounds = 0;
    RunOptions run;
    bool bursts = false;
    bool edits = false;
    bool verbose = false;
};

struct Figures {
    std::vector<double> startupMs;
    std::vector<double> cpuPerKey;
    std::vector<double> bytesPerKey;
    std::vector<double> rssMiB;
    std::vector<double> instructionsPerKey;
    std::vector<double> baselineInstructions;
    std::vector<double> missesPerKey;
    std::vector<double> latencyP95Ms;
    int failures = 0;
};

void usage(std::ostream& out) {
    out << "usage: bench_session [--cmd COMMAND] [--keys RECIPE] [--vs COMMAND [--keys RECIPE]]...\n"
           "                     [--rounds N] [--bursts | --edits] [--callgrind | --cachegrind]\n"
           "                     [--keep DIR] [--verbose]\n"
           "COMMAND is krx, nano, ne, idle (the least an editor does per key: wait, read,\n"
           "answer with one byte), or a command split at blanks, with {} for the file\n"
           "(appended when absent). The default is the krx built beside this program.\n"
           "RECIPE is the save-and-quit keys: blank-separated steps, each written at once;\n"
           "\\e Esc, \\r, \\t, \\s blank, \\xHH, ^X Ctrl+X. Presets: krx '\\ef x', nano '^S ^X',\n"
           "ne '\\ex'.\n"
           "--bursts writes each run of typed text at once rather than one key per write.\n"
           "--edits runs the session that edits inside the text (see the opening comment).\n"
           "--cachegrind counts instructions and instruction cache misses with cachegrind.\n"
           "--callgrind counts instructions with valgrind instead of timing (1 round unless\n"
           "--rounds). --keep DIR keeps there each run's saved file, all it wrote to the\n"
           "terminal, and the callgrind outputs (see bench/annotate). --verbose prints each\n"
           "run's raw figures and the output per kind of key.\n";
}

Config parseArguments(int argc, char** argv) {
    const BuiltPrograms built = builtBesideUs();
    Config config;
    config.editors.push_back(*presetEditor("krx", built));
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--cmd") {
            config.editors.front() = editorFromCommand(value(), built);
        } else if (arg == "--vs") {
            config.editors.push_back(editorFromCommand(value(), built));
        } else if (arg == "--keys") {
            config.editors.back().saveAndQuit = parseRecipe(value());
        } else if (arg == "--rounds") {
            config.rounds = std::stoi(value());
        } else if (arg == "--bursts") {
            config.bursts = true;
        } else if (arg == "--edits") {
            config.edits = true;
        } else if (arg == "--callgrind") {
            config.run.measure = Measure::Instructions;
        } else if (arg == "--cachegrind") {
            config.run.measure = Measure::Cache;
        } else if (arg == "--keep") {
            config.run.keepDirectory = value();
        } else if (arg == "--verbose") {
            config.verbose = true;
        } else if (arg == "--help" || arg == "-h") {
            usage(std::cout);
            std::exit(0);
        } else {
            throw std::invalid_argument("unknown argument " + arg);
        }
    }
    if (config.rounds <= 0) config.rounds = config.run.measure == Measure::Time ? 5 : 1;
    if (config.bursts && config.edits) throw std::invalid_argument("--bursts and --edits are two sessions");
    for (const auto& editor : config.editors) {
        if (editor.saveAndQuit.empty()) throw std::invalid_argument(editor.name + " needs --keys");
    }
    std::map<std::string, int> seen;
    for (auto& editor : config.editors) {
        if (seen[editor.name]++) editor.name += "#" + std::to_string(seen[editor.name]);
    }
    return config;
}

// Output bytes per keystroke of each kind, arrows taken together.
std::string stepBreakdown(const Run& run, const std::array<std::size_t, kKeyKinds>& counts) {
    auto perKey = [&](std::initializer_list<Key> keys) {
        double bytes = 0;
        double count = 0;
        for (Key key : keys) {
            bytes += static_cast<double>(run.stepBytes[static_cast<std::size_t>(key)]);
            count += static_cast<double>(counts[static_cast<std::size_t>(key)]);
        }
        return fixed(count > 0 ? bytes / count : 0, 1);
    };
    return "typed " + perKey({Key::Text}) + " B, arrows " + perKey({Key::Up, Key::Down, Key::Left, Key::Right}) +
           " B, Enter " + perKey({Key::Enter}) + " B, Backspace and Delete " + perKey({Key::Backspace, Key::Delete}) +
           " B, PgDn " + perKey({Key::PageDown}) + " B";
}

const char* measureName(Measure measure) {
    return measure == Measure::Instructions ? "callgrind" : measure == Measure::Cache ? "cachegrind" : "timed";
}

double percentile95(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * 95 / 100)];
}

void report(const Config& config, const std::vector<Figures>& figures, std::size_t keys) {
    const Measure measure = config.run.measure;
    std::vector<std::size_t> widths;
    if (measure == Measure::Time) {
        std::cout << "\n                startup ms  CPU us/key  out B/key  peak RSS MiB  p95 latency ms\n";
        widths = {10, 12, 11, 14, 16};
    } else if (measure == Measure::Instructions) {
        std::cout << "\n                 instr/key  start+quit instr\n";
        widths = {10, 18};
    } else {
        std::cout << "\n                 instr/key  I1 misses/key\n";
        widths = {10, 15};
    }
    const std::vector<int> decimals = measure == Measure::Time ? std::vector<int>{1, 1, 1, 1, 1}
                                                               : std::vector<int>{0, measure == Measure::Cache ? 1 : 0};
    std::vector<std::vector<double>> medians;
    for (std::size_t e = 0; e < config.editors.size(); ++e) {
        const Figures& f = figures[e];
        std::vector<double> row;
        if (measure == Measure::Time) {
            row = {median(f.startupMs), median(f.cpuPerKey), median(f.bytesPerKey), median(f.rssMiB), median(f.latencyP95Ms)};
        } else if (measure == Measure::Instructions) {
            row = {median(f.instructionsPerKey), median(f.baselineInstructions)};
        } else {
            row = {median(f.instructionsPerKey), median(f.missesPerKey)};
        }
        medians.push_back(row);
        std::cout << config.editors[e].name << std::string(16 - std::min<std::size_t>(15, config.editors[e].name.size()), ' ');
        if (f.cpuPerKey.empty()) {
            std::cout << "no complete round\n";
            continue;
        }
        for (std::size_t c = 0; c < row.size(); ++c) std::cout << column(fixed(row[c], decimals[c]), widths[c]);
        if (f.failures > 0) std::cout << "  (" << f.failures << " round(s) failed)";
        std::cout << "\n";
    }
    for (std::size_t e = 1; e < config.editors.size(); ++e) {
        const std::string label = config.editors[0].name + "/" + config.editors[e].name;
        std::cout << label << std::string(16 - std::min<std::size_t>(15, label.size()), ' ');
        for (std::size_t c = 0; c < medians[0].size(); ++c) {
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
        const bool timed = config.run.measure == Measure::Time;
        for (const auto& editor : config.editors) ensureProgram(editor.command.front(), editor.package);
        if (!timed) ensureProgram("valgrind", "valgrind");
        if (!config.run.keepDirectory.empty()) fs::create_directories(config.run.keepDirectory);

        const std::string message = config.edits ? editingText(kFileBytes) : MailText(1).message(kFileBytes);
        const std::vector<Step> session = config.edits    ? editingSteps()
                                          : config.bursts ? sessionSteps()
                                                          : oneKeyPerStep(sessionSteps());
        const std::size_t keys = keystrokes(session);
        const long added = addedBytes(session);
        const auto byKind = keystrokesByKind(session);
        const auto count = [&byKind](Key key) { return byKind[static_cast<std::size_t>(key)]; };
        std::cout << "session: " << (timed ? "timed" : measureName(config.run.measure)) << ", " << config.rounds
                  << " round(s); 80 x 25, TERM=xterm-256color; " << message.size() << "-byte CR LF file; " << keys
                  << " keystrokes (" << count(Key::Text) << " typed "
                  << (config.bursts ? "in bursts of 50" : "one per write") << ", "
                  << count(Key::Up) + count(Key::Down) + count(Key::Left) + count(Key::Right) << " arrows, "
                  << count(Key::Enter) << " Enters, " << count(Key::Backspace) + count(Key::Delete)
                  << " Backspaces and Deletes, " << count(Key::PageDown) << " PgDn; "
                  << (config.edits ? "editing inside the text" : "typing at line ends") << ")\n";
        for (const auto& editor : config.editors) {
            std::cout << "  " << editor.name << ":";
            for (const auto& arg : commandFor(editor, kMessageFile)) std::cout << " " << arg;
            std::cout << std::endl;
        }

        if (timed) {
            for (const auto& editor : config.editors) runEditor(editor, nullptr, config.run, message, "warmup");
        }
        std::vector<Figures> figures(config.editors.size());
        const std::size_t editors = config.editors.size();
        for (int round = 0; round < config.rounds; ++round) {
            for (std::size_t k = 0; k < editors; ++k) {
                const std::size_t e = (static_cast<std::size_t>(round) + k) % editors;
                const EditorUnderTest& editor = config.editors[e];
                const std::string tag = std::to_string(round + 1);
                const Run base = runEditor(editor, nullptr, config.run, message, "baseline." + tag);
                const Run full = runEditor(editor, &session, config.run, message, "session." + tag);
                Figures& f = figures[e];
                if (!base.error.empty() || !full.error.empty()) {
                    std::cerr << editor.name << " round " << tag << ": "
                              << (base.error.empty() ? "session " + full.error : "baseline " + base.error) << "\n";
                    ++f.failures;
                    continue;
                }
                const long expected = static_cast<long>(message.size()) + added;
                if (editor.edits && (full.savedBytes < expected || full.savedBytes > expected + 2)) {
                    std::cerr << "warning: " << editor.name << " round " << tag << " saved " << full.savedBytes
                              << " bytes, expected " << expected << " (+2 for a final line end)\n";
                }
                const double perKey = 1.0 / static_cast<double>(keys);
                f.startupMs.push_back(base.startupMs);
                f.startupMs.push_back(full.startupMs);
                f.cpuPerKey.push_back(static_cast<double>(full.usage.cpuMicroseconds - base.usage.cpuMicroseconds) * perKey);
                f.bytesPerKey.push_back(static_cast<double>(full.outputBytes - base.outputBytes) * perKey);
                f.rssMiB.push_back(static_cast<double>(full.peakRssKilobytes) / 1024.0);
                f.instructionsPerKey.push_back((full.instructions - base.instructions) * perKey);
                f.baselineInstructions.push_back(base.instructions);
                f.missesPerKey.push_back((full.icacheMisses - base.icacheMisses) * perKey);
                f.latencyP95Ms.push_back(percentile95(full.latenciesMs));
                if (config.verbose) {
                    std::cerr << editor.name << " round " << tag << ": startup " << fixed(base.startupMs, 1) << "/"
                              << fixed(full.startupMs, 1) << " ms, cpu " << base.usage.cpuMicroseconds << "/"
                              << full.usage.cpuMicroseconds << " us (system " << base.usage.systemMicroseconds << "/"
                              << full.usage.systemMicroseconds << "), out " << base.outputBytes << "/"
                              << full.outputBytes << " B, rss " << full.peakRssKilobytes << " KiB, saved "
                              << full.savedBytes << " B";
                    if (!timed) std::cerr << ", instr " << fixed(base.instructions, 0) << "/" << fixed(full.instructions, 0);
                    if (config.run.measure == Measure::Cache) {
                        std::cerr << ", I1 misses " << fixed(base.icacheMisses, 0) << "/" << fixed(full.icacheMisses, 0);
                    }
                    std::cerr << "\n  output per key: " << stepBreakdown(full, byKind) << "\n";
                }
            }
        }
        report(config, figures, keys);
        if (!config.run.keepDirectory.empty()) std::cout << "saved files and outputs kept in " << config.run.keepDirectory << "\n";
        const bool complete = std::all_of(figures.begin(), figures.end(),
                                          [](const Figures& f) { return !f.cpuPerKey.empty(); });
        return complete ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "bench_session: " << error.what() << "\n";
        usage(std::cerr);
        return 2;
    }
}
