/*
 * Turns one control design into the matching control object, which the caller then owns.
 */
#include "services/forms/controls.h"

#include <stdexcept>

namespace krx::forms {

std::unique_ptr<PlacedControl> makeControl(WindowImpl& owner, const ControlDesign& design) {
    switch (design.kind) {
    case ControlKind::TextBox: return std::make_unique<TextBox>(owner, design);
    case ControlKind::Button: return std::make_unique<Button>(owner, design);
    case ControlKind::Label: return std::make_unique<Label>(owner, design);
    case ControlKind::DriveList: return std::make_unique<DriveList>(owner, design);
    case ControlKind::DirList: return std::make_unique<DirList>(owner, design);
    case ControlKind::FileList: return std::make_unique<FileList>(owner, design);
    case ControlKind::ListBox: return std::make_unique<ListBox>(owner, design);
    }
    // Reached only when kind holds a value outside the enumeration. The switch has no default, so
    // a compiler can warn when a new kind lacks its case.
    throw std::logic_error("control " + design.name + " of a kind a design cannot hold");
}

}  // namespace krx::forms
