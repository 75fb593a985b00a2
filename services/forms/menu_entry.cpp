#include "services/forms/menu_entry.h"

namespace krx::forms {

namespace {
ControlDesign entryDesign(const std::string& name, const std::string& caption) {
    ControlDesign design;
    design.name = name;
    design.kind = ControlKind::Menu;
    design.text = caption;
    design.tabStop = false;
    return design;
}
}  // namespace

MenuEntry::MenuEntry(WindowImpl& owner, const std::string& name, const std::string& caption)
    : ControlImpl(owner, entryDesign(name, caption)) {}

}  // namespace krx::forms
