#pragma once

#include <string>
#include <string_view>

#include "services/forms/access_key.h"
#include "services/forms/control.h"

namespace krx::forms {

// A menu title or item: a named control with a caption (the Caption setting), drawn by
// the menu bar; it has no place of its own and never takes the focus.
class MenuEntry final : public Control {
public:
    MenuEntry(WindowImpl& owner, const std::string& name, const std::string& caption);

    const std::string& caption() const { return m_caption; }
    void setCaption(std::string_view caption) {
        m_caption = caption;
        m_access = parseAccess(m_caption);
    }
    // Kept with the caption: the menu bar shows it on every frame.
    const AccessText& access() const { return m_access; }
    void click() { fire(Event::Click); }

private:
    std::string m_caption;
    AccessText m_access;
};

}  // namespace krx::forms
