// Runs krx, GNU nano and ne through one short session on texts of 30,000 bytes, 1 MiB
// and 16 MiB and prints what each key cost at each size, so that the cost of a key on a
// long text can be set beside its cost on a short one and beside the other editors'.
// It prints figures and never judges them.
//
// The session, one key per write, each waiting until the editor has answered and gone
// quiet: the editor starts on the line in the middle of the text (+LINE), goes ten
// characters into it and types 100, pages down 20 times, goes to the end of the text,
// and finds a word that stands only at the text's start, so that the search wraps; then
// it saves and quits. krx runs with KRX_HOST=unix, which takes texts past 32,767 bytes.
// Startup is the time to the first frame showing the middle line; CPU, output and
// instructions per key are the session minus a start on the same line and a save and
// quit at once, divided by the session's keys; peak RSS is the session's VmHWM.

#include <algorithm>
#include <cstdio>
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

constexpr std::size_t kSizes[] = {30000, std::size_t{1} << 20, std::size_t{16} << 20};
// Stands once, in the text's third line.
constexpr std::string_view kWrappedWord = "Xylophone";

struct BigEditor {
    EditorUnderTest editor;
    // To the end of the text, and a find of `word` from there, key by key.
    std::vector<std::string> toEnd;
    std::vector<std::string> (*find)(std::string_view word);
};

std::vector<std::string> typed(std::string_view opener, std::string_view word, std::vector<std::string> after) {
    std::vector<std::string> keys = {std::string(opener)};
    for (char c : word) keys.emplace_back(1, c);
    keys.insert(keys.end(), after.begin(), after.end());
    return keys;
}

std::vector<BigEditor> editors(const BuiltPrograms& built) {
    const std::string ctrlEnd = "\x1b[1;5F";
    BigEditor krx{*presetEditor("krx", built), {ctrlEnd}, [](std::string_view word) {
                      // Ctrl+F opens Find; Enter finds.
                      return typed("\x06", word, {"\r"});
                  }};
    // The settings file the run's folder holds, as a user's would be there already: a
    // missing one is made, which is not start-up work.
    krx.editor.environment = {"KRX_HOST=unix", "KRX_CONFIG=krx.cfg"};
    BigEditor nano{*presetEditor("nano", built), {ctrlEnd}, [](std::string_view word) {
                       // ^W searches on past the end, saying so.
                       return typed("\x17", word, {"\r"});
                   }};
    // ne: End three times is the end of the text; a find that fails at the end wraps
    // when repeated with ^G.
    BigEditor ne{*presetEditor("ne", built), {"\x1bOF", "\x1bOF", "\x1bOF"}, [](std::string_view word) {
                     return typed("\x06", word, {"\r", "\x07"});
                 }};
    return {krx, nano, ne};
}

// The editor started on `line` (from 1): +LINE before the file.
EditorUnderTest startingOn(EditorUnderTest editor, std::size_t line) {
    auto file = std::find(editor.command.begin(), editor.command.end(), "{}");
    editor.command.insert(file, "+" + std::to_string(line));
    return editor;
}

std::vector<Step> session(const BigEditor& big, std::string_view phrase) {
    std::vector<Step> steps;
    for (int i = 0; i < 10; ++i) steps.push_back({Key::Right, {}});
    for (char c : phrase) steps.push_back({Key::Text, std::string(1, c)});
    for (int i = 0; i < 20; ++i) steps.push_back({Key::Text, "\x1b[6~"});
    for (const std::string& key : big.toEnd) steps.push_back({Key::Text, key});
    for (const std::string& key : big.find(kWrappedWord)) steps.push_back({Key::Text, key});
    return steps;
}

struct Text {
    std::string bytes;
    std::size_t middleLine;  // from 1
    std::string middleShows;  // the start of that line, to know the first frame by
};

Text textOf(std::size_t size) {
    std::string bytes = MailText(1).message(size - kWrappedWord.size() - 1);
    const std::size_t third = bytes.find("\r\n", bytes.find("\r\n") + 2) + 2;
    bytes.insert(third, std::string(kWrappedWord) + " ");
    const std::size_t lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    std::size_t line = lines / 2;
    std::size_t start = 0;
    for (std::size_t n = 1; n < line; ++n) start = bytes.find('\n', start) + 1;
    // A line of words: the first frame is known by its first 30 bytes.
    while (bytes.compare(start, 2, "\r\n") == 0 || bytes.find("\r\n", start) - start < 40) {
        start = bytes.find('\n', start) + 1;
        ++line;
    }
    std::string shows = bytes.substr(start, 30);
    return {std::move(bytes), line, std::move(shows)};
}

struct Figures {
    std::vector<double> startupMs, cpuPerKey, bytesPerKey, rssMiB, instructionsPerKey;
};

}  // namespace

int main(int argc, char** argv) {
    try {
        RunOptions options;
        int rounds = 3;
        std::string only;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--callgrind") {
                options.measure = Measure::Instructions;
                rounds = 1;
            } else if (arg == "--rounds" && i + 1 < argc) {
                rounds = std::stoi(argv[++i]);
            } else if (arg == "--only" && i + 1 < argc) {
                only = argv[++i];
            } else {
                std::cerr << "usage: bench_big [--callgrind] [--rounds N] [--only krx|nano|ne]\n";
                return 2;
            }
        }
        const bool timed = options.measure == Measure::Time;
        std::vector<BigEditor> all = editors(builtBesideUs());
        if (!only.empty()) {
            std::erase_if(all, [&](const BigEditor& big) { return big.editor.name != only; });
            if (all.empty()) throw std::invalid_argument("no editor " + only);
        }
        for (const BigEditor& big : all) ensureProgram(big.editor.command.front(), big.editor.package);
        if (!timed) ensureProgram("valgrind", "valgrind");
        const std::string phrase = MailText(7).phrase(100);
        std::cout << "big texts: " << (timed ? "timed" : "callgrind") << ", " << rounds
                  << " round(s); 80 x 25, TERM=xterm-256color; CR LF mail text; from its middle line:\n"
                     "10 Right, 100 typed, 20 PgDn, to the end, a find that wraps; one key per write\n";
        std::cout << (timed ? "\n                    startup ms  CPU us/key  out B/key  peak RSS MiB  keys\n"
                            : "\n                     instr/key  keys\n");
        for (const std::size_t size : kSizes) {
            const Text text = textOf(size);
            options.frameShows = text.middleShows;
            std::map<std::string, Figures> figures;
            for (int round = 0; round < rounds; ++round) {
                for (const BigEditor& big : all) {
                    const EditorUnderTest editor = startingOn(big.editor, text.middleLine);
                    const std::vector<Step> steps = session(big, phrase);
                    const std::string tag = std::to_string(size) + "." + std::to_string(round + 1);
                    const Run base = runEditor(editor, nullptr, options, text.bytes, "baseline." + tag);
                    const Run full = runEditor(editor, &steps, options, text.bytes, "session." + tag);
                    if (!base.error.empty() || !full.error.empty()) {
                        std::cerr << editor.name << " " << tag << ": " << base.error << full.error << "\n";
                        continue;
                    }
                    const double perKey = 1.0 / static_cast<double>(keystrokes(steps));
                    Figures& f = figures[editor.name];
                    f.startupMs.push_back(base.startupMs);
                    f.cpuPerKey.push_back(static_cast<double>(full.usage.cpuMicroseconds - base.usage.cpuMicroseconds) * perKey);
                    f.bytesPerKey.push_back(static_cast<double>(full.outputBytes - base.outputBytes) * perKey);
                    f.rssMiB.push_back(static_cast<double>(full.peakRssKilobytes) / 1024.0);
                    f.instructionsPerKey.push_back((full.instructions - base.instructions) * perKey);
                }
            }
            for (const BigEditor& big : all) {
                const std::string label = big.editor.name + " " + std::to_string(size / 1024) + " KiB";
                std::cout << label << std::string(20 - std::min<std::size_t>(19, label.size()), ' ');
                const Figures& f = figures[big.editor.name];
                if (f.cpuPerKey.empty()) {
                    std::cout << "no complete round\n";
                    continue;
                }
                const std::size_t keys = keystrokes(session(big, phrase));
                if (timed) {
                    std::cout << column(fixed(median(f.startupMs), 1), 10) << column(fixed(median(f.cpuPerKey), 1), 12)
                              << column(fixed(median(f.bytesPerKey), 1), 11) << column(fixed(median(f.rssMiB), 1), 14)
                              << column(std::to_string(keys), 6) << "\n";
                } else {
                    std::cout << column(fixed(median(f.instructionsPerKey), 0), 10) << column(std::to_string(keys), 6)
                              << "\n";
                }
            }
        }
        std::cout << "(medians over the rounds; per-key figures are session minus start-and-quit)" << std::endl;
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "bench_big: " << error.what() << "\n";
        return 2;
    }
}
