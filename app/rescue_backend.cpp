/*
 * Forwards every terminal call to the wrapped backend, and brackets next() alone with a
 * SteadyWait. Both references are borrowed and have to outlive the object.
 */
#include "app/rescue_backend.h"

#include "app/rescue.h"
#include "services/terminal/signals.h"

namespace krx::app {

namespace {

// The wait for input, during which a signal may end the program and rescue the text.
class SteadyWait {
public:
    // steady() has to come first: once the signals are let in, one may arrive at once.
    explicit SteadyWait(Rescue& rescue) : m_rescue(rescue) {
        m_rescue.steady();
        term::holdEndingSignals(false);
    }
    // Runs after next() has its event, and also when the backend throws, so the signals never stay
    // let in.
    ~SteadyWait() {
        term::holdEndingSignals(true);
        m_rescue.busy();
    }
    SteadyWait(const SteadyWait&) = delete;
    SteadyWait& operator=(const SteadyWait&) = delete;

private:
    Rescue& m_rescue;
};

}  // namespace

RescueBackend::RescueBackend(term::Backend& backend, Rescue& rescue)
    : m_backend(backend), m_rescue(rescue) {}

void RescueBackend::present(const term::ScreenBuffer& screen) { m_backend.present(screen); }

bool RescueBackend::inputPending() { return m_backend.inputPending(); }

term::InputEvent RescueBackend::next() {
    SteadyWait wait(m_rescue);
    return m_backend.next();
}

void RescueBackend::release() { m_backend.release(); }

void RescueBackend::screenCommand(term::ScreenCommand command) { m_backend.screenCommand(command); }

}  // namespace krx::app
