/*
 * Feeds readReplySettings made-up environments through a lookup function, so that no test has to
 * change the process's own, and checks the fill column and spelling language that come out, or the
 * StartupError that a bad value must raise.
 */
#include "app/reply_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "services/dos/startup_error.h"

namespace krx::app {
namespace {

using Environment = std::map<std::string, std::string>;

// An unset variable comes back as null and one set to nothing as an empty string, which the table
// below tells apart. The pointer is into the map, so it holds only while the map lives.
ReplySettings read(const Environment& environment) {
    return readReplySettings([&environment](const char* name) -> const char* {
        auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    });
}

TEST(ReplySettings, TakeKrxFillAndTheLanguageFromTheEnvironment) {
    struct Case {
        Environment environment;
        std::size_t fill;
        std::string language;
    };
    // 20 and 200 are the ends of the accepted range. LC_ALL and LC_MESSAGES win over LANG, and
    // what follows the dot or the @ is dropped. POSIX in LC_ALL gives en_US and does not fall
    // through to the de_DE in LANG.
    const Case cases[] = {
        {{}, 72, "en_US"},
        {{{"KRX_FILL", "20"}}, 20, "en_US"},
        {{{"KRX_FILL", "200"}}, 200, "en_US"},
        {{{"KRX_FILL", ""}}, 72, "en_US"},
        {{{"KRX_SPELL", "de_DE"}, {"LANG", "fr_FR.UTF-8"}}, 72, "de_DE"},
        {{{"LANG", "de_DE.UTF-8"}}, 72, "de_DE"},
        {{{"LC_ALL", "fr_CA.ISO-8859-1"}, {"LANG", "de_DE.UTF-8"}}, 72, "fr_CA"},
        {{{"LC_MESSAGES", "sv_SE@euro"}, {"LANG", "de_DE"}}, 72, "sv_SE"},
        {{{"LANG", "C.UTF-8"}}, 72, "en_US"},
        {{{"LC_ALL", "POSIX"}, {"LANG", "de_DE"}}, 72, "en_US"},
    };
    for (const Case& c : cases) {
        const ReplySettings settings = read(c.environment);
        EXPECT_EQ(settings.fillColumns, c.fill);
        EXPECT_EQ(settings.spellLanguage, c.language);
    }
}

TEST(ReplySettings, ABadValueStopsTheStartNamingTheVariable) {
    // One variable to a map, because the loop takes the name to look for from begin().
    const Environment cases[] = {
        {{"KRX_FILL", "19"}}, {{"KRX_FILL", "201"}}, {{"KRX_FILL", "72x"}}, {{"KRX_FILL", "-1"}},
        {{"KRX_FILL", "99999999999999999999999"}}, {{"KRX_SPELL", "../../etc/passwd"}}, {{"KRX_SPELL", "en US"}},
    };
    for (const Environment& environment : cases) {
        const std::string variable = environment.begin()->first;
        try {
            read(environment);
            ADD_FAILURE() << environment.begin()->second;
        } catch (const dos::StartupError& error) {
            EXPECT_NE(std::string(error.what()).find("krx: " + variable + "="), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace krx::app
