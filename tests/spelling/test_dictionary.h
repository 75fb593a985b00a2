#pragma once

#include <filesystem>

namespace krx::spelling::testing {

// Writes a small dictionary of LANGUAGE.aff and LANGUAGE.dic into `folder`, in Latin-1
// (SET ISO8859-1) so that every word crosses a conversion: hello, world, colour,
// Grüße, mail, and sure with its suffix -ly.
void writeTestDictionary(const std::filesystem::path& folder, const char* language);

}  // namespace krx::spelling::testing
