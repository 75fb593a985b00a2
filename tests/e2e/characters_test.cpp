#include <gtest/gtest.h>

#include <algorithm>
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

// krx on a terminal whose locale is Latin-1 (or Latin-9): its keys and pastes come as
// one byte a character, 0xFC for ü. The locales are made in the test's folder.
class Latin1TerminalEndToEnd : public ClientsEndToEnd {
protected:
    void SetUp() override {
        if (!installed("localedef")) GTEST_SKIP() << "localedef (libc-bin) is not installed";
        m_locales = m_root.makeDirectory("locales");
        struct Locale {
            const char* name;
            const char* source;
            const char* charset;
        };
        for (const Locale& locale : {Locale{"de_DE.ISO-8859-1", "de_DE", "ISO-8859-1"},
                                     Locale{"de_DE.ISO-8859-15@euro", "de_DE@euro", "ISO-8859-15"}}) {
            // -c: a warning about the source does not keep the locale from being made.
            output(std::string("localedef -c -i ") + locale.source + " -f " + locale.charset + " " +
                   quoted(m_locales / locale.name) + " 2>&1");
            if (!fs::exists(m_locales / locale.name / "LC_CTYPE")) {
                GTEST_SKIP() << "no " << locale.name << " locale can be made: is the locales package installed?";
            }
        }
        m_root.makeDirectory("files");
    }

    std::unique_ptr<TmuxSession> startKrx(const std::string& locale, TmuxSession::Environment extra) {
        extra.emplace_back("LOCPATH", m_locales.string());
        extra.emplace_back("LC_ALL", locale);
        return start({KRX_BINARY, "note.txt"}, m_root.path() / "files", std::move(extra));
    }

    fs::path m_locales;
};

TEST_F(Latin1TerminalEndToEnd, TheTerminalsBytesAreItsCharactersInEachCharacterSet) {
    struct Case {
        TmuxSession::Environment variables;
        std::string stored;
    };
    // Typed Gr, ü, ß, e!, then pasted "Pé" (0xE9).
    const std::vector<Case> cases = {
        // A file of bytes takes what the terminal sent; so does a Latin-1 one.
        {{}, "Gr\xfc\xdf" "e!P\xe9\n"},
        {{{"KRX_CHARSET", "latin-1"}}, "Gr\xfc\xdf" "e!P\xe9\n"},
        {{{"KRX_CHARSET", "utf-8"}}, "Grüße!Pé\n"},
        // The platform's own reads only UTF-8 from the terminal, as it always has.
        {{{"KRX_HOST", "dos"}}, "Gre!P\r\n"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& [name, value] : c.variables) shown += name + "=" + value + " ";
        std::filesystem::remove(m_root.path() / "files/note.txt");
        auto session = startKrx("de_DE.ISO-8859-1", c.variables);
        ASSERT_TRUE(session->waitForText("Korvane V2.2")) << shown << session->screen();
        session->sendBytes("Gr\xfc\xdf" "e!");
        session->paste("P\xe9");
        // The pane shows the terminal's bytes of ü and ß as it pleases.
        ASSERT_TRUE(session->waitForScreen([](const std::string& screen) {
            const std::size_t typed = screen.find("e!");
            return typed != std::string::npos && screen.find('P', typed) < typed + 6;
        })) << shown << session->screen();
        session->sendKeys({"M-f", "x"});
        EXPECT_EQ(session->waitForExit(), 0) << shown << session->transcript();
        EXPECT_EQ(m_root.readFile("files/note.txt"), c.stored) << shown;
    }
}

// What krx writes to a Latin-1 terminal, read before tmux makes anything of it: the
// text's characters as that terminal's bytes, what it lacks as stand-ins, and never a
// byte it could take for a control.
TEST_F(Latin1TerminalEndToEnd, TheTerminalGetsItsOwnBytesForTheCharactersItHas) {
    struct Case {
        TmuxSession::Environment variables;
        std::string file;
        std::string drawn;  // how the file's line goes out; empty: ASCII alone
    };
    const std::vector<Case> cases = {
        {{}, "sch\xf6ne Gr\xfc\xdf" "e\n", "sch\xf6ne Gr\xfc\xdf" "e"},
        {{{"KRX_CHARSET", "latin-1"}}, "sch\xf6ne Gr\xfc\xdf" "e\n", "sch\xf6ne Gr\xfc\xdf" "e"},
        {{{"KRX_CHARSET", "utf-8"}}, "5 € schöne Grüße\n", "5 E sch\xf6ne Gr\xfc\xdf" "e"},
        // The platform's own writes ASCII stand-ins, as it always has.
        {{{"KRX_HOST", "dos"}}, "sch\xf6ne Gr\xfc\xdf" "e\r\n", ""},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& [name, value] : c.variables) shown += name + "=" + value + " ";
        const fs::path raw = m_root.path() / "raw-output";
        fs::remove(raw);
        m_root.writeFile("files/note.txt", c.file);
        TmuxSession::Environment variables = c.variables;
        variables.emplace_back("LOCPATH", m_locales.string());
        variables.emplace_back("LC_ALL", "de_DE.ISO-8859-1");
        // krx waits for a line, so that its first frame is recorded too.
        auto session = start({"sh", "-c", "read go && exec \"$0\" \"$@\"", KRX_BINARY, "note.txt"},
                             m_root.path() / "files", variables);
        session->recordOutput(raw);
        session->sendKeys({"Enter"});
        ASSERT_TRUE(session->waitForText("Korvane V2.2")) << shown << session->screen();
        // A typed é goes out as typed, where the set of the file has it.
        session->sendBytes("\xe9");
        const std::string typed = c.drawn.empty() ? "" : "\xe9";
        const auto output = [&] { return fs::exists(raw) ? m_root.readFile("raw-output") : std::string(); };
        EXPECT_TRUE(eventually([&] {
            const std::string bytes = output();
            return bytes.find(c.drawn) != std::string::npos && bytes.find("Korvane V2.2") != std::string::npos &&
                   bytes.find(typed, bytes.find("Korvane V2.2")) != std::string::npos;
        })) << shown << output();
        session->sendKeys({"M-f", "x"});
        EXPECT_EQ(session->waitForExit(), 0) << shown << session->transcript();
        const std::string bytes = output();
        const auto wrong = std::find_if(bytes.begin(), bytes.end(), [&](char byte) {
            const auto value = static_cast<unsigned char>(byte);
            return value >= 0x80 && (c.drawn.empty() || value < 0xA0);
        });
        EXPECT_EQ(wrong, bytes.end()) << shown << "sent byte " << static_cast<int>(static_cast<unsigned char>(*wrong));
    }
}

// Latin-9's euro sign (0xA4) is a character Latin-1 lacks: refused with a box, not dropped.
TEST_F(Latin1TerminalEndToEnd, ACharacterTheFilesSetLacksIsRefusedVisibly) {
    auto session = startKrx("de_DE.ISO-8859-15@euro", {{"KRX_CHARSET", "latin-1"}});
    ASSERT_TRUE(session->waitForText("Korvane V2.2")) << session->screen();
    session->sendBytes("5 \xa4");
    ASSERT_TRUE(session->waitForText("Not in the character set")) << session->screen();
    EXPECT_TRUE(session->waitForText("U+20AC")) << session->screen();
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForScreen([](const std::string& s) {
        return s.find("Not in the character set") == std::string::npos;
    })) << session->screen();
    session->sendBytes("\xfc");
    session->sendKeys({"M-f", "x"});
    EXPECT_EQ(session->waitForExit(), 0) << session->transcript();
    EXPECT_EQ(m_root.readFile("files/note.txt"), "5 \xfc\n");
}

}  // namespace
}  // namespace krx::e2e
