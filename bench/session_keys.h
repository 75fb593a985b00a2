#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace krx::bench {

enum class Key { Text, Up, Down, Left, Right, Enter, Backspace, Delete, PageDown };
inline constexpr std::size_t kKeyKinds = 9;

// One write to the editor: a burst of typed text, or one key.
struct Step {
    Key key;
    std::string text;
};

// The fixed editing session every editor goes through, its typing in bursts of 50.
std::vector<Step> sessionSteps();
// A session that edits as people do: typing inside lines and inside a long paragraph,
// Enter, Backspace and Delete in the middle of the text, arrows and PgDn. For the text
// editingText() makes; one key per step.
std::vector<Step> editingSteps();
// A mail text of `bytes` bytes whose body starts with one paragraph of about 3,000
// bytes on a single line, as a mail reader's reply often holds, then lines of 72.
std::string editingText(std::size_t bytes);
// The same keys, one per step, as a person types them.
std::vector<Step> oneKeyPerStep(const std::vector<Step>& steps);
std::size_t keystrokes(const std::vector<Step>& steps);
// Keystrokes by kind of key, indexed by Key.
std::array<std::size_t, kKeyKinds> keystrokesByKind(const std::vector<Step>& steps);
// How many bytes the session adds to the file: the typing, and CR LF for each Enter,
// less what Backspace and Delete take (the session deletes no line breaks).
long addedBytes(const std::vector<Step>& steps);

// What an xterm sends for the step, with cursor keys in the mode the child asked for.
std::string keyBytes(const Step& step, bool applicationCursor);

}  // namespace krx::bench
