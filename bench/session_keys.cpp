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

std::string editingText(std::size_t bytes) {
    constexpr std::size_t kParagraph = 3000;
    std::string text = MailText(1).message(bytes - kParagraph - 2);
    const std::size_t body = text.find("\r\n\r\n") + 4;
    text.insert(body, MailText(3).phrase(kParagraph) + "\r\n");
    return text;
}

// Into the long paragraph, some way down its rows: type a sentence in it and fix a
// word. Then twenty rounds further down the text, a page at a time: into a line, type a
// few words in it, take some back with Backspace and Delete, break the line and join it
// again, and walk on. About 1,000 keys, half of them edits inside the text.
std::vector<Step> editingSteps() {
    MailText words(11);
    std::vector<Step> steps;
    auto keys = [&steps](Key key, int count) {
        for (int i = 0; i < count; ++i) steps.push_back({key, {}});
    };
    auto type = [&steps](const std::string& text) {
        for (char c : text) steps.push_back({Key::Text, std::string(1, c)});
    };
    keys(Key::Down, 14);
    keys(Key::Right, 30);
    type(words.phrase(120));
    keys(Key::Backspace, 8);
    type(words.phrase(8));
    keys(Key::Left, 20);
    keys(Key::Delete, 6);
    type(words.phrase(6));
    for (int round = 0; round < 20; ++round) {
        keys(Key::PageDown, 1);
        keys(Key::Down, 3);
        keys(Key::Right, 12);
        type(words.phrase(16));
        keys(Key::Backspace, 4);
        keys(Key::Left, 5);
        keys(Key::Delete, 3);
        type(words.phrase(3));
        keys(Key::Enter, 1);
        keys(Key::Backspace, 1);
        keys(Key::Up, 2);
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

long addedBytes(const std::vector<Step>& steps) {
    long count = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        if (step.key == Key::Text) count += static_cast<long>(step.text.size());
        // A Backspace right after Enter takes its line break back.
        const bool joins = step.key == Key::Backspace && i > 0 && steps[i - 1].key == Key::Enter;
        if (step.key == Key::Enter) count += 2;
        if (joins) count -= 2;
        if ((step.key == Key::Backspace && !joins) || step.key == Key::Delete) --count;
    }
    return count;
}

std::string keyBytes(const Step& step, bool applicationCursor) {
    const std::string prefix = applicationCursor ? "\x1bO" : "\x1b[";
    switch (step.key) {
    case Key::Text: return step.text;
    case Key::Up: return prefix + "A";
    case Key::Down: return prefix + "B";
    case Key::Right: return prefix + "C";
    case Key::Left: return prefix + "D";
    case Key::Enter: return "\r";
    case Key::Backspace: return "\x7f";
    case Key::Delete: return "\x1b[3~";
    case Key::PageDown: return "\x1b[6~";
    }
    return {};
}

}  // namespace krx::bench
