#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/forms/painter.h"
#include "services/terminal/events.h"
#include "services/terminal/screen_buffer.h"

namespace krx::forms {

// A modal message box: its text in lines broken at CR LF (or a lone LF), a title in
// its frame, and the buttons of its style. Centred on the 80 x 25 screen and sized to
// its text. Style 0: OK (1). Style 4: Yes (6), No (7), no Escape answer. Styles 1, 2,
// 3 and 5 give OK/Cancel, Abort/Retry/Ignore, Yes/No/Cancel and Retry/Cancel; adding
// 256 or 512 makes the second or third button the default. Any other style is
// run-time error 5.
class MessageBox {
public:
    MessageBox(std::string_view text, int style, std::string_view title);

    Rect rect() const { return m_rect; }
    // The focused button on the screen: what a terminal too small for the box shows.
    Rect focusRect() const;
    void draw(term::ScreenBuffer& screen) const;
    void key(const term::KeyEvent& key);
    void mouse(const term::MouseEvent& event);

    bool answered() const { return m_answer != 0; }
    int answer() const { return m_answer; }

private:
    struct Choice {
        std::string caption;
        int code;
    };

    Rect buttonRect(int index) const;  // in the box's coordinates

    std::vector<std::string> m_lines;
    std::string m_title;
    std::vector<Choice> m_buttons;
    int m_escape = 0;
    int m_focus = 0;
    int m_answer = 0;
    Rect m_rect;
};

}  // namespace krx::forms
