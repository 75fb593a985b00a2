#pragma once

// What the random sessions of the editing box share, whatever text they type: the keys
// and mouse events they press, the checks of a drawing, and the undo-all/redo-all walk.
// A session supplies `pick(n)` (0..n-1 from its own generator); the order of its calls
// here is part of each seed's session.

#include <gtest/gtest.h>

#include <string>

#include "services/forms/painter.h"
#include "services/forms/text_editor.h"
#include "services/terminal/screen_buffer.h"
#include "tests/forms/text_editor/editor_script.h"

namespace krx::forms::testing {

// A key of a session: a typed character (from `typed()`, called only then), Ctrl+Z/Y/V,
// Alt+Backspace, or a moving or editing key with Shift and Ctrl now and then.
template <class Session, class Typed>
KeyEvent randomKey(Session& session, Typed typed) {
    static constexpr Key kKeys[] = {Key::Left, Key::Right, Key::Up, Key::Down, Key::Home,
                                    Key::End, Key::PageUp, Key::PageDown, Key::Backspace,
                                    Key::Delete, Key::Insert, Key::Enter, Key::Tab};
    static constexpr char kCtrl[] = {'z', 'y', 'v'};
    const int choice = session.pick(10);
    if (choice < 4) return {Key::Char, typed(), {}};
    if (choice == 4) return {Key::Char, static_cast<char32_t>(kCtrl[session.pick(3)]), {.ctrl = true}};
    if (choice == 5) return {Key::Backspace, 0, {.alt = true}};
    const Modifiers mods{.shift = session.pick(2) == 0, .ctrl = session.pick(4) == 0};
    return {kKeys[session.pick(sizeof kKeys / sizeof kKeys[0])], 0, mods};
}

// Undo and redo keys, which the models of a key's effect leave out.
inline bool takesHistory(const KeyEvent& key) {
    return (key.key == Key::Char && key.mods.ctrl && key.ch != 'v') || (key.key == Key::Backspace && key.mods.alt);
}

// A press, drag, release or wheel turn somewhere in or just outside a view of rows x cols.
template <class Session>
TextEditor::Result randomMouse(Session& session, TextEditor& editor, int rows, int cols) {
    static constexpr term::MouseAction kActions[] = {term::MouseAction::Press, term::MouseAction::Drag,
                                                     term::MouseAction::Release, term::MouseAction::WheelUp,
                                                     term::MouseAction::WheelDown};
    const term::MouseEvent event{kActions[session.pick(5)], 0, 0, {.shift = session.pick(4) == 0}};
    const int row = session.pick(rows + 4) - 2;
    return editor.mouse(event, row, session.pick(cols + 4) - 2);
}

// Where the checks draw: a view of rows x cols at (kTop, kLeft) of a screen marked all
// over, clipped wider than the view, so a cell drawn outside the view would show.
inline constexpr int kTop = 2;
inline constexpr int kLeft = 3;
inline const term::Cell kMark{'#', 3, 4};

inline term::ScreenBuffer markedScreen() {
    term::ScreenBuffer screen(12, 20);
    screen.clear(kMark);
    return screen;
}

inline void drawAt(const TextEditor& editor, term::ScreenBuffer& screen) {
    editor.draw(Painter(screen).area(kTop, kLeft, 10, 17), 7, 1, true);
}

// Only the view was drawn on, and the cursor shows inside it.
inline void expectOnlyTheViewDrawn(const term::ScreenBuffer& screen, int rows, int cols) {
    for (int r = 0; r < screen.rows(); ++r) {
        for (int c = 0; c < screen.cols(); ++c) {
            const bool inside = r >= kTop && r < kTop + rows && c >= kLeft && c < kLeft + cols;
            if (!inside) {
                ASSERT_EQ(screen.at(r, c), kMark) << r << "," << c;
            }
        }
    }
    ASSERT_TRUE(screen.cursorVisible());
    const int row = screen.cursorRow() - kTop;
    const int col = screen.cursorCol() - kLeft;
    ASSERT_TRUE(row >= 0 && row < rows && col >= 0 && col < cols) << row << "," << col << " view " << rows << "x" << cols;
}

// The editor drawn over its own last drawing in `kept`, which it redraws only in part,
// shows what a fresh drawing does, cursor and all.
inline void expectDrawnOverAsFresh(TextEditor& editor, term::ScreenBuffer& kept, const term::ScreenBuffer& fresh,
                                   int rows, int cols) {
    kept.setCursor(0, 0, false);
    drawAt(editor, kept);
    for (int r = kTop; r < kTop + rows; ++r) {
        for (int c = kLeft; c < kLeft + cols; ++c) ASSERT_EQ(kept.at(r, c), fresh.at(r, c)) << "drawn over, " << r << "," << c;
    }
    ASSERT_EQ(kept.cursorRow(), fresh.cursorRow());
    ASSERT_EQ(kept.cursorCol(), fresh.cursorCol());
}

// Runs `steps` random keys and pastes (`pasted()` gives a paste's bytes) on the editor,
// then undoes all of it, which must give `start` back byte for byte, and redoes all of
// it, which must give the session's end. Undo and redo are pressed more times than the
// session has steps: a step that retyped its block as it was undoes without a change.
template <class Session, class Typed, class Pasted>
void expectUndoAllAndRedoAllRetrace(Session& session, TextEditor& editor, const std::string& start, int steps,
                                    Typed typed, Pasted pasted) {
    std::string clipboard;
    for (int i = 0; i < steps; ++i) {
        if (session.pick(5) == 0) {
            editor.paste(pasted());
            continue;
        }
        const KeyEvent key = randomKey(session, typed);
        if (!takesHistory(key)) editor.key(key, clipboard);
    }
    const std::string end = textOf(editor);
    for (int i = 0; i <= steps; ++i) run(editor, clipboard, "{C-z}");
    EXPECT_EQ(textOf(editor), start);
    for (int i = 0; i <= steps; ++i) run(editor, clipboard, "{C-y}");
    EXPECT_EQ(textOf(editor), end);
}

}  // namespace krx::forms::testing
