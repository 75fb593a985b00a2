/*
 * Keeps the name and flags of a control and registers Visible and Enabled, so that a write by name
 * takes the same path as a direct call.
 */
#include "services/forms/control.h"

namespace krx::forms {

// The table's title is built from m_name because name has been moved from by then; this needs
// m_name declared before m_settings.
Control::Control(WindowImpl& owner, std::string name, bool visible, bool enabled)
    : m_owner(&owner), m_name(std::move(name)), m_visible(visible), m_enabled(enabled), m_settings("control " + m_name) {
    m_settings.flag("Visible", [this] { return m_visible; }, [this](bool on) { setVisible(on); });
    m_settings.flag("Enabled", [this] { return m_enabled; }, [this](bool on) { setEnabled(on); });
}

void Control::setVisible(bool visible) {
    // Only a real change reaches availabilityChanged(), which then sees the new flag.
    if (m_visible == visible) return;
    m_visible = visible;
    availabilityChanged();
}

void Control::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    availabilityChanged();
}

}  // namespace krx::forms
