/*
 * Builds a menu entry whose Caption setting writes through setCaption, so the access key is parsed
 * anew with the text.
 */
#include "services/forms/menu_entry.h"

namespace krx::forms {

MenuEntry::MenuEntry(WindowImpl& owner, const std::string& name, const std::string& caption)
    : Control(owner, name, true, true), m_caption(caption), m_access(parseAccess(caption)) {
    settings().text("Caption", [this] { return m_caption; }, [this](std::string_view text) { setCaption(text); });
}

}  // namespace krx::forms
