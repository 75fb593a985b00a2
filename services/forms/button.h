#pragma once

#include "services/forms/control_impl.h"

namespace krx::forms {

// A command button: Enter or Space while focused, a mouse press or its access key
// presses it, which fires its click.
class Button final : public ControlImpl {
public:
    using ControlImpl::ControlImpl;

    void press() { fire(Event::Click); }
    void draw(const Painter& painter, bool focused) const override;
    bool key(const term::KeyEvent& key) override;
    void mouse(const term::MouseEvent& event, int row, int col) override;
};

}  // namespace krx::forms
