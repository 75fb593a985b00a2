/*
 * Describes editors as data: the command that starts one and the bytes that make it save and quit.
 * editorFromCommand takes a preset when the whole text is a preset's name and otherwise splits the
 * text at blanks; parseRecipe splits in the same way and then decodes each step into raw bytes.
 * commandFor later puts the file name into the stored command. Malformed recipes and empty
 * commands throw std::invalid_argument.
 */
#include "bench/editor_under_test.h"

#include <stdexcept>

namespace krx::bench {

namespace {

// Runs of blanks count as one separator, and leading or trailing ones add no empty part. There is
// no quoting, so an argument cannot contain a blank.
std::vector<std::string> splitBlanks(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < text.size()) {
        if (text[start] == ' ') {
            ++start;
            continue;
        }
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        parts.emplace_back(text.substr(start, end - start));
        start = end;
    }
    return parts;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string parseStep(std::string_view step) {
    std::string bytes;
    for (std::size_t i = 0; i < step.size(); ++i) {
        const char c = step[i];
        if (c != '\\' && c != '^') {
            bytes += c;
            continue;
        }
        // Moves on to the character after the backslash or caret; a step that stops there is
        // rejected before step[i] could be read past its end.
        if (++i == step.size()) throw std::invalid_argument("recipe step ends in " + std::string(1, c));
        const char n = step[i];
        if (c == '^') {
            // Keeps the low five bits, as Ctrl does: X is 0x58 and gives 0x18, and a lower-case x
            // gives the same. Del does not fit this rule and has its own case.
            bytes += n == '?' ? '\x7f' : static_cast<char>(n & 0x1f);
            continue;
        }
        switch (n) {
        case 'e': bytes += '\x1b'; break;
        case 'r': bytes += '\r'; break;
        case 'n': bytes += '\n'; break;
        case 't': bytes += '\t'; break;
        // A blank needs an escape because steps are split at blanks before they are decoded.
        case 's': bytes += ' '; break;
        case '\\': bytes += '\\'; break;
        case '^': bytes += '^'; break;
        case 'x': {
            // A digit beyond the end of the step counts as -1, like a character that is not hex,
            // so one check covers both. For \x1b, high is 1 and low is 11, giving 27.
            const int high = i + 1 < step.size() ? hexDigit(step[i + 1]) : -1;
            const int low = i + 2 < step.size() ? hexDigit(step[i + 2]) : -1;
            if (high < 0 || low < 0) throw std::invalid_argument("recipe: \\x needs two hex digits");
            bytes += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default: throw std::invalid_argument("recipe: unknown escape \\" + std::string(1, n));
        }
    }
    return bytes;
}

}  // namespace

std::vector<std::string> parseRecipe(std::string_view recipe) {
    std::vector<std::string> steps;
    for (const auto& step : splitBlanks(recipe)) steps.push_back(parseStep(step));
    if (steps.empty()) throw std::invalid_argument("recipe: no steps");
    return steps;
}

std::optional<EditorUnderTest> presetEditor(std::string_view name, const BuiltPrograms& built) {
    // krx: Alt+F opens the File menu, X is Exit, which saves and leaves.
    if (name == "krx") return EditorUnderTest{"krx", {built.krx, "{}"}, parseRecipe("\\ef x"), "", true, {}};
    // nano: Ctrl+S saves without a question, Ctrl+X leaves; no rc files.
    if (name == "nano") return EditorUnderTest{"nano", {"nano", "--ignorercfile", "{}"}, parseRecipe("^S ^X"), "nano", true, {}};
    // ne: Meta+X is Save&Exit.
    if (name == "ne") return EditorUnderTest{"ne", {"ne", "{}"}, parseRecipe("\\ex"), "ne", true, {}};
    // idle: the reference that only waits, reads and answers; Esc x leaves.
    if (name == "idle") return EditorUnderTest{"idle", {built.idle, "{}"}, parseRecipe("\\ex"), "", false, {}};
    return std::nullopt;
}

EditorUnderTest editorFromCommand(std::string_view command, const BuiltPrograms& built) {
    if (auto preset = presetEditor(command, built)) return *preset;
    EditorUnderTest editor;
    editor.command = splitBlanks(command);
    if (editor.command.empty()) throw std::invalid_argument("empty editor command");
    const std::string& program = editor.command.front();
    // Without a slash, rfind returns npos, and adding 1 wraps to 0, which keeps the whole word;
    // "/usr/bin/vi" becomes "vi".
    editor.name = program.substr(program.rfind('/') + 1);
    // saveAndQuit is still empty here, so the caller has to supply a recipe before the editor can
    // be told to leave.
    return editor;
}

std::vector<std::string> commandFor(const EditorUnderTest& editor, const std::string& file) {
    std::vector<std::string> argv;
    bool placed = false;
    for (const auto& arg : editor.command) {
        // Only an argument that is exactly "{}" is replaced, each time it occurs; "--file={}" is
        // passed on as it is, and the file is then appended.
        if (arg == "{}") {
            argv.push_back(file);
            placed = true;
        } else {
            argv.push_back(arg);
        }
    }
    if (!placed) argv.push_back(file);
    return argv;
}

}  // namespace krx::bench
