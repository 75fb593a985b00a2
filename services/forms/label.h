#pragma once

#include "services/forms/control_impl.h"

namespace krx::forms {

// A caption that never takes the focus. Lines break at CR LF and are cut at its width.
class Label final : public ControlImpl {
public:
    using ControlImpl::ControlImpl;

    void draw(const Painter& painter, bool focused) const override;
};

}  // namespace krx::forms
