#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "services/forms/event.h"
#include "services/forms/handlers.h"
#include "services/forms/setting_table.h"
#include "services/forms/value.h"

namespace krx::forms {

class WindowImpl;

// What every control of a loaded window has, menu entries included: a name, the
// Visible and Enabled flags, the table of the settings its type has, and the event
// procedures bound to it. A control is owned by its window and never outlives it.
class Control {
public:
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return m_name; }
    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Settings by name, without regard to case, as its type registered them.
    Value property(std::string_view setting) const { return m_settings.read(setting); }
    void setProperty(std::string_view setting, const Value& value) { m_settings.write(setting, value); }

    void bind(Event event, std::function<void()> procedure) { m_handlers.bind(event, std::move(procedure)); }
    void fire(Event event) const { m_handlers.fire(event); }

    WindowImpl& owner() const { return *m_owner; }

protected:
    Control(WindowImpl& owner, std::string name, bool visible, bool enabled);

    // Where each type registers the settings it adds to Visible and Enabled.
    SettingTable& settings() { return m_settings; }
    // After Visible or Enabled changed.
    virtual void availabilityChanged() {}

private:
    WindowImpl* m_owner;
    std::string m_name;
    bool m_visible;
    bool m_enabled;
    SettingTable m_settings;
    Handlers m_handlers;
};

}  // namespace krx::forms
