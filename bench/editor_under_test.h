#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace krx::bench {

// An editor under test: how to start it on a file and how to make it save and quit.
struct EditorUnderTest {
    std::string name;
    // "{}" stands for the file name; without it the name goes last.
    std::vector<std::string> command;
    // Each step is written at once; the output settles before the next one.
    std::vector<std::string> saveAndQuit;
    // A Debian package that provides command[0], installed when missing.
    std::string package;
    // False for the idle stand-in, which saves the file as it found it.
    bool edits = true;
    // NAME=VALUE settings added to the editor's environment.
    std::vector<std::string> environment;
};

// Where the programs built beside the benchmark are.
struct BuiltPrograms {
    std::string krx;
    std::string idle;
};

// Blank-separated steps. In a step: \e Esc, \r, \n, \t, \s blank, \\, \^, \xHH, and
// ^X for Ctrl+X (^? is Del). Throws std::invalid_argument on a malformed step.
std::vector<std::string> parseRecipe(std::string_view recipe);

// "krx", "nano", "ne" or "idle"; nothing for another name.
std::optional<EditorUnderTest> presetEditor(std::string_view name, const BuiltPrograms& built);

// A preset by name, else the blank-separated command with the given recipe.
EditorUnderTest editorFromCommand(std::string_view command, const BuiltPrograms& built);

// The command for a file, "{}" replaced or the file appended.
std::vector<std::string> commandFor(const EditorUnderTest& editor, const std::string& file);

}  // namespace krx::bench
