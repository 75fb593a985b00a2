#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace krx::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPath = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin";

bool installed(std::string_view program) {
    for (std::string_view directory : {"/usr/sbin", "/usr/bin", "/sbin", "/bin"}) {
        if (::access((fs::path(directory) / program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// A shell command run with the test's own HOME; its standard output, and its status.
std::string output(const std::string& command, int* status = nullptr) {
    std::string out;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> pipe(::popen(command.c_str(), "r"), &::pclose);
    if (!pipe) return "no pipe";
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) out.append(buffer.data(), n);
    const int result = ::pclose(pipe.release());
    if (status != nullptr) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return out;
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// A Unix program started in a pane, with krx as its editor in the unix host mode, a
// home of its own and a UTF-8 locale. Nothing outside the test's folders is touched.
class ClientsEndToEnd : public ::testing::Test {
protected:
    ClientsEndToEnd() : m_home(m_root.makeDirectory("home")) {}

    std::unique_ptr<TmuxSession> start(const std::vector<std::string>& argv, const fs::path& directory,
                                       TmuxSession::Environment extra = {}) {
        TmuxSession::Environment environment{{"HOME", m_home.string()},
                                             {"PATH", std::string(kPath)},
                                             {"LC_ALL", "C.UTF-8"},
                                             {"EDITOR", KRX_BINARY},
                                             {"VISUAL", KRX_BINARY},
                                             {"KRX_HOST", "unix"},
                                             {"KRX_SOUND", "none"}};
        environment.insert(environment.end(), extra.begin(), extra.end());
        return std::make_unique<TmuxSession>(argv, directory, environment);
    }

    // The settings went to the configuration folder, nowhere else.
    void expectSettingsInTheConfigurationFolderOnly() const {
        EXPECT_TRUE(fs::exists(m_home / ".config" / "krx" / "krx.cfg"));
        for (const auto& entry : fs::recursive_directory_iterator(m_root.path())) {
            if (entry.path().filename() == "krx.cfg") {
                EXPECT_EQ(entry.path(), m_home / ".config" / "krx" / "krx.cfg");
            }
        }
    }

    test::TempDir m_root;
    fs::path m_home;
};

TEST_F(ClientsEndToEnd, AGitCommitStoresExactlyTheTypedMessageWithLf) {
    if (!installed("git")) GTEST_SKIP() << "git is not installed";
    const fs::path repo = m_root.makeDirectory("repo");
    const std::string git = "HOME=" + quoted(m_home) + " GIT_CONFIG_NOSYSTEM=1 git -C " + quoted(repo) + " ";
    int status = 0;
    output(git + "init -q && " + git + "config user.name Ann && " + git + "config user.email ann@example.org", &status);
    ASSERT_EQ(status, 0);
    m_root.writeFile("repo/notes.txt", "x\n");
    output(git + "add notes.txt", &status);
    ASSERT_EQ(status, 0);

    auto session = start({"git", "commit"}, repo, {{"GIT_EDITOR", KRX_BINARY}, {"GIT_CONFIG_NOSYSTEM", "1"}});
    ASSERT_TRUE(session->waitForText("# Please enter the commit message")) << session->screen();
    session->type("Grüße aus krx");
    session->sendKeys({"Enter", "Enter"});
    session->type("second line");
    ASSERT_TRUE(session->waitForText("second line")) << session->screen();
    session->sendKeys({"M-f", "x"});
    EXPECT_EQ(session->waitForExit(), 0) << session->transcript();

    const std::string commit = output(git + "cat-file commit HEAD");
    const std::string message = commit.substr(commit.find("\n\n") + 2);
    EXPECT_EQ(message, "Grüße aus krx\n\nsecond line\n");
    EXPECT_EQ(output(git + "status --porcelain"), "");
    expectSettingsInTheConfigurationFolderOnly();
}

TEST_F(ClientsEndToEnd, VisudoOnAPrivateCopyAcceptsALineTypedInKrx) {
    if (!installed("visudo")) GTEST_SKIP() << "visudo (sudo) is not installed";
    if (::geteuid() != 0) GTEST_SKIP() << "visudo edits only as root";
    const fs::path folder = m_root.makeDirectory("sudo");
    m_root.writeFile("sudo/sudoers", "Defaults\tenv_reset\nroot\tALL=(ALL:ALL) ALL\n");
    fs::permissions(folder / "sudoers", fs::perms::owner_read | fs::perms::group_read);

    // visudo calls EDITOR -- FILE, on a temporary copy beside the file.
    auto session = start({"visudo", "-f", (folder / "sudoers").string()}, folder, {{"SUDO_EDITOR", KRX_BINARY}});
    ASSERT_TRUE(session->waitForText("env_reset")) << session->screen();
    session->sendKeys({"C-End"});
    session->type("nobody ALL=(ALL) NOPASSWD: /bin/true");
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForText("NOPASSWD")) << session->screen();
    session->sendKeys({"M-f", "x"});
    EXPECT_EQ(session->waitForExit(), 0) << session->transcript();

    EXPECT_EQ(m_root.readFile("sudo/sudoers"),
              "Defaults\tenv_reset\nroot\tALL=(ALL:ALL) ALL\nnobody ALL=(ALL) NOPASSWD: /bin/true\n");
    int status = -1;
    output("visudo -c -q -f " + quoted(folder / "sudoers"), &status);
    EXPECT_EQ(status, 0);
    expectSettingsInTheConfigurationFolderOnly();
}

// quilt edit hands every name to one editor run; each file is edited in turn and the
// patch holds both changes.
TEST_F(ClientsEndToEnd, QuiltEditOfTwoFilesEditsThemOneAfterAnother) {
    if (!installed("quilt")) GTEST_SKIP() << "quilt is not installed";
    const fs::path project = m_root.makeDirectory("project");
    m_root.writeFile("project/f1", "alpha\n");
    m_root.writeFile("project/f2", "beta\n");
    auto session = start({"sh", "-c", "quilt new p.patch && quilt edit f1 f2"}, project, {{"QUILTRC", "/dev/null"}});
    ASSERT_TRUE(session->waitForText("1/2")) << session->screen();
    ASSERT_TRUE(session->waitForText("alpha")) << session->screen();
    session->sendKeys({"End", "Enter"});
    session->type("one more");
    session->sendKeys({"M-f", "x"});
    ASSERT_TRUE(session->waitForText("2/2")) << session->screen();
    ASSERT_TRUE(session->waitForText("beta")) << session->screen();
    session->sendKeys({"End", "Enter"});
    session->type("two more");
    session->sendKeys({"M-f", "x"});
    EXPECT_EQ(session->waitForExit(), 0) << session->transcript();

    EXPECT_EQ(m_root.readFile("project/f1"), "alpha\none more\n");
    EXPECT_EQ(m_root.readFile("project/f2"), "beta\ntwo more\n");
    int status = -1;
    const std::string patch = output("cd " + quoted(project) + " && QUILTRC=/dev/null quilt diff", &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(patch.find("+one more"), std::string::npos) << patch;
    EXPECT_NE(patch.find("+two more"), std::string::npos) << patch;
    EXPECT_FALSE(fs::exists(project / "f1 f2"));
}

// sudoedit copies both files, runs the editor once on the copies (after a --) and
// installs each copy the editor changed. Quit on the second leaves it as it was.
TEST_F(ClientsEndToEnd, SudoeditOfTwoFilesInstallsWhatExitWroteAndNotWhatQuitLeft) {
    if (!installed("sudoedit")) GTEST_SKIP() << "sudoedit (sudo) is not installed";
    if (::geteuid() != 0) GTEST_SKIP() << "sudoedit runs here only as root, needing no password";
    const fs::path folder = m_root.makeDirectory("etc");
    m_root.writeFile("etc/t1.conf", "a=1\n");
    m_root.writeFile("etc/t2.conf", "b=2\n");
    auto session = start({"sudoedit", (folder / "t1.conf").string(), (folder / "t2.conf").string()}, folder,
                         {{"SUDO_EDITOR", KRX_BINARY}});
    ASSERT_TRUE(session->waitForText("1/2")) << session->screen();
    ASSERT_TRUE(session->waitForText("a=1")) << session->screen();
    session->sendKeys({"End"});
    session->type("0");
    session->sendKeys({"M-f", "x"});
    ASSERT_TRUE(session->waitForText("2/2")) << session->screen();
    ASSERT_TRUE(session->waitForText("b=2")) << session->screen();
    session->type("lost");
    session->sendKeys({"M-f", "q"});
    EXPECT_EQ(session->waitForExit(), 0) << session->transcript();

    EXPECT_EQ(m_root.readFile("etc/t1.conf"), "a=10\n");
    EXPECT_EQ(m_root.readFile("etc/t2.conf"), "b=2\n");
}

// What a shell printed before it started the editor is there again after it, in the unix
// host mode; the platform's CLS clears it.
TEST_F(ClientsEndToEnd, TheCallersScreenComesBackAsItWas) {
    const fs::path folder = m_root.makeDirectory("shell");
    for (const auto& [host, kept] : {std::pair{"unix", true}, std::pair{"dos", false}}) {
        auto session = start({"sh", "-c", "echo CALLER-LINE; \"$EDITOR\" msg.txt; echo AFTER-KRX; sleep 30"}, folder,
                             {{"KRX_HOST", host}});
        ASSERT_TRUE(session->waitForText("Korvane V2.2")) << session->screen();
        session->sendKeys({"M-f", "x"});
        ASSERT_TRUE(session->waitForText("AFTER-KRX")) << session->screen();
        EXPECT_EQ(session->screen().find("CALLER-LINE") != std::string::npos, kept) << host << "\n" << session->screen();
    }
}

// A QWK packet of one board and one letter to the user, as a mail door would make it.
class QwkPacket {
public:
    void add(std::string_view from, std::string_view to, std::string_view subject, std::string_view text) {
        std::string body(text);
        body.resize((body.size() + 127) / 128 * 128, ' ');
        const std::size_t blocks = body.size() / 128 + 1;
        std::string header;
        header += ' ';
        header += field(std::to_string(++m_count), 7);
        header += field("12-24-26", 8);
        header += field("10:00", 5);
        header += field(to, 25);
        header += field(from, 25);
        header += field(subject, 25);
        header += field("", 12);
        header += field("", 8);
        header += field(std::to_string(blocks), 6);
        header += '\xe1';                              // active
        header += std::string("\0\0", 2);              // board 0
        header += static_cast<char>(m_count);          // number in the packet, low byte
        header += '\0';
        header += ' ';
        m_messages += header + body;
    }

    // Writes NAME.QWK into directory; false when zip fails.
    bool write(const fs::path& scratch, const fs::path& directory) const {
        const std::string control = "Test BBS\r\nNowhere\r\n000-000-0000\r\nSysop\r\n00000,TESTBBS\r\n"
                                    "12-24-2026,10:00:00\r\nANN USER\r\n\r\n0\r\n" + std::to_string(m_count) +
                                    "\r\n0\r\n0\r\nMain Board\r\nHELLO\r\nNEWS\r\nGOODBYE\r\n";
        writeFile(scratch / "CONTROL.DAT", control);
        writeFile(scratch / "MESSAGES.DAT", field("Produced by the krx tests", 128) + m_messages);
        int status = -1;
        output("zip -jq " + quoted(directory / "TESTBBS.QWK") + " " + quoted(scratch / "CONTROL.DAT") + " " +
                   quoted(scratch / "MESSAGES.DAT"),
               &status);
        return status == 0;
    }

private:
    static std::string field(std::string_view text, std::size_t width) {
        std::string out(text.substr(0, width));
        out.resize(width, ' ');
        return out;
    }
    static void writeFile(const fs::path& path, std::string_view bytes) {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
        std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    }

    std::string m_messages;
    int m_count = 0;
};

TEST_F(ClientsEndToEnd, AMultiMailReplyHoldsTheTypedLinesWithoutCrInItsCharacterSet) {
    if (!installed("mm") || !installed("zip") || !installed("unzip")) GTEST_SKIP() << "multimail, zip or unzip missing";
    const fs::path down = m_root.makeDirectory("home/mmail/down");
    const fs::path up = m_root.makeDirectory("home/mmail/up");
    QwkPacket packet;
    packet.add("BOB", "ANN USER", "Greetings", "Hello Ann,\xe3how are you?\xe3");
    ASSERT_TRUE(packet.write(m_root.makeDirectory("packet"), down));
    // MultiMail writes the reply to edit in its console set (Charset), so krx reads and
    // writes that set: the editor line sets it for krx alone, through the shell MultiMail
    // starts the editor with. It fills in the keywords not given here and asks whether
    // to edit them.
    m_root.writeFile("home/.mmailrc", "UserName: Ann User\nmmHomeDir: " + (m_home / "mmail").string() +
                                          "\neditor: KRX_CHARSET=latin-1 " KRX_BINARY
                                          "\nCharset: Latin-1\nUseTaglines: No\nAutoSaveReplies: Yes\n");

    auto session = start({"mm"}, m_home);
    if (session->waitForText("Edit .mmailrc now?", std::chrono::seconds(5))) {
        session->type("n");
        session->sendKeys({"Enter"});
    }
    ASSERT_TRUE(session->waitForText("TESTBBS")) << session->screen();
    session->sendKeys({"Down", "Enter"});
    ASSERT_TRUE(session->waitForText("Main Board")) << session->screen();
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForText("Greetings")) << session->screen();
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForText("how are you?")) << session->screen();
    session->type("r");
    ASSERT_TRUE(session->waitForText("Reply goes to area")) << session->screen();
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForText("Re: Greetings")) << session->screen();
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForText("Make letter private?")) << session->screen();
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForText("Korvane V2.2")) << session->screen();
    ASSERT_TRUE(session->waitForText("BO> how are you?")) << session->screen();
    // MultiMail takes a letter whose file time has not moved on (whole seconds) for one
    // left unchanged and offers to cancel it: the save comes in a later second, as a
    // person's would.
    const std::time_t shown = std::time(nullptr);

    session->sendKeys({"C-End"});
    session->type("Fine, thanks!");
    session->sendKeys({"Enter"});
    session->type("Café tonight?");
    ASSERT_TRUE(session->waitForText("Café tonight?")) << session->screen();
    ASSERT_TRUE(eventually([shown] { return std::time(nullptr) > shown; }));
    session->sendKeys({"M-f", "x"});
    // With AutoSaveReplies the reply packet is made as soon as the letter is back.
    const auto replyPacket = [&up] {
        for (const char* name : {"testbbs.rep", "TESTBBS.REP"}) {
            if (fs::exists(up / name)) return up / name;
        }
        return fs::path();
    };
    ASSERT_TRUE(eventually([&] { return !replyPacket().empty(); })) << session->screen();
    const fs::path reply = replyPacket();

    const std::string letter = output("unzip -p " + quoted(reply));
    // QWK ends each line with 0xE3; the board's set is code page 437, where é is 0x82.
    EXPECT_NE(letter.find("Fine, thanks!\xe3" "Caf\x82 tonight?\xe3"), std::string::npos) << letter;
    EXPECT_EQ(letter.find('\r'), std::string::npos) << letter;
    expectSettingsInTheConfigurationFolderOnly();
}

// A reply as its writer makes it: the initials quote trimmed and rewrapped (Alt+P), the
// answer's spelling checked (F7, hunspell-en-us) and a signature file inserted (Ctrl+O).
TEST_F(ClientsEndToEnd, AMultiMailReplyIsTrimmedRewrappedSpellCheckedAndSigned) {
    if (!installed("mm") || !installed("zip") || !installed("unzip")) GTEST_SKIP() << "multimail, zip or unzip missing";
    const fs::path down = m_root.makeDirectory("home/mmail/down");
    const fs::path up = m_root.makeDirectory("home/mmail/up");
    m_root.writeFile("home/a.sig", "-- \nAnn User\n");
    QwkPacket packet;
    packet.add("JOHN DOE", "ANN USER", "Slides", "Hi Ann,\xe3\xe3"
               "Can you bring the slides to the meeting on Friday? We also need the projector, the long "
               "grey cable and the notes from the last time we met at the library.\xe3\xe3"
               "Thanks,\xe3John\xe3");
    ASSERT_TRUE(packet.write(m_root.makeDirectory("packet"), down));
    m_root.writeFile("home/.mmailrc", "UserName: Ann User\nmmHomeDir: " + (m_home / "mmail").string() +
                                          "\neditor: KRX_CHARSET=latin-1 KRX_SPELL=en_US KRX_FILL=50 " KRX_BINARY
                                          "\nCharset: Latin-1\nUseTaglines: No\nAutoSaveReplies: Yes\n");

    auto session = start({"mm"}, m_home);
    if (session->waitForText("Edit .mmailrc now?", std::chrono::seconds(5))) {
        session->type("n");
        session->sendKeys({"Enter"});
    }
    ASSERT_TRUE(session->waitForText("TESTBBS")) << session->screen();
    session->sendKeys({"Down", "Enter"});
    ASSERT_TRUE(session->waitForText("Main Board")) << session->screen();
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForText("Slides")) << session->screen();
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForText("Can you bring")) << session->screen();
    session->type("r");
    ASSERT_TRUE(session->waitForText("Reply goes to area")) << session->screen();
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForText("Re: Slides")) << session->screen();
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForText("Make letter private?")) << session->screen();
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForText("Korvane V2.2")) << session->screen();
    ASSERT_TRUE(session->waitForText("JD> Can you bring")) << session->screen();
    const std::time_t shown = std::time(nullptr);

    // Trimmed: the greeting and the sign-off go, each with Shift+Down and Shift+Del.
    session->sendKeys({"Down", "Down", "S-Down", "S-Down", "S-DC"});
    ASSERT_TRUE(session->waitForScreen([](const std::string& s) { return s.find("Hi Ann") == std::string::npos; }))
        << session->screen();
    // Rewrapped to KRX_FILL: the cursor goes on to the blank line after the quote.
    session->sendKeys({"M-p"});
    ASSERT_TRUE(session->waitForText(" JD> Friday? We also need the projector, the long ")) << session->screen();
    session->sendKeys({"Down", "S-Down", "S-Down", "S-DC"});
    ASSERT_TRUE(session->waitForScreen([](const std::string& s) { return s.find("Thanks,") == std::string::npos; }))
        << session->screen();
    session->type("Sure, I will bring evrything.");
    session->sendKeys({"Enter", "Enter"});
    // Spell-checked from the cursor, then from the start: the quote is passed over.
    session->sendKeys({"F7"});
    ASSERT_TRUE(session->waitForText("Not in the dictionary: evrything")) << session->screen();
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForText("1 word was changed.")) << session->screen();
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForText("Sure, I will bring everything.")) << session->screen();
    // Signed: the signature file of the home folder, two up from where MultiMail runs krx.
    session->sendKeys({"C-End", "C-o"});
    ASSERT_TRUE(session->waitForText("Insert File")) << session->screen();
    session->sendKeys({"Up", "Up", "Enter"});
    ASSERT_TRUE(session->waitForText("a.sig")) << session->screen();
    session->sendKeys({"Tab", "Tab", "Tab", "Down", "Enter"});
    ASSERT_TRUE(session->waitForText("Ann User")) << session->screen();
    ASSERT_TRUE(eventually([shown] { return std::time(nullptr) > shown; }));
    session->sendKeys({"M-f", "x"});

    const auto replyPacket = [&up] {
        for (const char* name : {"testbbs.rep", "TESTBBS.REP"}) {
            if (fs::exists(up / name)) return up / name;
        }
        return fs::path();
    };
    ASSERT_TRUE(eventually([&] { return !replyPacket().empty(); })) << session->screen();
    const std::string letter = output("unzip -p " + quoted(replyPacket()));
    EXPECT_NE(letter.find(" JD> Can you bring the slides to the meeting on\xe3"
                          " JD> Friday? We also need the projector, the long\xe3"
                          " JD> grey cable and the notes from the last time\xe3"
                          " JD> we met at the library.\xe3"
                          "\xe3Sure, I will bring everything.\xe3\xe3-- \xe3" "Ann User\xe3"),
              std::string::npos)
        << letter;
    EXPECT_EQ(letter.find("Hi Ann"), std::string::npos) << letter;
    EXPECT_EQ(letter.find("Thanks,"), std::string::npos) << letter;
}

}  // namespace
}  // namespace krx::e2e
