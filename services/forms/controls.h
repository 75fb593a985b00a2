/*
 * Gathers the headers of the placed control types and declares the factory that builds one of them
 * from its design.
 */
#pragma once

#include <memory>

#include "services/forms/button.h"
#include "services/forms/dir_list.h"
#include "services/forms/drive_list.h"
#include "services/forms/file_list.h"
#include "services/forms/label.h"
#include "services/forms/list_box.h"
#include "services/forms/text_box.h"

namespace krx::forms {

std::unique_ptr<PlacedControl> makeControl(WindowImpl& owner, const ControlDesign& design);

}  // namespace krx::forms
