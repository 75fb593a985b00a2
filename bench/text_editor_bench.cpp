// Micro-benchmarks of the editing box at the size limit: a mail text of 32,767 bytes
// (32,766 before a timed insert), so every edit moves as much text as it ever can.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/mail_text.h"
#include "services/forms/text_editor.h"
#include "services/terminal/screen_buffer.h"

namespace {

using krx::forms::TextEditor;
using krx::term::Key;
using krx::term::KeyEvent;
using krx::term::Modifiers;

// The editing box of the editor window, inside its frame.
constexpr int kViewRows = 20;
constexpr int kViewCols = 76;
// Timed edits are undone untimed; this often the text is set afresh to drop the undo
// history, which would otherwise grow with every iteration.
constexpr int kResetEvery = 1024;

enum class Where { Start, Middle, End };

// Ends in letters rather than a line break, so the edits at the end touch a letter.
const std::string& fullText() {
    static const std::string text = [] {
        std::string mail = krx::bench::MailText(1).message(TextEditor::kLimit);
        mail.replace(mail.size() - 2, 2, "ok");
        return mail;
    }();
    return text;
}

KeyEvent ctrl(char letter) {
    return KeyEvent{Key::Char, static_cast<std::uint8_t>(letter), Modifiers{false, true, false}};
}

KeyEvent key(Key k, bool shift = false) {
    return KeyEvent{k, 0, Modifiers{shift, false, false}};
}

KeyEvent typed(char c) {
    return KeyEvent{Key::Char, static_cast<std::uint8_t>(c), {}};
}

// An editor holding `text` with its cursor at the start of the line around `where`.
class Box {
public:
    Box(std::string_view text, Where where) : m_editor(true), m_text(text), m_where(where) {
        m_editor.setView(kViewRows, kViewCols);
        reset();
    }

    void reset() {
        m_editor.setText(m_text);
        if (m_where == Where::Start) return;
        const std::size_t target = m_where == Where::Middle ? m_text.size() / 2 : m_text.size();
        std::size_t last = static_cast<std::size_t>(-1);
        while (m_editor.cursor() < target && m_editor.cursor() != last) {
            last = m_editor.cursor();
            press(key(Key::Down));
        }
        // A line with text, so that Delete there takes a letter, not a line break.
        while (m_where == Where::Middle && m_editor.text()[m_editor.cursor()] == '\r') press(key(Key::Down));
        if (m_where == Where::End) press(key(Key::End));
    }

    TextEditor::Result press(const KeyEvent& event) { return m_editor.key(event, m_clipboard); }
    TextEditor& editor() { return m_editor; }

private:
    TextEditor m_editor;
    std::string m_text;
    Where m_where;
    std::string m_clipboard;
};

// Times `timed` alone; `untimed` puts the size of the text back, which is checked once.
template <typename Timed, typename Untimed>
void manualLoop(benchmark::State& state, Box& box, Timed timed, Untimed untimed) {
    const std::size_t size = box.editor().text().size();
    timed();
    untimed();
    if (box.editor().text().size() != size) {
        state.SkipWithError("the edit was not taken back; the figures would drift");
        return;
    }
    int count = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        timed();
        const auto stop = std::chrono::steady_clock::now();
        untimed();
        if (++count % kResetEvery == 0) box.reset();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
}

void insertChar(benchmark::State& state, Where where) {
    Box box(std::string_view(fullText()).substr(0, TextEditor::kLimit - 1), where);
    manualLoop(
        state, box, [&] { benchmark::DoNotOptimize(box.press(typed('x'))); },
        [&] { box.press(key(Key::Backspace)); });
}

void deleteChar(benchmark::State& state, Where where) {
    Box box(fullText(), where);
    if (where == Where::End) box.press(key(Key::Left));
    manualLoop(
        state, box, [&] { benchmark::DoNotOptimize(box.press(key(Key::Delete))); },
        [&] { box.press(typed('x')); box.press(key(Key::Left)); });
}

void BM_InsertStart(benchmark::State& state) { insertChar(state, Where::Start); }
void BM_InsertMiddle(benchmark::State& state) { insertChar(state, Where::Middle); }
void BM_InsertEnd(benchmark::State& state) { insertChar(state, Where::End); }
void BM_DeleteStart(benchmark::State& state) { deleteChar(state, Where::Start); }
void BM_DeleteMiddle(benchmark::State& state) { deleteChar(state, Where::Middle); }
void BM_DeleteEnd(benchmark::State& state) { deleteChar(state, Where::End); }

// One key there and one back, from the middle of the text.
void moveAndBack(benchmark::State& state, Key there, Key back) {
    Box box(fullText(), Where::Middle);
    for (auto _ : state) {
        benchmark::DoNotOptimize(box.press(key(there)));
        benchmark::DoNotOptimize(box.press(key(back)));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

void BM_CursorRightLeft(benchmark::State& state) { moveAndBack(state, Key::Right, Key::Left); }
void BM_CursorDownUp(benchmark::State& state) { moveAndBack(state, Key::Down, Key::Up); }
void BM_CursorEndHome(benchmark::State& state) { moveAndBack(state, Key::End, Key::Home); }
void BM_CursorPageDownUp(benchmark::State& state) { moveAndBack(state, Key::PageDown, Key::PageUp); }

// Shift+Down over 20 lines from the middle, then Up back, which drops the block.
void BM_MarkLines(benchmark::State& state) {
    Box box(fullText(), Where::Middle);
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) benchmark::DoNotOptimize(box.press(key(Key::Down, true)));
        for (int i = 0; i < 20; ++i) box.press(key(Key::Up));
    }
    state.SetItemsProcessed(state.iterations() * 20);
}

// Marks 20 lines (about 1,400 bytes), cuts them with Shift+Del, pastes them back with
// Shift+Ins, and returns to where it began.
void BM_CutPasteLines(benchmark::State& state) {
    Box box(fullText(), Where::Middle);
    int count = 0;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) box.press(key(Key::Down, true));
        benchmark::DoNotOptimize(box.press(key(Key::Delete, true)));
        benchmark::DoNotOptimize(box.press(key(Key::Insert, true)));
        for (int i = 0; i < 20; ++i) box.press(key(Key::Up));
        if (++count % kResetEvery == 0) {
            state.PauseTiming();
            box.reset();
            state.ResumeTiming();
        }
    }
}

// A paste of 1,400 bytes into the middle, undone (Ctrl+Z) untimed.
void BM_PasteBlock(benchmark::State& state) {
    const std::string block = fullText().substr(0, 1400);
    Box box(std::string_view(fullText()).substr(0, TextEditor::kLimit - block.size()), Where::Middle);
    manualLoop(
        state, box, [&] { benchmark::DoNotOptimize(box.editor().paste(block)); },
        [&] { box.press(ctrl('z')); });
}

void drawAt(benchmark::State& state, Where where) {
    Box box(fullText(), where);
    krx::term::ScreenBuffer screen;
    for (auto _ : state) {
        box.editor().draw(krx::forms::Painter(screen).area(2, 1, kViewRows, kViewCols), 7, 8, true);
        benchmark::ClobberMemory();
    }
}

void BM_DrawStart(benchmark::State& state) { drawAt(state, Where::Start); }
void BM_DrawMiddle(benchmark::State& state) { drawAt(state, Where::Middle); }
void BM_DrawEnd(benchmark::State& state) { drawAt(state, Where::End); }

// What one typed character costs the box in the editor: the edit and a redraw.
void BM_TypeAndDraw(benchmark::State& state) {
    Box box(std::string_view(fullText()).substr(0, TextEditor::kLimit - 1), Where::Middle);
    krx::term::ScreenBuffer screen;
    manualLoop(
        state, box,
        [&] {
            box.press(typed('x'));
            box.editor().draw(krx::forms::Painter(screen).area(2, 1, kViewRows, kViewCols), 7, 8, true);
            benchmark::ClobberMemory();
        },
        [&] { box.press(key(Key::Backspace)); });
}

}  // namespace

BENCHMARK(BM_InsertStart)->UseManualTime();
BENCHMARK(BM_InsertMiddle)->UseManualTime();
BENCHMARK(BM_InsertEnd)->UseManualTime();
BENCHMARK(BM_DeleteStart)->UseManualTime();
BENCHMARK(BM_DeleteMiddle)->UseManualTime();
BENCHMARK(BM_DeleteEnd)->UseManualTime();
BENCHMARK(BM_CursorRightLeft);
BENCHMARK(BM_CursorDownUp);
BENCHMARK(BM_CursorEndHome);
BENCHMARK(BM_CursorPageDownUp);
BENCHMARK(BM_MarkLines);
BENCHMARK(BM_CutPasteLines);
BENCHMARK(BM_PasteBlock)->UseManualTime();
BENCHMARK(BM_DrawStart);
BENCHMARK(BM_DrawMiddle);
BENCHMARK(BM_DrawEnd);
BENCHMARK(BM_TypeAndDraw)->UseManualTime();

BENCHMARK_MAIN();
