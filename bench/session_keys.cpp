/*
 * Builds the fixed list of keys for the editing session, counts it and turns its steps into
 * terminal input. sessionSteps keeps typed text in bursts and oneKeyPerStep splits them; the
 * counts agree for both forms, because text is counted by the character. keyBytes works on one
 * step at a time, since the child may change its cursor key mode between steps.
 */
#include "bench/session_keys.h"

#include "bench/mail_text.h"

namespace krx::bench {

// Twenty rounds of: open a line, type two lines of 50 characters, walk down the text and
// along a line, break two more lines. 2,000 typed characters in 40 bursts, 500 arrows,
// 100 Enters. Lines stay under 76 columns, so no editor has to scroll sideways.
std::vector<Step> sessionSteps() {
    MailText words(7);
    std::vector<Step> steps;
    auto keys = [&steps](Key key, int count) {
        for (int i = 0; i < count; ++i) steps.push_back({key, {}});
    };
    // Each round has 100 typed characters, 5 Enters and 1 + 10 + 6 + 6 + 2 = 25 arrows; changing
    // one changes the totals.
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

std::vector<Step> oneKeyPerStep(const std::vector<Step>& steps) {
    std::vector<Step> keys;
    for (const auto& step : steps) {
        if (step.key != Key::Text) {
            keys.push_back(step);
            continue;
        }
        for (char c : step.text) keys.push_back({Key::Text, std::string(1, c)});
    }
    return keys;
}

std::array<std::size_t, kKeyKinds> keystrokesByKind(const std::vector<Step>& steps) {
    std::array<std::size_t, kKeyKinds> counts{};
    for (const auto& step : steps) {
        // The enum value is the index, so kKeyKinds must grow with Key or this writes past the
        // array.
        counts[static_cast<std::size_t>(step.key)] += step.key == Key::Text ? step.text.size() : 1;
    }
    return counts;
}

std::size_t keystrokes(const std::vector<Step>& steps) {
    std::size_t count = 0;
    for (std::size_t kind : keystrokesByKind(steps)) count += kind;
    return count;
}

std::size_t addedBytes(const std::vector<Step>& steps) {
    std::size_t count = 0;
    for (const auto& step : steps) {
        if (step.key == Key::Text) count += step.text.size();
        // Arrows add nothing, so the full session gives 2,000 + 100 x 2 = 2,200 bytes.
        if (step.key == Key::Enter) count += 2;
    }
    return count;
}

std::string keyBytes(const Step& step, bool applicationCursor) {
    // Up is ESC O A in application mode and ESC [ A otherwise; text and Enter are the same in
    // both.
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

}  // namespace krx::bench
