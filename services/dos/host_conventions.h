#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "services/dos/host_names.h"
#include "services/text/byte_charset.h"

namespace krx::dos {

// The character set of the files krx edits; Bytes when none is known (a Unix host
// without a UTF-8 locale), where typing goes in as the terminal sends it: in UTF-8, or
// in the locale's set when that has one byte a character. The box holds
// a file's bytes as they are in every one of them.
enum class Charset { Cp437, Utf8, Latin1, Bytes };

// The line end Enter types and a write adds: the platform's CR LF (added on every
// write), LF, or the file's own (CR LF when it holds one, else LF).
enum class LineEnds { CrLf, Lf, FollowFile };

// The most bytes the editing text holds: the platform's own limit (its longest text
// value), and the most a host may set.
inline constexpr std::size_t kPlatformTextLimit = 32767;
inline constexpr std::size_t kLargestTextLimit = std::size_t{64} << 20;

// The conventions of the host krx works for. KRX_HOST=dos (the default) is the
// platform's own: CR LF, code page 437, no tab stops, krx.cfg in the current directory,
// the caller's screen cleared on leaving, status 0 after a failed load. KRX_HOST=unix
// fits the programs that start an editor on a file: the file's own line ends, the
// locale's character set (UTF-8 wherever the locale is named UTF-8, installed or not),
// tab stops every 8 columns, krx.cfg in the user's configuration folder, the caller's
// screen kept, status 1 after a failed load, texts up to kLargestTextLimit, and names
// that are host paths exactly as spelled. KRX_EOL,
// KRX_CHARSET, KRX_TABSIZE, KRX_CONFIG and KRX_LIMIT set one each.
struct HostConventions {
    bool unixHost = false;
    LineEnds lineEnds = LineEnds::CrLf;
    Charset charset = Charset::Cp437;
    // A unix host's terminal sends keys in this set of one byte a character (the
    // locale's, ISO-8859-1 say); none: in UTF-8.
    std::optional<text::ByteCharset> typedIn = std::nullopt;
    // Tab stops every tabSize columns; 0: a tab is a glyph.
    int tabSize = 0;
    // A host path; empty for krx.cfg in the current directory.
    std::filesystem::path settingsFile;
    // Why a unix host has no place for krx.cfg; empty when it has one.
    std::string settingsUnplaced;
    bool keepCallerScreen = false;
    int loadFailedStatus = 0;
    // The editing text's limit, in bytes: loading, typing, pasting and every edit the
    // program makes refuse what would pass it.
    std::size_t textLimit = kPlatformTextLimit;

    // How names are read: a unix host's are its paths exactly as spelled.
    PathRule pathRule() const { return unixHost ? PathRule::Host : PathRule::Dos; }
};

// The variables come through `variable` (nullptr when unset; an empty value counts as
// unset). localeCharset is the locale's character set name, as nl_langinfo(CODESET)
// gives it; a relative KRX_CONFIG is taken from workingDirectory. A value the variable
// does not take raises StartupError naming the variable and what it takes. A unix host
// without a place for krx.cfg says why in settingsUnplaced.
HostConventions readHostConventions(const std::function<const char*(const char*)>& variable,
                                    std::string_view localeCharset,
                                    const std::filesystem::path& workingDirectory);

// The same from the process's environment, locale and working directory.
HostConventions hostConventionsFromEnvironment();

}  // namespace krx::dos
