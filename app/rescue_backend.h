#pragma once

#include "services/terminal/backend.h"

namespace krx::app {

class Rescue;

// The terminal as the toolkit sees it, giving the rescue its steady moments: a signal
// that ends the program comes through only while the program waits for input, and the
// rescue takes its view of the text just before. Holding the signals back costs two
// calls per event, where a copy of the text after every key would cost far more.
// Everything else passes straight through.
class RescueBackend final : public term::Backend {
public:
    RescueBackend(term::Backend& backend, Rescue& rescue);

    void present(const term::ScreenBuffer& screen) override;
    bool inputPending() override;
    term::InputEvent next() override;
    void release() override;
    void screenCommand(term::ScreenCommand command) override;

private:
    term::Backend& m_backend;
    Rescue& m_rescue;
};

}  // namespace krx::app
