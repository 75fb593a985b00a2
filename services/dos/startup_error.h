#pragma once

#include <stdexcept>

namespace krx::dos {

// The program cannot start: a bad KRX_DRIVES, a working directory outside every drive.
// Its message is meant for the user as it stands.
class StartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace krx::dos
