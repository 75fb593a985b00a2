/*
 * Holds the table of keys and lays it out as the two-column text of a message box. keyListBox
 * passes the table to keyListText, which pads entries through entryText and pairs neighbours
 * within a group, so the order of entries decides what stands side by side.
 */
#include "app/key_list.h"

#include <algorithm>

#include "app/line_text.h"

namespace krx::app {

namespace {

// Half a line of the box: an entry's keys, then from this column on what they do.
constexpr std::size_t kDoesColumn = 18;
// An entry must stay below this width to share a line: "F3, Shift+F3" takes 18 + 19 = 37 and fits,
// "Alt+P" takes 18 + 20 = 38 and stands alone.
constexpr std::size_t kHalfWidth = 38;

// Keys too long for the column push the description right but keep one blank. "Ctrl+Left, Right"
// is 17 with its leading blank, so it still ends exactly at column 18.
std::string entryText(const KeyEntry& entry) {
    std::string text = " " + std::string(entry.keys);
    text.resize(std::max(text.size() + 1, kDoesColumn), ' ');
    return text + std::string(entry.does);
}

// For text of blanks only, npos + 1 wraps to 0 and the result is empty.
std::string trimmed(const std::string& text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

}  // namespace

const std::vector<KeyGroup>& keyGroups() {
    // Built once, on the first call, so the returned reference stays valid.
    static const std::vector<KeyGroup> groups = {
        {"Leaving and saving", {
            {"Alt, F, X", "Exit: save, leave"},
            {"Ctrl+S", "save, go on editing"},
            {"Alt, F, Q", "Quit: leave unsaved"},
            {"Alt, F, A", "Save As"},
            {"Ctrl+F4", "close the window"},
            {"Alt, F, O", "Open"},
        }},
        {"Finding", {
            {"Ctrl+F", "find"},
            {"F3, Shift+F3", "find next, previous"},
            {"Ctrl+R", "replace"},
            {"Ctrl+G", "go to line"},
        }},
        {"Editing", {
            {"Shift+arrows", "mark a block"},
            {"Shift+Del", "cut the block"},
            {"Ctrl+Ins", "copy the block"},
            {"Shift+Ins", "paste"},
            {"Alt+Backspace", "undo (or Ctrl+Z)"},
            {"Ctrl+Y", "redo"},
            {"Ctrl+Left, Right", "word left, right"},
            {"Ctrl+Del", "delete word right"},
            {"Home, End", "line start, end"},
            {"Ctrl+Backspace", "delete word left"},
            {"Ctrl+Home, End", "text start, end"},
            {"PgUp, PgDn", "page up, down"},
        }},
        {"Writing replies", {
            {"Alt+P", "rewrap the paragraph"},
            {"F7", "check the spelling"},
            {"Ctrl+O", "insert a file"},
        }},
        {"Menus and dialogs", {
            {"Alt+letter", "menu (Esc, letter)"},
            {"F10", "menu bar"},
            {"Tab, Shift+Tab", "move the focus"},
            {"F1", "this list"},
        }},
    };
    return groups;
}

std::string keyListText(const std::vector<KeyGroup>& groups) {
    std::string text;
    auto line = [&text](std::string_view content) {
        if (!text.empty()) text += kLineBreak;
        text += content;
    };
    for (const KeyGroup& group : groups) {
        line(group.heading);
        std::string left;
        for (const KeyEntry& entry : group.entries) {
            const std::string shown = entryText(entry);
            // The left half keeps a blank between it and the right one.
            if (shown.size() >= kHalfWidth) {
                // A waiting left half goes out first, or the long entry would overtake it.
                if (!left.empty()) line(trimmed(left));
                line(shown);
                left.clear();
            } else if (left.empty()) {
                left = shown;
                left.resize(kHalfWidth, ' ');
            } else {
                line(left + shown);
                left.clear();
            }
        }
        // An entry without a partner is written before the next heading, so no pair spans two
        // groups.
        if (!left.empty()) line(trimmed(left));
    }
    return text;
}

HelpBox keyListBox() { return {keyListText(keyGroups()), " Keys "}; }

}  // namespace krx::app
