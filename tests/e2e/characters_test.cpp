#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/client_programs.h"

namespace krx::e2e {
namespace {

namespace fs = std::filesystem;

// Everyday mail text that code page 437 lacks: one to four bytes, one cell and two.
const std::vector<std::string> kCharacters = {"€", "“", "”", "–", "😀", "漢字"};

// One line per character: typed twice, the second taken back with Backspace, then pasted
// after a letter (bracketed). A Backspace that took less than the whole character would
// leave broken bytes, one that took more would take the first copy or the letter.
void typeAndPasteEach(TmuxSession& session) {
    for (const std::string& character : kCharacters) {
        session.type("t" + character + character);
        // 漢字 is two characters: one Backspace each.
        for (std::size_t k = character == "漢字" ? 2 : 1; k > 0; --k) session.sendKeys({"BSpace"});
        session.paste("p" + character);
        session.sendKeys({"Enter"});
    }
}

std::string expectedLines() {
    std::string lines;
    for (const std::string& character : kCharacters) lines += "t" + character + "p" + character + "\n";
    return lines;
}

TEST_F(ClientsEndToEnd, AGitCommitStoresTypedAndPastedCharactersThatBackspaceRemovesWhole) {
    if (!installed("git")) GTEST_SKIP() << "git is not installed";
    const fs::path repo = makeRepository("repo");
    ASSERT_FALSE(repo.empty());
    m_root.writeFile("repo/notes.txt", "x\n");
    git(repo, "add notes.txt");

    auto session = startGit({"git", "commit"}, repo);
    ASSERT_TRUE(session->waitForText("# Please enter the commit message")) << session->screen();
    typeAndPasteEach(*session);
    ASSERT_TRUE(session->waitForText("t漢字p漢字")) << session->screen();
    session->sendKeys({"M-f", "x"});
    EXPECT_EQ(session->waitForExit(), 0) << session->transcript();

    EXPECT_EQ(headMessage(repo), expectedLines());
}

// krx takes the controlling terminal when git's output goes to a pipe.
TEST_F(ClientsEndToEnd, AGitCommitWhoseOutputGoesThroughAPipeGetsTheMessage) {
    if (!installed("git")) GTEST_SKIP() << "git is not installed";
    const fs::path repo = makeRepository("repo");
    ASSERT_FALSE(repo.empty());
    m_root.writeFile("repo/notes.txt", "x\n");
    git(repo, "add notes.txt");

    auto session = startGit({"sh", "-c", "git commit 2>&1 | cat"}, repo);
    ASSERT_TRUE(session->waitForText("# Please enter the commit message")) << session->screen();
    session->type("Über € – done");
    ASSERT_TRUE(session->waitForText("Über € – done")) << session->screen();
    session->sendKeys({"M-f", "x"});
    EXPECT_EQ(session->waitForExit(), 0) << session->transcript();
    ASSERT_TRUE(session->waitForTranscript("1 file changed")) << session->transcript();

    EXPECT_EQ(headMessage(repo), "Über € – done\n");
}

TEST_F(ClientsEndToEnd, ALineTypedWithATabInGitAddPatchIsStagedWithTheTab) {
    if (!installed("git")) GTEST_SKIP() << "git is not installed";
    const fs::path repo = makeRepository("repo");
    ASSERT_FALSE(repo.empty());
    m_root.writeFile("repo/run.sh", "echo one\n");
    git(repo, "add run.sh");
    git(repo, "commit -q -m one");
    m_root.writeFile("repo/run.sh", "echo one\necho two\n");

    auto session = startGit({"git", "add", "-p"}, repo);
    ASSERT_TRUE(session->waitForText("Stage this hunk")) << session->screen();
    session->type("e");
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForText("Manual hunk edit mode")) << session->screen();
    // The hunk: the mode line, its header, " echo one", "+echo two".
    session->sendKeys({"Down", "Down", "Down", "End", "Enter"});
    session->type("+");
    session->sendKeys({"Tab"});
    session->type("echo three");
    ASSERT_TRUE(session->waitForText("+       echo three")) << session->screen();
    session->sendKeys({"M-f", "x"});
    EXPECT_EQ(session->waitForExit(), 0) << session->transcript();

    EXPECT_EQ(git(repo, "show :run.sh"), "echo one\necho two\n\techo three\n");
    EXPECT_EQ(m_root.readFile("repo/run.sh"), "echo one\necho two\n");
}

// mutt on a mailbox of one letter that holds the characters, with a sendmail that keeps
// what it is given. The reply's quote comes from the file krx opens, not from the keys.
class MuttEndToEnd : public ClientsEndToEnd {
protected:
    void SetUp() override {
        if (!installed("mutt")) GTEST_SKIP() << "mutt is not installed";
        std::string letter = "From bob@example.org Sat Jan  2 10:00:00 2027\n"
                             "From: Bob <bob@example.org>\nTo: Ann <ann@example.org>\nSubject: Prices\n"
                             "Date: Sat, 2 Jan 2027 10:00:00 +0000\nMessage-ID: <1@example.org>\n"
                             "MIME-Version: 1.0\nContent-Type: text/plain; charset=utf-8\n"
                             "Content-Transfer-Encoding: 8bit\n\n";
        for (const std::string& character : kCharacters) letter += character + " ";
        letter += "end\n\n";
        const fs::path mail = m_root.makeDirectory("mail");
        m_root.writeFile("mail/inbox", letter);
        m_root.writeFile("mail/sendmail", "#!/bin/sh\ncat > \"$(dirname \"$0\")/sent\"\n");
        fs::permissions(mail / "sendmail", fs::perms::owner_all);
        m_root.writeFile("home/.muttrc", "set sendmail=\"" + (mail / "sendmail").string() +
                                             "\"\nset from=\"ann@example.org\"\nset charset=utf-8\n"
                                             "set send_charset=utf-8\nset include=yes\nset fast_reply=yes\n"
                                             "set edit_headers=no\nset record=\"\"\nset postpone=no\n"
                                             "set copy=no\nset move=no\nset folder=\"" + mail.string() +
                                             "\"\nset editor=\"" KRX_BINARY "\"\n");
    }

    // The body mutt gave sendmail, or "" before it has.
    std::string sentBody() const {
        if (!m_root.exists("mail/sent")) return {};
        const std::string sent = m_root.readFile("mail/sent");
        const std::size_t body = sent.find("\n\n");
        return body == std::string::npos ? std::string() : sent.substr(body + 2);
    }
};

TEST_F(MuttEndToEnd, AReplyKeepsTheQuotedCharactersAndTheTypedAndPastedOnes) {
    auto session = start({"mutt", "-n", "-F", (m_home / ".muttrc").string(), "-f",
                          (m_root.path() / "mail/inbox").string()},
                         m_home);
    ASSERT_TRUE(session->waitForText("Prices")) << session->screen();
    session->type("r");
    ASSERT_TRUE(session->waitForText("> € “ ” – 😀 漢字 end")) << session->screen();
    // Backspace at the quote's end over " end" and 漢字, characters read from the file.
    session->sendKeys({"Down", "End"});
    for (int k = 0; k < 6; ++k) session->sendKeys({"BSpace"});
    session->sendKeys({"C-End"});
    typeAndPasteEach(*session);
    ASSERT_TRUE(session->waitForText("t漢字p漢字")) << session->screen();
    session->sendKeys({"M-f", "x"});
    ASSERT_TRUE(session->waitForText("y:Send")) << session->screen();
    session->type("y");
    ASSERT_TRUE(eventually([&] { return !sentBody().empty(); })) << session->screen();

    const std::string body = sentBody();
    const std::size_t quote = body.find("\n> ");
    ASSERT_NE(quote, std::string::npos) << body;
    EXPECT_EQ(body.substr(quote + 1), "> € “ ” – 😀 \n" + expectedLines()) << body;
}

}  // namespace
}  // namespace krx::e2e
