#include "services/settings/settings.h"

#include "services/dos/runtime_error.h"
#include "services/settings/number_reading.h"
#include "services/settings/print_form.h"

namespace krx::settings {

namespace {

constexpr std::string_view kFileName = "krx.cfg";
// Four numbers need a few bytes; of a huge file only this much is looked at.
constexpr std::size_t kMostBytesRead = 64 * 1024;

// The bytes of the settings file, or nothing when there is no such file.
std::optional<std::string> readSettingsBytes(dos::FileSystem& files, const SettingsPlace& place) {
    try {
        if (place.empty()) return files.readBlocks(kFileName, dos::ReadAccess::Read, kMostBytesRead);
        return files.readHostBlocks(place, dos::ReadAccess::Read, kMostBytesRead);
    } catch (const dos::RuntimeError& error) {
        // A host place's folder is made only with the file's first write.
        const bool folderMissing = !place.empty() && error.number() == dos::ErrorNumber::PathNotFound;
        // Other errors must go on to the caller: taken for a missing file, they would make
        // ReadSettings write over the settings.
        if (error.number() != dos::ErrorNumber::FileNotFound && !folderMissing) throw;
        return std::nullopt;
    }
}

// A missing value and a RuntimeError from the setter both become false, so a refused colour leads
// to a rewrite instead of an error for the caller.
bool setColour(void (ColorTarget::*setter)(int), ColorTarget& box, std::optional<int> colour) {
    if (!colour) return false;
    try {
        (box.*setter)(*colour);
    } catch (const dos::RuntimeError&) {
        return false;
    }
    return true;
}

bool setFlag(float& flag, std::optional<float> value) {
    if (!value) return false;
    flag = *value;
    return true;
}

// Takes the values in file order, each at once; false at the first one that fails.
bool applySettings(const SettingsFile& file, ColorTarget& box, Flags& flags) {
    // The chain stops at the first failure and keeps what was applied before it: with colours 7
    // and 99, the box takes 7, refuses 99, and both flags stay as they were.
    return setColour(&ColorTarget::setForeColor, box, file.foreColor) &&
           setColour(&ColorTarget::setBackColor, box, file.backColor) &&
           setFlag(flags.PromptFlag, file.promptFlag) && setFlag(flags.SoundFlag, file.soundFlag);
}

}  // namespace

SettingsFile parseSettings(std::string_view bytes) {
    SettingsFile file;
    std::size_t position = 0;
    std::optional<std::string_view> field = readField(bytes, position);
    if (field) file.foreColor = wholeValue(*field);
    // Empty when there was no field or the number did not fit; text such as "abc" counts as 0 and
    // parsing goes on.
    if (!file.foreColor) return file;
    field = readField(bytes, position);
    if (field) file.backColor = wholeValue(*field);
    if (!file.backColor) return file;
    field = readField(bytes, position);
    if (field) file.promptFlag = singleValue(*field);
    if (!file.promptFlag) return file;
    field = readField(bytes, position);
    if (field) file.soundFlag = singleValue(*field);
    return file;
}

std::string settingsText(int foreColor, int backColor, const Flags& flags) {
    constexpr std::string_view kLineEnd = " \r\n";
    std::string text;
    text += printForm(foreColor);
    text += kLineEnd;
    text += printForm(backColor);
    text += kLineEnd;
    // Printed as a single, because 0.1f widened to a double would show the extra digits of its
    // binary value.
    text += printFormSingle(flags.PromptFlag);
    text += kLineEnd;
    text += printFormSingle(flags.SoundFlag);
    text += kLineEnd;
    return text;
}

void ReadSettings(dos::FileSystem& files, const SettingsPlace& place, ColorTarget& box, Flags& flags) {
    std::optional<std::string> bytes = readSettingsBytes(files, place);
    if (!bytes) {
        WriteSettings(files, place, box, flags);
        bytes = readSettingsBytes(files, place);
        // Written but still not there: report it rather than go round again.
        if (!bytes) dos::raise(dos::ErrorNumber::FileNotFound);
    }
    // After a partial success the rewrite combines the values just taken from the file with the
    // old ones for the rest.
    if (!applySettings(parseSettings(*bytes), box, flags)) WriteSettings(files, place, box, flags);
}

void WriteSettings(dos::FileSystem& files, const SettingsPlace& place, const ColorTarget& box,
                   const Flags& flags) {
    writeSettingsFile(files, place, box.foreColor(), box.backColor(), flags);
}

void writeSettingsFile(dos::FileSystem& files, const SettingsPlace& place, int foreColor, int backColor,
                       const Flags& flags) {
    const std::string text = settingsText(foreColor, backColor, flags);
    if (place.empty()) {
        files.replaceFile(kFileName, text);
        return;
    }
    // The folder of the file and the one above it (.config/krx, or krx in
    // XDG_CONFIG_HOME) at most: a home that is not there is never made.
    files.makeHostDirectories(place.parent_path(), 2);
    files.replaceHostFile(place, text);
}

}  // namespace krx::settings
