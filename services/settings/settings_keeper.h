#pragma once

#include <string>

#include "services/dos/file_system.h"
#include "services/settings/settings.h"

namespace krx::settings {

// Where the settings of the run are kept: the settings file, read at the start and
// written on every change; or the run alone. A host that edits without its settings
// (a unix host) keeps them for the run alone when the file cannot be read or made, or
// has no place for it: then nothing more is read or written, and note() says so once,
// for the end of the run. Elsewhere a failure reaches the caller, as ever.
class SettingsKeeper {
public:
    // `forRunAlone`: none of the file to begin with; `why` says why, for the note.
    SettingsKeeper(dos::FileSystem& files, SettingsPlace place, bool runAloneOnFailure, bool forRunAlone = false,
                   std::string why = {});

    void read(ColorTarget& box, Flags& flags);
    void write(const ColorTarget& box, const Flags& flags);
    void writeColours(int foreColor, int backColor, const Flags& flags);

    bool forRunAlone() const { return m_forRunAlone; }
    // Empty while the settings are the file's.
    std::string note() const;

private:
    template <typename Step>
    void keep(Step step);

    dos::FileSystem& m_files;
    const SettingsPlace m_place;
    const bool m_runAloneOnFailure;
    bool m_forRunAlone;
    std::string m_why;
};

}  // namespace krx::settings
