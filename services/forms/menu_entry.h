#pragma once

#include "services/forms/access_key.h"
#include "services/forms/control_impl.h"

namespace krx::forms {

// A menu title or item: a named control with a caption, drawn by the menu bar.
class MenuEntry final : public ControlImpl {
public:
    MenuEntry(WindowImpl& owner, const std::string& name, const std::string& caption);

    AccessText access() const { return parseAccess(m_caption); }
    void draw(const Painter&, bool) const override {}
    void click() { fire(Event::Click); }
};

}  // namespace krx::forms
