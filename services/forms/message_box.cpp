/*
 * Builds a message box from a text, a style and a title, and runs it until it has an answer. The
 * constructor fixes the lines, buttons and size; place then moves the box without resizing it.
 * buttonRect gives the button positions for drawing, mouse hits and the focus alike, in box
 * coordinates that callers shift by m_rect. Keys and presses fill m_answer, which answered reports
 * to whoever feeds in the events.
 */
#include "services/forms/message_box.h"

#include <algorithm>

#include "services/dos/runtime_error.h"
#include "services/forms/access_key.h"
#include "services/forms/button_look.h"
#include "services/forms/look.h"

namespace krx::forms {

namespace {

constexpr int kButtonGap = 2;
constexpr int kButtonRows = 3;

// What a style stands for: its buttons from left to right, and the answer Escape gives, empty when
// Escape gives none.
struct Style {
    std::vector<std::pair<const char*, Answer>> buttons;
    std::optional<Answer> escape;
};

Style styleOf(BoxStyle style) {
    switch (style) {
    case BoxStyle::Ok: return {{{"OK", Answer::Ok}}, Answer::Ok};
    case BoxStyle::OkCancel: return {{{"OK", Answer::Ok}, {"Cancel", Answer::Cancel}}, Answer::Cancel};
    case BoxStyle::AbortRetryIgnore:
        return {{{"&Abort", Answer::Abort}, {"&Retry", Answer::Retry}, {"&Ignore", Answer::Ignore}}, std::nullopt};
    case BoxStyle::YesNoCancel:
        return {{{"&Yes", Answer::Yes}, {"&No", Answer::No}, {"Cancel", Answer::Cancel}}, Answer::Cancel};
    case BoxStyle::YesNo: return {{{"&Yes", Answer::Yes}, {"&No", Answer::No}}, std::nullopt};
    case BoxStyle::RetryCancel: return {{{"&Retry", Answer::Retry}, {"Cancel", Answer::Cancel}}, Answer::Cancel};
    }
    // Reached by a value that matches no case, such as a number cast to BoxStyle.
    dos::raise(dos::ErrorNumber::IllegalFunctionCall);
}

std::vector<std::string> splitLines(std::string_view text) {
    // Starting with one empty line keeps back() valid and gives an empty text one blank line.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The pair counts as one break; a CR without an LF stays in the line. "a", CR LF, "b", LF
        // gives "a", "b" and an empty line that is dropped below.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            lines.emplace_back();
            ++i;
        } else if (text[i] == '\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(text[i]);
        }
    }
    // A closing line break ends the last line; it does not open an empty one.
    if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    return lines;
}

int buttonWidth(const std::string& caption) {
    // "OK" would need 6 columns and gets the minimum of 8; "Cancel" gets 10.
    return std::max(8, static_cast<int>(parseAccess(caption).shown.size()) + 4);
}

}  // namespace

MessageBox::MessageBox(std::string_view text, BoxStyle style, std::string_view title)
    : m_lines(splitLines(text)), m_title(title) {
    Style s = styleOf(style);
    for (const auto& [caption, answer] : s.buttons) m_buttons.push_back({caption, answer});
    m_escape = s.escape;

    // Two border rows and the button rows leave 20 of 25 rows for text. Further lines are dropped.
    constexpr int maxLines = term::ScreenBuffer::kRows - 2 - kButtonRows;
    if (static_cast<int>(m_lines.size()) > maxLines) m_lines.resize(maxLines);
    int inner = static_cast<int>(m_title.size()) + 2;
    for (const std::string& line : m_lines) inner = std::max(inner, static_cast<int>(line.size()));
    // Starting one gap below zero cancels the gap after the last button: OK and Cancel take -2 +
    // 10 + 12 = 20 columns.
    int buttons = -kButtonGap;
    for (const Choice& b : m_buttons) buttons += buttonWidth(b.caption) + kButtonGap;
    inner = std::max(inner, buttons);
    // A border and a blank column on either side, so those two buttons with a short text make a
    // box 24 wide. Longer lines are cut at the screen's width.
    int width = std::min(term::ScreenBuffer::kCols, inner + 4);
    int height = static_cast<int>(m_lines.size()) + 2 + kButtonRows;
    m_rect = Rect{0, 0, height, width};
    // Needs the size set just above. Until place is called again, the box is centred on the
    // default screen.
    place(Rect{0, 0, term::ScreenBuffer::kRows, term::ScreenBuffer::kCols});
}

void MessageBox::place(const Rect& screen) {
    // A box 6 high and 24 wide on 25 x 80 lands at row 9, column 28. One larger than the screen
    // starts at its top left corner, never before it.
    m_rect.top = screen.top + std::max(0, (screen.height - m_rect.height) / 2);
    m_rect.left = screen.left + std::max(0, (screen.width - m_rect.width) / 2);
}

Rect MessageBox::buttonRect(int index) const {
    int total = -kButtonGap;
    for (const Choice& b : m_buttons) total += buttonWidth(b.caption) + kButtonGap;
    // Centres the row of buttons: 20 columns in a box of 24 start at column 2, and the second
    // button at 2 + 8 + 2 = 12.
    int col = (m_rect.width - total) / 2;
    for (int i = 0; i < index; ++i) col += buttonWidth(m_buttons[static_cast<std::size_t>(i)].caption) + kButtonGap;
    return Rect{1 + static_cast<int>(m_lines.size()), col, kButtonRows,
                buttonWidth(m_buttons[static_cast<std::size_t>(index)].caption)};
}

Rect MessageBox::focusRect() const {
    Rect button = buttonRect(m_focus);
    button.top += m_rect.top;
    button.left += m_rect.left;
    return button;
}

void MessageBox::draw(term::ScreenBuffer& screen) const {
    Painter box = Painter(screen).area(m_rect.top, m_rect.left, m_rect.height, m_rect.width);
    box.fill(0, 0, m_rect.height, m_rect.width, ' ', kBoxFg, kBoxBg);
    box.frame(0, 0, m_rect.height, m_rect.width, FrameStyle::Double, kBoxFg, kBoxBg);
    std::string title = m_title.substr(0, static_cast<std::size_t>(std::max(0, m_rect.width - 4)));
    // Written after the frame, since it replaces part of the top border.
    box.text(0, (m_rect.width - static_cast<int>(title.size())) / 2, title, kBoxFg, kBoxBg);
    // Being clipped to this area, long lines end before the right border.
    Painter text = box.area(1, 2, m_rect.height - 2, m_rect.width - 4);
    for (std::size_t i = 0; i < m_lines.size(); ++i) text.text(static_cast<int>(i), 0, m_lines[i], kBoxFg, kBoxBg);
    for (int i = 0; i < static_cast<int>(m_buttons.size()); ++i) {
        Rect r = buttonRect(i);
        drawButton(box.area(r.top, r.left, r.height, r.width), r.height, r.width,
                   parseAccess(m_buttons[static_cast<std::size_t>(i)].caption), kBoxFg, kBoxBg, i == m_focus, true);
    }
}

void MessageBox::key(const term::KeyEvent& key) {
    int count = static_cast<int>(m_buttons.size());
    switch (key.key) {
    case term::Key::Enter:
        m_answer = m_buttons[static_cast<std::size_t>(m_focus)].answer;
        return;
    case term::Key::Escape:
        // An empty m_escape leaves the box unanswered, so Escape does nothing in such a style.
        m_answer = m_escape;
        return;
    case term::Key::Tab:
        // Adding count - 1 steps back without going negative: from button 0 of 3 to (0 + 2) % 3 =
        // 2.
        m_focus = (m_focus + (key.mods.shift ? count - 1 : 1)) % count;
        return;
    case term::Key::Right:
        m_focus = (m_focus + 1) % count;
        return;
    case term::Key::Left:
        m_focus = (m_focus + count - 1) % count;
        return;
    case term::Key::Char:
        if (key.mods.ctrl) return;
        if (key.ch == ' ' && !key.mods.alt) {
            m_answer = m_buttons[static_cast<std::size_t>(m_focus)].answer;
            return;
        }
        // A letter answers at once, with or without Alt, wherever the focus is.
        for (const Choice& b : m_buttons) {
            if (matchesAccess(parseAccess(b.caption), key.ch)) {
                m_answer = b.answer;
                return;
            }
        }
        return;
    default:
        return;
    }
}

void MessageBox::mouse(const term::MouseEvent& event) {
    if (event.action != term::MouseAction::Press && event.action != term::MouseAction::DoubleClick) return;
    for (int i = 0; i < static_cast<int>(m_buttons.size()); ++i) {
        Rect r = buttonRect(i);
        // Events come in screen coordinates and buttonRect answers in the box's, so the origin is
        // taken off first.
        if (r.contains(event.row - m_rect.top, event.col - m_rect.left)) {
            m_focus = i;
            m_answer = m_buttons[static_cast<std::size_t>(i)].answer;
            return;
        }
    }
}

}  // namespace krx::forms
