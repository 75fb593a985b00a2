/*
 * Draws a caption line by line from the top, over a background that fills the whole label.
 */
#include "services/forms/label.h"

namespace krx::forms {

Label::Label(WindowImpl& owner, const ControlDesign& design) : PlacedControl(owner, design), m_caption(design.text) {
    settings().text("Caption", [this] { return m_caption; }, [this](std::string_view text) { setCaption(text); });
}

void Label::draw(const Painter& painter, bool) const {
    painter.fill(0, 0, geometry().height, geometry().width, ' ', foreColor(), backColor());
    int row = 0;
    std::string_view rest = m_caption;
    while (row < geometry().height) {
        std::size_t end = rest.find("\r\n");
        painter.text(row++, 0, rest.substr(0, end), foreColor(), backColor());
        if (end == std::string_view::npos) break;
        // The 2 skips the CR LF: "A\r\nB" breaks at 1 and leaves "B". A caption that ends in CR LF
        // leaves an empty last line.
        rest.remove_prefix(end + 2);
    }
}

}  // namespace krx::forms
