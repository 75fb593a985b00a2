#pragma once

#include <string>
#include <string_view>

#include "services/forms/placed_control.h"

namespace krx::forms {

// A command button: Enter or Space while focused, a mouse press or its access key
// presses it, which fires its click. Its caption is the Caption setting.
class Button final : public PlacedControl {
public:
    Button(WindowImpl& owner, const ControlDesign& design);

    const std::string& caption() const { return m_caption; }
    void setCaption(std::string_view caption) { m_caption = caption; }

    void press() { fire(Event::Click); }
    void draw(const Painter& painter, bool focused) const override;
    bool key(const term::KeyEvent& key) override;
    void mouse(const term::MouseEvent& event, int row, int col) override;

private:
    std::string m_caption;
};

}  // namespace krx::forms
