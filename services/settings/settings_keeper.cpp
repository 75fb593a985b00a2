/*
 * Runs the reading and writing of the settings as steps through keep(), which decides what a
 * dos::RuntimeError means. Once m_forRunAlone is set, by the constructor or by a first failure,
 * later steps are skipped. Nothing clears it, so m_why keeps its first reason for note().
 */
#include "services/settings/settings_keeper.h"

#include <utility>

#include "services/dos/runtime_error.h"

namespace krx::settings {

SettingsKeeper::SettingsKeeper(dos::FileSystem& files, SettingsPlace place, bool runAloneOnFailure, bool forRunAlone,
                               std::string why)
    : m_files(files),
      m_place(std::move(place)),
      m_runAloneOnFailure(runAloneOnFailure),
      m_forRunAlone(forRunAlone),
      m_why(std::move(why)) {}

template <typename Step>
void SettingsKeeper::keep(Step step) {
    // A skipped read leaves the caller's box and flags as they were.
    if (m_forRunAlone) return;
    try {
        step();
    } catch (const dos::RuntimeError& error) {
        // Leaves before any member changes, so the next call tries the file again.
        if (!m_runAloneOnFailure) throw;
        m_forRunAlone = true;
        m_why = m_place.string() + " cannot be read or written (" + error.what() + ")";
    }
}

void SettingsKeeper::read(ColorTarget& box, Flags& flags) {
    keep([&] { ReadSettings(m_files, m_place, box, flags); });
}

void SettingsKeeper::write(const ColorTarget& box, const Flags& flags) {
    keep([&] { WriteSettings(m_files, m_place, box, flags); });
}

void SettingsKeeper::writeColours(int foreColor, int backColor, const Flags& flags) {
    keep([&] { writeSettingsFile(m_files, m_place, foreColor, backColor, flags); });
}

std::string SettingsKeeper::note() const {
    if (!m_forRunAlone) return {};
    return "krx: the settings were the defaults and changes were kept for this run alone: " + m_why;
}

}  // namespace krx::settings
