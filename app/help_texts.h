#pragma once

#include <string>

namespace krx::app {

// The four Help boxes: each text is built from fixed lines joined by CR LF.
struct HelpBox {
    std::string text;
    std::string title;
};

HelpBox aboutHelp();
HelpBox generalHelp();
HelpBox keysHelp();
HelpBox testedHelp();

}  // namespace krx::app
