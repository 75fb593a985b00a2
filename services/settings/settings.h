#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "services/dos/file_system.h"

namespace krx::settings {

// The two option flags, state of the editor window: -1 on, 0 off, and any value other
// than 0 counts as on. A value read from krx.cfg is kept as it stands.
struct Flags {
    float PromptFlag = 0;
    float SoundFlag = 0;
};

// The editing box's colours as the toolkit holds them; the editor window supplies it.
class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual int foreColor() const = 0;
    virtual int backColor() const = 0;
    // Raise dos::ErrorNumber::InvalidPropertyValue outside 0..15 and keep the colour.
    virtual void setForeColor(int colour) = 0;
    virtual void setBackColor(int colour) = 0;
};

// What krx.cfg holds, read in order up to its first failure: once a value is missing
// (the bytes end first, or a number is too large for its kind), so are all after it.
struct SettingsFile {
    std::optional<int> foreColor;  // rounded half to even
    std::optional<int> backColor;
    std::optional<float> promptFlag;
    std::optional<float> soundFlag;
};

// Pure; takes any bytes.
SettingsFile parseSettings(std::string_view bytes);
// The file's bytes: four lines of print form, a blank and CR LF.
std::string settingsText(int foreColor, int backColor, const Flags& flags);

// Where the settings file is: a host path, or empty for krx.cfg in the current
// directory. A host path's missing folders are made when the file is written.
using SettingsPlace = std::filesystem::path;

// Reads the settings file into the box and the flags. A missing file is written from
// the values in force and read again; a short file or a refused colour is rewritten at
// once from the values in force. Other failures reach the caller.
void ReadSettings(dos::FileSystem& files, const SettingsPlace& place, ColorTarget& box, Flags& flags);
// Writes the settings file from the box's colours and the flags, replacing it safely.
void WriteSettings(dos::FileSystem& files, const SettingsPlace& place, const ColorTarget& box,
                   const Flags& flags);
// The colour dialog's accept: the chosen colours with the flags in force.
void writeSettingsFile(dos::FileSystem& files, const SettingsPlace& place, int foreColor, int backColor,
                       const Flags& flags);

}  // namespace krx::settings
