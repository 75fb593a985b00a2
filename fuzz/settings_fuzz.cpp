// Any bytes as krx.cfg: parsing never crashes, and whatever four values it takes are
// written back in a form that reads back as the very same values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using krx::settings::parseSettings;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const krx::settings::SettingsFile file = parseSettings(bytes);
    if (!file.foreColor || !file.backColor || !file.promptFlag || !file.soundFlag) return 0;
    if (*file.foreColor < 0 || *file.foreColor > 15 || *file.backColor < 0 || *file.backColor > 15) return 0;

    const krx::settings::Flags flags{*file.promptFlag, *file.soundFlag};
    const std::string written = krx::settings::settingsText(*file.foreColor, *file.backColor, flags);
    const krx::settings::SettingsFile again = parseSettings(written);
    if (again.foreColor != file.foreColor || again.backColor != file.backColor) __builtin_trap();
    if (again.promptFlag != file.promptFlag || again.soundFlag != file.soundFlag) __builtin_trap();
    return 0;
}
