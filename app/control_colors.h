#pragma once

#include "services/forms/placed_control.h"
#include "services/settings/settings.h"

namespace krx::app {

// The settings' view of the editing box's colours: the toolkit holds them, and the box
// refuses a colour outside 0..15 with error 380.
class ControlColors final : public settings::ColorTarget {
public:
    explicit ControlColors(forms::PlacedControl& control) : m_control(control) {}

    int foreColor() const override { return m_control.foreColor(); }
    int backColor() const override { return m_control.backColor(); }
    void setForeColor(int colour) override { m_control.setForeColor(colour); }
    void setBackColor(int colour) override { m_control.setBackColor(colour); }

private:
    forms::PlacedControl& m_control;
};

}  // namespace krx::app
