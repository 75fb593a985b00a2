#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/client_programs.h"

namespace krx::e2e {
namespace {

namespace fs = std::filesystem;

TEST_F(ClientsEndToEnd, AGitCommitStoresExactlyTheTypedMessageWithLf) {
    if (!installed("git")) GTEST_SKIP() << "git is not installed";
    const fs::path repo = makeRepository("repo");
    ASSERT_FALSE(repo.empty());
    m_root.writeFile("repo/notes.txt", "x\n");
    int status = 0;
    git(repo, "add notes.txt", &status);
    ASSERT_EQ(status, 0);

    auto session = startGit({"git", "commit"}, repo);
    ASSERT_TRUE(session->waitForText("# Please enter the commit message")) << session->screen();
    session->type("Grüße aus krx");
    session->sendKeys({"Enter", "Enter"});
    session->type("second line");
    ASSERT_TRUE(session->waitForText("second line")) << session->screen();
    session->sendKeys({"M-f", "x"});
    EXPECT_EQ(session->waitForExit(), 0) << session->transcript();

    EXPECT_EQ(headMessage(repo), "Grüße aus krx\n\nsecond line\n");
    EXPECT_EQ(git(repo, "status --porcelain"), "");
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

// MultiMail on a packet of one letter, from its first screen to krx on the reply.
class MultiMailEndToEnd : public ClientsEndToEnd {
protected:
    void SetUp() override {
        if (!installed("mm") || !installed("zip") || !installed("unzip")) GTEST_SKIP() << "multimail, zip or unzip missing";
    }

    // The letter in a packet, and MultiMail's settings with this editor line (krx with
    // the variables given before it).
    bool prepare(const QwkPacket& packet, const std::string& editorVariables) {
        const fs::path down = m_root.makeDirectory("home/mmail/down");
        m_root.makeDirectory("home/mmail/up");
        // MultiMail writes the reply to edit in its console set (Charset), so krx reads and
        // writes that set: the editor line sets it for krx alone, through the shell
        // MultiMail starts the editor with. It fills in the keywords not given here and
        // asks whether to edit them.
        m_root.writeFile("home/.mmailrc", "UserName: Ann User\nmmHomeDir: " + (m_home / "mmail").string() +
                                              "\neditor: " + editorVariables + " " KRX_BINARY
                                              "\nCharset: Latin-1\nUseTaglines: No\nAutoSaveReplies: Yes\n");
        return packet.write(m_root.makeDirectory("packet"), down);
    }

    // From MultiMail's start through the board and the letter to krx on a reply to it,
    // which shows quoteLine.
    std::unique_ptr<TmuxSession> openReply(std::string_view subject, std::string_view letterText,
                                           std::string_view quoteLine) {
        auto session = start({"mm"}, m_home);
        if (session->waitForText("Edit .mmailrc now?", std::chrono::seconds(5))) {
            session->type("n");
            session->sendKeys({"Enter"});
        }
        const auto step = [&session](std::string_view awaited, const std::vector<std::string>& keys) {
            if (!session->waitForText(awaited)) {
                ADD_FAILURE() << "no " << awaited << " in\n" << session->screen();
                return false;
            }
            session->sendKeys(keys);
            return true;
        };
        if (!step("TESTBBS", {"Down", "Enter"}) || !step("Main Board", {"Enter"}) || !step(subject, {"Enter"}) ||
            !step(letterText, {"r"}) || !step("Reply goes to area", {"Enter"}) ||
            !step("Re: " + std::string(subject), {"Enter"}) || !step("Make letter private?", {"Enter"}) ||
            !step("Korvane V2.2", {}) || !step(quoteLine, {})) {
            return nullptr;
        }
        // MultiMail takes a letter whose file time has not moved on (whole seconds) for
        // one left unchanged and offers to cancel it: the save must come in a later
        // second, as a person's would.
        m_shown = std::time(nullptr);
        return session;
    }

    // Leaves krx with Exit, once a second has passed since it opened, and returns the
    // letter of the reply packet MultiMail then makes (AutoSaveReplies); "" when none comes.
    std::string exitAndReadReply(TmuxSession& session) {
        const std::time_t shown = m_shown;
        EXPECT_TRUE(eventually([shown] { return std::time(nullptr) > shown; }));
        session.sendKeys({"M-f", "x"});
        const fs::path up = m_home / "mmail" / "up";
        const auto replyPacket = [&up] {
            for (const char* name : {"testbbs.rep", "TESTBBS.REP"}) {
                if (fs::exists(up / name)) return up / name;
            }
            return fs::path();
        };
        if (!eventually([&] { return !replyPacket().empty(); })) {
            ADD_FAILURE() << "no reply packet; the screen:\n" << session.screen();
            return {};
        }
        return output("unzip -p " + quoted(replyPacket()));
    }

private:
    std::time_t m_shown = 0;
};

TEST_F(MultiMailEndToEnd, AReplyHoldsTheTypedLinesWithoutCrInItsCharacterSet) {
    QwkPacket packet;
    packet.add("BOB", "ANN USER", "Greetings", "Hello Ann,\xe3how are you?\xe3");
    ASSERT_TRUE(prepare(packet, "KRX_CHARSET=latin-1"));
    auto session = openReply("Greetings", "how are you?", "BO> how are you?");
    ASSERT_TRUE(session);

    session->sendKeys({"C-End"});
    session->type("Fine, thanks!");
    session->sendKeys({"Enter"});
    session->type("Café tonight?");
    ASSERT_TRUE(session->waitForText("Café tonight?")) << session->screen();
    const std::string letter = exitAndReadReply(*session);

    // QWK ends each line with 0xE3; the board's set is code page 437, where é is 0x82.
    EXPECT_NE(letter.find("Fine, thanks!\xe3" "Caf\x82 tonight?\xe3"), std::string::npos) << letter;
    EXPECT_EQ(letter.find('\r'), std::string::npos) << letter;
    expectSettingsInTheConfigurationFolderOnly();
}

// A reply as its writer makes it: the initials quote trimmed and rewrapped (Alt+P), the
// answer's spelling checked (F7, hunspell-en-us) and a signature file inserted (Ctrl+O).
TEST_F(MultiMailEndToEnd, AReplyIsTrimmedRewrappedSpellCheckedAndSigned) {
    m_root.writeFile("home/a.sig", "-- \nAnn User\n");
    QwkPacket packet;
    packet.add("JOHN DOE", "ANN USER", "Slides", "Hi Ann,\xe3\xe3"
               "Can you bring the slides to the meeting on Friday? We also need the projector, the long "
               "grey cable and the notes from the last time we met at the library.\xe3\xe3"
               "Thanks,\xe3John\xe3");
    ASSERT_TRUE(prepare(packet, "KRX_CHARSET=latin-1 KRX_SPELL=en_US KRX_FILL=50"));
    auto session = openReply("Slides", "Can you bring", "JD> Can you bring");
    ASSERT_TRUE(session);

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
    const std::string letter = exitAndReadReply(*session);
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
