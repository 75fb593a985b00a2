/*
 * Turns the environment into one HostConventions value. KRX_HOST is settled first, because it
 * picks a whole set of defaults; the other variables then replace one setting each, so they must
 * be applied after the unix block. A value that a variable does not take ends the reading with a
 * StartupError, and no conventions are returned. readHostConventions sees the environment only
 * through the function it is given; hostConventionsFromEnvironment hands it std::getenv, the
 * locale's character set and the working directory.
 */
#include "services/dos/host_conventions.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

#include "services/dos/dos_path.h"
#include "services/text/locale_charset.h"
#include "services/dos/startup_error.h"

namespace krx::dos {

namespace fs = std::filesystem;

namespace {

template <typename T>
struct Choice {
    std::string_view name;
    T value;
};

// The value of a variable that takes one of a few names, matched without regard to case.
template <typename T, std::size_t N>
std::optional<T> chosen(const char* variableName, const char* given, const Choice<T> (&choices)[N]) {
    if (given == nullptr) return std::nullopt;
    for (const Choice<T>& choice : choices) {
        if (equalIgnoringCase(given, choice.name)) return choice.value;
    }
    std::string names;
    // Joins the names as a phrase: three names give "cp437, utf-8 or latin-1", two give "dos or
    // unix".
    for (std::size_t i = 0; i < N; ++i) names += std::string(i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::string(choices[i].name);
    throw StartupError("krx: " + std::string(variableName) + "=" + given + " is not known; it takes " + names);
}

// ${XDG_CONFIG_HOME:-$HOME/.config}/krx/krx.cfg; a relative XDG_CONFIG_HOME does not
// count. None without either.
std::optional<fs::path> userSettingsFile(const std::function<const char*(const char*)>& variable) {
    const char* configHome = variable("XDG_CONFIG_HOME");
    if (configHome != nullptr && fs::path(configHome).is_absolute()) return fs::path(configHome) / "krx" / "krx.cfg";
    const char* home = variable("HOME");
    if (home != nullptr && fs::path(home).is_absolute()) return fs::path(home) / ".config" / "krx" / "krx.cfg";
    return std::nullopt;
}

// A count of `unit`, digits only, from 1 to most.
std::size_t countFrom(const char* variable, std::string_view given, std::size_t most, const char* unit) {
    std::size_t count = 0;
    // Nine digits reach 999999999 at most, which a 32-bit size_t holds, so the sum below cannot
    // overflow. A longer value is refused even when its extra digits are leading zeros.
    bool fits = !given.empty() && given.size() <= 9;
    for (const char c : given) {
        if (c < '0' || c > '9') fits = false;
        if (fits) count = count * 10 + static_cast<std::size_t>(c - '0');
    }
    if (!fits || count == 0 || count > most) {
        throw StartupError("krx: " + std::string(variable) + "=" + std::string(given) + " is not known; it takes a number of " +
                           unit + " from 1 to " + std::to_string(most));
    }
    return count;
}

constexpr int kUnixTabSize = 8;
constexpr std::size_t kMostTabSize = 16;

}  // namespace

HostConventions readHostConventions(const std::function<const char*(const char*)>& variable,
                                    std::string_view localeCharset,
                                    const fs::path& workingDirectory) {
    // An empty value is no value.
    auto given = [&variable](const char* name) -> const char* {
        const char* value = variable(name);
        return value == nullptr || *value == '\0' ? nullptr : value;
    };
    const bool unixHost = chosen<bool>("KRX_HOST", given("KRX_HOST"), {{"dos", false}, {"unix", true}}).value_or(false);

    HostConventions conventions;
    conventions.unixHost = unixHost;
    if (unixHost) {
        conventions.lineEnds = LineEnds::FollowFile;
        conventions.charset = text::namesUtf8(localeCharset) ? Charset::Utf8 : Charset::Bytes;
        // Stays as the locale gives it even when KRX_CHARSET replaces charset below: it tells how
        // the terminal sends keys, not how the file is written.
        conventions.typedIn = text::ByteCharset::named(localeCharset);
        conventions.tabSize = kUnixTabSize;
        conventions.keepCallerScreen = true;
        conventions.loadFailedStatus = 1;
        conventions.textLimit = kLargestTextLimit;
    }
    if (auto lineEnds = chosen<LineEnds>("KRX_EOL", given("KRX_EOL"),
                                         {{"crlf", LineEnds::CrLf}, {"lf", LineEnds::Lf}, {"auto", LineEnds::FollowFile}})) {
        conventions.lineEnds = *lineEnds;
    }
    if (auto charset = chosen<Charset>("KRX_CHARSET", given("KRX_CHARSET"),
                                       {{"cp437", Charset::Cp437}, {"utf-8", Charset::Utf8}, {"latin-1", Charset::Latin1}})) {
        conventions.charset = *charset;
    }
    if (const char* limit = given("KRX_LIMIT")) conventions.textLimit = countFrom("KRX_LIMIT", limit, kLargestTextLimit, "bytes");
    if (const char* tabs = given("KRX_TABSIZE")) {
        // countFrom refuses 0, so the variable can set tab stops from 1 to 16 but cannot ask for
        // tabs as glyphs; a dos host has those while the variable is unset.
        conventions.tabSize = static_cast<int>(countFrom("KRX_TABSIZE", tabs, kMostTabSize, "columns"));
    }
    if (const char* path = given("KRX_CONFIG")) {
        // An absolute path replaces workingDirectory whole: from /home/u, k.cfg gives
        // /home/u/k.cfg, but /etc/k.cfg stays /etc/k.cfg.
        conventions.settingsFile = workingDirectory / path;
    } else if (unixHost) {
        if (std::optional<fs::path> file = userSettingsFile(given)) {
            conventions.settingsFile = std::move(*file);
        } else {
            // settingsFile stays empty here, which alone would mean krx.cfg in the current
            // directory; this text tells the two cases apart.
            conventions.settingsUnplaced = "neither XDG_CONFIG_HOME nor HOME is set to a full path";
        }
    }
    return conventions;
}

HostConventions hostConventionsFromEnvironment() {
    std::error_code error;
    // The error_code form does not throw filesystem_error when the folder cannot be read, so the
    // failure goes out as a StartupError, like a bad variable.
    const fs::path cwd = fs::current_path(error);
    if (error) throw StartupError("krx: cannot read the working directory: " + error.message());
    // The name test comes first, so a locale named UTF-8 counts as UTF-8 whatever localeCharset
    // would report.
    const std::string_view charset = text::localeNamesUtf8() ? std::string_view("UTF-8") : text::localeCharset();
    return readHostConventions([](const char* name) { return std::getenv(name); }, charset, cwd);
}

}  // namespace krx::dos
