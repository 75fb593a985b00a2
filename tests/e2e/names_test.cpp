/*
 * Runs the built krx in a tmux session and checks that file names are taken as given under
 * KRX_HOST=unix. Each test prepares files in a temporary directory, starts krx with work as its
 * directory, and waits for the screen to show one step before sending keys for the next. Files are
 * compared only after waitForExit, because the expected content is what krx leaves behind on exit.
 * The last test also needs root, and covers a settings file that is a symbolic link.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace krx::e2e {
namespace {

namespace fs = std::filesystem;

// The built krx as Unix programs start it, on names the old platform's rules would bend.
class NamesEndToEnd : public ::testing::Test {
protected:
    NamesEndToEnd() : m_work(m_root.makeDirectory("work")), m_home(m_root.makeDirectory("home")) {}

    std::unique_ptr<TmuxSession> start(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv{KRX_BINARY};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return std::make_unique<TmuxSession>(argv, m_work,
                                             TmuxSession::Environment{{"KRX_HOST", "unix"},
                                                                      {"KRX_SOUND", "none"},
                                                                      {"HOME", m_home.string()},
                                                                      {"LC_ALL", "C.UTF-8"}});
    }

    // Must stay declared before the two paths: members are initialised in declaration order, and
    // both paths come from m_root.makeDirectory.
    test::TempDir m_root;
    fs::path m_work;
    fs::path m_home;
};

TEST_F(NamesEndToEnd, ANameReachesTheFileOfExactlyItsSpelling) {
    m_root.writeFile("work/NOTES.TXT", "upper\n");
    m_root.writeFile("work/back\\slash.txt", "slash\n");
    struct Case {
        std::string name;
        const char* shown;  // on the screen once loaded
        std::string written;
    };
    // With NOTES.TXT present, notes.txt still opens empty and is saved as "typed " plus a newline;
    // a match that ignored case would give "typed upper". Likewise c:x is a plain file name in
    // work, not a file x on a drive C.
    const Case cases[] = {
        {"notes.txt", "Korvane", "typed \n"},
        {"back\\slash.txt", "slash", "typed slash\n"},
        {"c:x", "Korvane", "typed \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto krx = start({c.name});
        ASSERT_TRUE(krx->waitForText(c.shown)) << krx->screen();
        krx->type("typed ");
        ASSERT_TRUE(krx->waitForText("typed ")) << krx->screen();
        krx->sendKeys({"M-f", "x"});
        EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
        EXPECT_EQ(m_root.readFile("work/" + c.name), c.written);
    }
    // The neighbour that differs only in case must be untouched by the notes.txt run.
    EXPECT_EQ(m_root.readFile("work/NOTES.TXT"), "upper\n");
    EXPECT_FALSE(m_root.exists("work/slash.txt"));
}

TEST_F(NamesEndToEnd, ALoadFailureNamesTheFileAsGiven) {
    // The folder gone is not created, so the load has to fail; the capital in Dir would reveal a
    // name whose case was changed in the message.
    const std::string name = (m_root.path() / "gone" / "Dir" / "file.txt").string();
    auto krx = start({name});
    ASSERT_TRUE(krx->waitForText("ERROR 76 @ " + name + "!")) << krx->screen();
    krx->sendKeys({"Enter"});
    EXPECT_EQ(krx->waitForExit(), 1) << krx->screen();
    EXPECT_FALSE(m_root.exists("gone"));
}

// A link that another user planted where the settings file goes (a group-writable
// configuration folder): krx follows it neither to read nor to write, and edits with the
// defaults, saying so at the end.
TEST_F(NamesEndToEnd, APlantedSettingsLinkLeavesTheDefaultsForTheRun) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant a link owned by another user";
    constexpr uid_t kOtherUser = 1001;
    constexpr gid_t kNobody = 65534;
    const fs::path victim = m_root.makeDirectory("victim");
    m_root.writeFile("victim/secret", "root only");
    const fs::path folder = m_root.makeDirectory("home/.config/krx");
    ASSERT_EQ(::chown(folder.c_str(), 0, kNobody), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0775), 0);
    m_root.writeFile("work/m.txt", "Dear Ann,\n");
    // The existing target shows whether krx overwrites through the link; the absent one leaves a
    // dangling link, where a write that followed it would create the file.
    for (const char* target : {"secret", "created"}) {
        SCOPED_TRACE(target);
        fs::remove(folder / "krx.cfg");
        fs::create_symlink(victim / target, folder / "krx.cfg");
        // lchown changes the owner of the link itself; chown would follow it to the target, and
        // fail on the dangling one.
        ASSERT_EQ(::lchown((folder / "krx.cfg").c_str(), kOtherUser, kOtherUser), 0);
        auto krx = start({"m.txt"});
        ASSERT_TRUE(krx->waitForText("Dear Ann,")) << krx->screen();
        EXPECT_EQ(krx->screen().find("ERROR"), std::string::npos) << krx->screen();
        // The Prompt option answered: a change for the run alone.
        krx->sendKeys({"M-o", "p"});
        ASSERT_TRUE(krx->waitForText("weird")) << krx->screen();
        krx->sendKeys({"Enter"});
        krx->sendKeys({"M-f", "x"});
        EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
        EXPECT_TRUE(krx->waitForTranscript("changes were kept for this run alone")) << krx->transcript();
        EXPECT_EQ(m_root.readFile("victim/secret"), "root only");
        EXPECT_FALSE(m_root.exists("victim/created"));
        EXPECT_EQ(m_root.readFile("work/m.txt"), "Dear Ann,\n");
    }
}

}  // namespace
}  // namespace krx::e2e
