/*
 * Checks how readHostConventions derives a set of conventions from environment variables, the
 * locale's character set and a starting folder. KRX_HOST picks the defaults, and the other KRX_
 * variables each replace one of them. The helper read supplies the variables from a map, so the
 * tests neither depend on nor change the real environment. Values that are not accepted end in a
 * StartupError whose full text is compared.
 */
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "services/dos/host_conventions.h"
#include "services/dos/startup_error.h"

namespace krx::dos {
namespace {

using Variables = std::map<std::string, std::string>;

// The locale defaults to UTF-8 for tests that do not turn on it. The folder is fixed at /srv/mail,
// which is where a relative KRX_CONFIG is expected to resolve.
HostConventions read(const Variables& variables, std::string_view localeCharset = "UTF-8") {
    // The lookup follows getenv: a null pointer for a variable that is not set, and an empty
    // string for one set to nothing. The pointers lead into the map, which outlives this call.
    return readHostConventions(
        [&variables](const char* name) -> const char* {
            auto found = variables.find(name);
            return found == variables.end() ? nullptr : found->second.c_str();
        },
        localeCharset, "/srv/mail");
}

// An empty settingsFile means that the conventions name no path for it. loadFailedStatus is 0 on
// the platform's host and 1 on a unix one in every row.
struct ConventionCase {
    Variables variables;
    std::string_view localeCharset;
    LineEnds lineEnds;
    Charset charset;
    std::string settingsFile;
    bool keepCallerScreen;
    int loadFailedStatus;
};

TEST(HostConventions, EachHostHasItsConventionsAndEachVariableOverridesOne) {
    // Host names match in any case, so UNIX works like unix, and an empty KRX_HOST counts as
    // unset. The settings path is tried in order: KRX_CONFIG first, then XDG_CONFIG_HOME if
    // absolute, then HOME with .config added. So HOME=/h with XDG_CONFIG_HOME=conf gives
    // /h/.config/krx/krx.cfg, while KRX_CONFIG=my.cfg gives /srv/mail/my.cfg. HOME and
    // XDG_CONFIG_HOME have no effect unless the host is unix.
    const ConventionCase cases[] = {
        // The platform's own, whatever the locale.
        {{}, "UTF-8", LineEnds::CrLf, Charset::Cp437, "", false, 0},
        {{{"KRX_HOST", "dos"}}, "UTF-8", LineEnds::CrLf, Charset::Cp437, "", false, 0},
        {{{"KRX_HOST", ""}}, "UTF-8", LineEnds::CrLf, Charset::Cp437, "", false, 0},
        {{{"HOME", "/h"}, {"XDG_CONFIG_HOME", "/x"}}, "UTF-8", LineEnds::CrLf, Charset::Cp437, "", false, 0},
        // Unix: the locale's set, the user's configuration folder.
        {{{"KRX_HOST", "unix"}, {"HOME", "/h"}}, "UTF-8", LineEnds::FollowFile, Charset::Utf8,
         "/h/.config/krx/krx.cfg", true, 1},
        {{{"KRX_HOST", "UNIX"}, {"HOME", "/h"}}, "utf8", LineEnds::FollowFile, Charset::Utf8,
         "/h/.config/krx/krx.cfg", true, 1},
        // Without a UTF-8 locale the file is bytes.
        {{{"KRX_HOST", "unix"}, {"HOME", "/h"}}, "ANSI_X3.4-1968", LineEnds::FollowFile, Charset::Bytes,
         "/h/.config/krx/krx.cfg", true, 1},
        {{{"KRX_HOST", "unix"}, {"HOME", "/h"}}, "ISO-8859-1", LineEnds::FollowFile, Charset::Bytes,
         "/h/.config/krx/krx.cfg", true, 1},
        {{{"KRX_HOST", "unix"}, {"HOME", "/h"}, {"XDG_CONFIG_HOME", "/x/conf"}}, "UTF-8", LineEnds::FollowFile,
         Charset::Utf8, "/x/conf/krx/krx.cfg", true, 1},
        // A relative XDG_CONFIG_HOME is not a place.
        {{{"KRX_HOST", "unix"}, {"HOME", "/h"}, {"XDG_CONFIG_HOME", "conf"}}, "UTF-8", LineEnds::FollowFile,
         Charset::Utf8, "/h/.config/krx/krx.cfg", true, 1},
        // One convention each, in both hosts.
        {{{"KRX_EOL", "lf"}}, "UTF-8", LineEnds::Lf, Charset::Cp437, "", false, 0},
        {{{"KRX_EOL", "auto"}}, "UTF-8", LineEnds::FollowFile, Charset::Cp437, "", false, 0},
        {{{"KRX_EOL", "CRLF"}, {"KRX_HOST", "unix"}, {"HOME", "/h"}}, "UTF-8", LineEnds::CrLf, Charset::Utf8,
         "/h/.config/krx/krx.cfg", true, 1},
        {{{"KRX_CHARSET", "utf-8"}}, "C", LineEnds::CrLf, Charset::Utf8, "", false, 0},
        {{{"KRX_CHARSET", "Latin-1"}}, "UTF-8", LineEnds::CrLf, Charset::Latin1, "", false, 0},
        {{{"KRX_CHARSET", "cp437"}, {"KRX_HOST", "unix"}, {"HOME", "/h"}}, "UTF-8", LineEnds::FollowFile,
         Charset::Cp437, "/h/.config/krx/krx.cfg", true, 1},
        {{{"KRX_CONFIG", "/etc/krx.cfg"}}, "UTF-8", LineEnds::CrLf, Charset::Cp437, "/etc/krx.cfg", false, 0},
        {{{"KRX_CONFIG", "my.cfg"}}, "UTF-8", LineEnds::CrLf, Charset::Cp437, "/srv/mail/my.cfg", false, 0},
        // With KRX_CONFIG a unix host needs no home.
        {{{"KRX_HOST", "unix"}, {"KRX_CONFIG", "/c/k.cfg"}}, "UTF-8", LineEnds::FollowFile, Charset::Utf8,
         "/c/k.cfg", true, 1},
    };
    for (const ConventionCase& c : cases) {
        std::string shown;
        // The variables identify the row in a failure message, in the map's sorted order and not
        // the order written above.
        for (const auto& [name, value] : c.variables) shown += name + "=" + value + " ";
        const HostConventions conventions = read(c.variables, c.localeCharset);
        EXPECT_EQ(conventions.lineEnds, c.lineEnds) << shown;
        EXPECT_EQ(conventions.charset, c.charset) << shown;
        EXPECT_EQ(conventions.settingsFile.string(), c.settingsFile) << shown;
        EXPECT_EQ(conventions.keepCallerScreen, c.keepCallerScreen) << shown;
        EXPECT_EQ(conventions.loadFailedStatus, c.loadFailedStatus) << shown;
    }
}

// A unix host's terminal sends keys in the locale's set when that has one byte a
// character; the platform's takes them as it always has.
TEST(HostConventions, KeysComeInTheLocalesSetOfOneByteACharacterOnAUnixHostOnly) {
    const Variables unix{{"KRX_HOST", "unix"}, {"HOME", "/h"}};
    EXPECT_EQ(read(unix, "ISO-8859-1").typedIn, text::ByteCharset::named("ISO-8859-1"));
    // The comparison above would also hold if both sides were empty, so this makes sure the set
    // was really found.
    EXPECT_TRUE(read(unix, "ISO-8859-1").typedIn);
    // KRX_CHARSET sets how the file is read, not what the terminal sends: the file is Latin-1
    // here, yet the keys still come in the locale's ISO-8859-15.
    EXPECT_EQ(read({{"KRX_HOST", "unix"}, {"HOME", "/h"}, {"KRX_CHARSET", "latin-1"}}, "ISO-8859-15").typedIn,
              text::ByteCharset::named("ISO-8859-15"));
    // UTF-8 can use several bytes for a character, and ANSI_X3.4-1968 is plain ASCII; neither
    // yields a set for the keys.
    for (std::string_view charset : {"UTF-8", "ANSI_X3.4-1968"}) EXPECT_FALSE(read(unix, charset).typedIn) << charset;
    EXPECT_FALSE(read({}, "ISO-8859-1").typedIn);
}

// The platform's limit by default; a unix host takes long texts; KRX_LIMIT sets it in
// either host.
TEST(HostConventions, TheTextLimitIsTheHostsUnlessKrxLimitSetsIt) {
    // The unix default, 64u << 20, is 67108864, which is also the largest value KRX_LIMIT takes.
    // Leading zeros do not make a number octal: 000040000 is 40000. An empty KRX_LIMIT leaves the
    // host's default of 32767.
    const std::pair<Variables, std::size_t> cases[] = {
        {{}, 32767},
        {{{"KRX_HOST", "unix"}, {"HOME", "/h"}}, 64u << 20},
        {{{"KRX_HOST", "unix"}, {"HOME", "/h"}, {"KRX_LIMIT", "1000000"}}, 1000000},
        {{{"KRX_LIMIT", "100"}}, 100},
        {{{"KRX_LIMIT", "1"}}, 1},
        {{{"KRX_LIMIT", "67108864"}}, 67108864},
        {{{"KRX_LIMIT", "000040000"}}, 40000},
        {{{"KRX_LIMIT", ""}}, 32767},
    };
    for (const auto& [variables, limit] : cases) {
        std::string shown;
        for (const auto& [name, value] : variables) shown += name + "=" + value + " ";
        EXPECT_EQ(read(variables).textLimit, limit) << shown;
    }
}

// Without a home a unix host still starts: it says why krx.cfg has no place.
TEST(HostConventions, AUnixHostWithoutAHomeHasNoPlaceForItsSettings) {
    // A relative HOME is treated like none, since the path would depend on the folder the program
    // was started in. Neither case throws: the settings path stays empty and settingsUnplaced
    // carries the reason.
    for (const Variables& variables : {Variables{{"KRX_HOST", "unix"}}, Variables{{"KRX_HOST", "unix"}, {"HOME", "relative"}}}) {
        const HostConventions conventions = read(variables);
        EXPECT_TRUE(conventions.settingsFile.empty());
        EXPECT_EQ(conventions.settingsUnplaced, "neither XDG_CONFIG_HOME nor HOME is set to a full path");
    }
    // The reason is empty when a place was found, and also on the platform's host, where an empty
    // path is normal.
    EXPECT_EQ(read({{"KRX_HOST", "unix"}, {"HOME", "/h"}}).settingsUnplaced, "");
    EXPECT_EQ(read({}).settingsUnplaced, "");
}

// No tab stops on the platform, every 8 columns on a unix host; KRX_TABSIZE sets them.
TEST(HostConventions, TabStopsAreTheHostsUnlessKrxTabsizeSetsThem) {
    // 0 stands for no tab stops and comes from the host's default alone; as a value of KRX_TABSIZE
    // it is refused in the next test. The rows with 1 and 16 are the ends of the accepted range.
    const std::pair<Variables, int> cases[] = {
        {{}, 0},
        {{{"KRX_HOST", "unix"}, {"HOME", "/h"}}, 8},
        {{{"KRX_HOST", "unix"}, {"HOME", "/h"}, {"KRX_TABSIZE", "4"}}, 4},
        {{{"KRX_TABSIZE", "16"}}, 16},
        {{{"KRX_TABSIZE", "1"}}, 1},
    };
    for (const auto& [variables, size] : cases) {
        std::string shown;
        for (const auto& [name, value] : variables) shown += name + "=" + value + " ";
        EXPECT_EQ(read(variables).tabSize, size) << shown;
    }
}

TEST(HostConventions, ABadValueNamesTheVariableAndTheValuesItTakes) {
    // The message repeats the value as given, so " 5" keeps its space, and numbers are neither
    // trimmed nor read with a suffix such as 1M. 67108865 is one past the limit, and
    // 99999999999999999999 does not fit in 64 bits, yet both get the same message. KRX_CHARSET
    // refuses utf8, although utf8 is accepted as the locale's name for the set.
    const std::pair<Variables, std::string> cases[] = {
        {{{"KRX_HOST", "linux"}}, "krx: KRX_HOST=linux is not known; it takes dos or unix"},
        {{{"KRX_EOL", "cr"}}, "krx: KRX_EOL=cr is not known; it takes crlf, lf or auto"},
        {{{"KRX_CHARSET", "utf8"}}, "krx: KRX_CHARSET=utf8 is not known; it takes cp437, utf-8 or latin-1"},
        {{{"KRX_LIMIT", "0"}}, "krx: KRX_LIMIT=0 is not known; it takes a number of bytes from 1 to 67108864"},
        {{{"KRX_LIMIT", "67108865"}}, "krx: KRX_LIMIT=67108865 is not known; it takes a number of bytes from 1 to 67108864"},
        {{{"KRX_LIMIT", "99999999999999999999"}},
         "krx: KRX_LIMIT=99999999999999999999 is not known; it takes a number of bytes from 1 to 67108864"},
        {{{"KRX_LIMIT", "1M"}}, "krx: KRX_LIMIT=1M is not known; it takes a number of bytes from 1 to 67108864"},
        {{{"KRX_LIMIT", "-5"}}, "krx: KRX_LIMIT=-5 is not known; it takes a number of bytes from 1 to 67108864"},
        {{{"KRX_LIMIT", " 5"}}, "krx: KRX_LIMIT= 5 is not known; it takes a number of bytes from 1 to 67108864"},
        {{{"KRX_TABSIZE", "0"}}, "krx: KRX_TABSIZE=0 is not known; it takes a number of columns from 1 to 16"},
        {{{"KRX_TABSIZE", "17"}}, "krx: KRX_TABSIZE=17 is not known; it takes a number of columns from 1 to 16"},
        {{{"KRX_TABSIZE", "tab"}}, "krx: KRX_TABSIZE=tab is not known; it takes a number of columns from 1 to 16"},
    };
    for (const auto& [variables, message] : cases) {
        try {
            read(variables);
            // Reached only if read did not throw, so a bad value that is silently accepted fails
            // the test and shows the message that was due.
            ADD_FAILURE() << message;
        } catch (const StartupError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

}  // namespace
}  // namespace krx::dos
