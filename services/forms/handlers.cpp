#include "services/forms/handlers.h"

#include <utility>

namespace krx::forms {

void Handlers::bind(Event event, std::function<void()> procedure) {
    m_procedures[static_cast<std::size_t>(event)] = std::move(procedure);
}

void Handlers::fire(Event event) const {
    const std::function<void()>& bound = m_procedures[static_cast<std::size_t>(event)];
    if (!bound) return;
    // A copy, so the procedure may rebind its own slot while it runs; an unloaded window
    // outlives the event that unloaded it.
    std::function<void()> procedure = bound;
    procedure();
}

}  // namespace krx::forms
