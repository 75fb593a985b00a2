#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/forms/forms.h"
#include "services/forms/painter.h"
#include "services/terminal/events.h"
#include "services/terminal/screen_buffer.h"

namespace krx::forms {

// A modal message box: its text in lines broken at CR LF (or a lone LF), a title in
// its frame, and the buttons of its style, the first one focused. Sized to its text (at
// most what an 80 x 25 screen holds) and centred on the screen it is placed on, or at
// its top left when larger. Only the styles with a Cancel button, and Ok,
// have an Escape answer. A value outside BoxStyle is run-time error 5.
class MessageBox {
public:
    MessageBox(std::string_view text, BoxStyle style, std::string_view title);

    // Centres it on the screen area; 80 x 25 until placed.
    void place(const Rect& screen);
    Rect rect() const { return m_rect; }
    // The focused button on the screen: what a terminal too small for the box shows.
    Rect focusRect() const;
    void draw(term::ScreenBuffer& screen) const;
    void key(const term::KeyEvent& key);
    void mouse(const term::MouseEvent& event);

    bool answered() const { return m_answer.has_value(); }
    std::optional<Answer> answer() const { return m_answer; }

private:
    struct Choice {
        std::string caption;
        Answer answer;
    };

    Rect buttonRect(int index) const;  // in the box's coordinates

    std::vector<std::string> m_lines;
    std::string m_title;
    std::vector<Choice> m_buttons;
    std::optional<Answer> m_escape;
    int m_focus = 0;
    std::optional<Answer> m_answer;
    Rect m_rect;
};

}  // namespace krx::forms
