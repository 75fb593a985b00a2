#pragma once

#include <array>
#include <cstddef>
#include <functional>

#include "services/forms/event.h"

namespace krx::forms {

// The event procedures of one control or window, one slot per event, so firing is an
// index and a call: the name was resolved when the procedure was bound.
class Handlers {
public:
    void bind(Event event, std::function<void()> procedure);
    // Runs the procedure bound to the event, if any.
    void fire(Event event) const;

private:
    static constexpr std::size_t kEvents = static_cast<std::size_t>(Event::LostFocus) + 1;
    std::array<std::function<void()>, kEvents> m_procedures;
};

}  // namespace krx::forms
