#pragma once

#include <string>
#include <string_view>

#include "services/forms/placed_control.h"

namespace krx::forms {

// A caption (the Caption setting) that never takes the focus. Lines break at CR LF and
// are cut at its width.
class Label final : public PlacedControl {
public:
    Label(WindowImpl& owner, const ControlDesign& design);

    const std::string& caption() const { return m_caption; }
    void setCaption(std::string_view caption) { m_caption = caption; }

    void draw(const Painter& painter, bool focused) const override;

protected:
    bool takesFocus() const override { return false; }

private:
    std::string m_caption;
};

}  // namespace krx::forms
