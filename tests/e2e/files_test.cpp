#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/dos/temp_drive.h"
#include "tests/e2e/tmux_session.h"

namespace krx::e2e {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr uid_t kOtherUser = 1001;

// Words run before krx: they set the scene and hand over to it with exec.
using Prelude = std::vector<std::string>;

const Prelude kAsNobody = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
// As a shell hands `krx <(echo hello)` a pipe, on descriptor 3 here.
const Prelude kPipeOnThree = {"bash", "-c", "exec 3< <(echo hello) && exec \"$@\"", "bash"};

bool onPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path == nullptr ? "" : path;
    while (!folders.empty()) {
        const std::size_t end = std::min(folders.find(':'), folders.size());
        const fs::path candidate = fs::path(folders.substr(0, end)) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        folders.remove_prefix(std::min(end + 1, folders.size()));
    }
    return false;
}

struct stat statOf(const fs::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st;
}

// krx started in a folder of its own on drive C, the host's root as drive D, with sound
// off and a home of its own.
class FilesEndToEnd : public ::testing::Test {
protected:
    FilesEndToEnd() : m_work(m_root.makeDirectory("work")), m_home(m_root.makeDirectory("home")) {}

    std::unique_ptr<TmuxSession> start(const std::vector<std::string>& arguments,
                                       const Prelude& prelude = {},
                                       const TmuxSession::Environment& extra = {}) {
        std::vector<std::string> argv = prelude;
        argv.push_back(KRX_BINARY);
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        TmuxSession::Environment environment = {{"KRX_DRIVES", "C=" + m_root.path().string() + ";D=/"},
                                                {"KRX_SOUND", "none"},
                                                {"HOME", m_home.string()},
                                                {"LC_ALL", "C.UTF-8"}};
        environment.insert(environment.end(), extra.begin(), extra.end());
        return std::make_unique<TmuxSession>(argv, m_work, environment);
    }

    // What no one but root may arrange: the tree opened to the unprivileged user, whom
    // setpriv runs krx as.
    bool asRootForOthers() {
        if (::geteuid() != 0 || !onPath("setpriv")) return false;
        m_root.openToEveryone();
        fs::permissions(m_work, fs::perms::all);
        fs::permissions(m_home, fs::perms::all);
        return true;
    }

    // krx started on a text longer than a pipe of one page holds, "P.S. " typed, then
    // Save As onto the FIFO pipe.msg beside it, whose reader takes nothing: once the
    // first bytes are in the pipe, krx waits for room. The reader stays open.
    void saveAsOntoAFullFifo(std::unique_ptr<TmuxSession>& krx, int& reader, std::string& text) {
        for (int line = 0; text.size() < 20000; ++line) text += "line " + std::to_string(line) + "\r\n";
        m_root.writeFile("work/reply.msg", text);
        const fs::path fifo = m_work / "pipe.msg";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        // One page of room, so that the text cannot all be in the pipe.
        ASSERT_GT(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);

        krx = start({"reply.msg"});
        ASSERT_TRUE(krx->waitForText("line 0")) << krx->screen();
        krx->type("P.S. ");
        ASSERT_TRUE(krx->waitForText("P.S. line 0")) << krx->screen();
        krx->sendKeys({"M-f", "a"});
        ASSERT_TRUE(krx->waitForText("REPLY.MSG")) << krx->screen();
        // The focus starts in the directory list; the name box is two Tabs on.
        krx->sendKeys({"Tab", "Tab", "End"});
        for (int i = 0; i < 9; ++i) krx->sendKeys({"BSpace"});
        krx->type("PIPE.MSG");
        krx->sendKeys({"Tab", "Enter"});
        pollfd written{reader, POLLIN, 0};
        ASSERT_EQ(::poll(&written, 1, 10000), 1) << krx->screen();
    }

    void exitAfterTyping(TmuxSession& krx, const std::string& shown, const std::string& typed) {
        ASSERT_TRUE(krx.waitForText(shown)) << krx.screen();
        krx.type(typed);
        ASSERT_TRUE(krx.waitForText(typed + shown)) << krx.screen();
        krx.sendKeys({"M-f", "x"});
    }

    test::TempDir m_root;
    fs::path m_work;
    fs::path m_home;
};

// A FIFO, a pipe or a terminal as the message file, or krx.cfg linked to the terminal:
// the load-failure box at once with error 75, and the usual way out.
TEST_F(FilesEndToEnd, NoLoadWaitsOnAFifoAPipeOrATerminal) {
    struct Case {
        const char* what;
        Prelude prelude;
        std::string name;
        std::string title;
    };
    ASSERT_EQ(::mkfifo((m_work / "fifo.msg").c_str(), 0600), 0);
    const Case cases[] = {
        {"a FIFO", {}, "fifo.msg", "ERROR 75 @ FIFO.MSG!"},
        {"a pipe", kPipeOnThree, "D:\\dev\\fd\\3", "ERROR 75 @ D:\\DEV\\FD\\3!"},
        {"the terminal", {}, "D:\\dev\\tty", "ERROR 75 @ D:\\DEV\\TTY!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto krx = start({c.name}, c.prelude);
        ASSERT_TRUE(krx->waitForText(c.title)) << krx->screen();
        krx->sendKeys({"Enter"});
        EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    }

    m_root.writeFile("work/msg.txt", "hello");
    fs::remove(m_work / "krx.cfg");
    fs::create_symlink("/dev/tty", m_work / "krx.cfg");
    auto krx = start({"msg.txt"});
    ASSERT_TRUE(krx->waitForText("ERROR 75 @ !")) << krx->screen();
    krx->sendKeys({"Enter"});
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    EXPECT_TRUE(fs::is_symlink(m_work / "krx.cfg"));
}

TEST_F(FilesEndToEnd, TraceOntoAFifoNobodyReadsIsDroppedWithOneWarning) {
    const fs::path fifo = m_root.path() / "trace.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    m_root.writeFile("work/msg.txt", "hello");
    auto krx = start({"msg.txt"}, {}, {{"KRX_TRACE", fifo.string()}});
    exitAfterTyping(*krx, "hello", "x");
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    EXPECT_EQ(m_root.readFile("work/msg.txt"), "xhello\r\n");
    const std::string transcript = krx->transcript();
    const std::string warning = "krx: KRX_TRACE names a FIFO that nobody reads; the trace is off";
    const auto first = transcript.find(warning);
    EXPECT_NE(first, std::string::npos) << transcript;
    EXPECT_EQ(transcript.find(warning, first + 1), std::string::npos) << transcript;
}

// Whoever runs it, root included: the run-time error report, the file as it was.
TEST_F(FilesEndToEnd, ExitOntoAFileWithoutItsOwnersWriteBitEndsWithError75) {
    m_root.writeFile("work/ro.msg", "precious\r\n");
    fs::permissions(m_work / "ro.msg", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    auto krx = start({"ro.msg"});
    exitAfterTyping(*krx, "precious", "lost ");
    EXPECT_EQ(krx->waitForExit(), 255) << krx->screen();
    EXPECT_TRUE(krx->waitForTranscript("krx: run-time error 75: Path/File access error")) << krx->transcript();
    EXPECT_EQ(m_root.readFile("work/ro.msg"), "precious\r\n");
    EXPECT_EQ(fs::status(m_work / "ro.msg").permissions(),
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(FilesEndToEnd, ExitOntoAHardLinkedFileKeepsBothNamesOneFile) {
    m_root.writeFile("work/reply.msg", "Dear Ann,");
    fs::create_hard_link(m_work / "reply.msg", m_root.path() / "outbox.msg");
    const ino_t inode = statOf(m_work / "reply.msg").st_ino;
    auto krx = start({"reply.msg"});
    exitAfterTyping(*krx, "Dear Ann,", "Hi! ");
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    EXPECT_EQ(m_root.readFile("outbox.msg"), "Hi! Dear Ann,\r\n");
    EXPECT_EQ(statOf(m_work / "reply.msg").st_ino, inode);
    EXPECT_EQ(statOf(m_work / "reply.msg").st_nlink, 2u);
}

// A group folder: the draft belongs to another member; saving it must not take it.
TEST_F(FilesEndToEnd, ExitIntoASharedFolderLeavesTheDraftItsOwners) {
    if (!asRootForOthers()) GTEST_SKIP() << "needs root and setpriv to set up another user's draft";
    const fs::path shared = m_root.makeDirectory("shared");
    ASSERT_EQ(::chown(shared.c_str(), 0, kNobody), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 02775), 0);
    m_root.writeFile("shared/draft.msg", "Draft");
    m_root.writeFile("work/krx.cfg", " 7 \r\n 8 \r\n 0 \r\n 0 \r\n");
    ASSERT_EQ(::chown((shared / "draft.msg").c_str(), kOtherUser, kNobody), 0);
    ASSERT_EQ(::chmod((shared / "draft.msg").c_str(), 0660), 0);
    ASSERT_EQ(::chmod((m_work / "krx.cfg").c_str(), 0666), 0);
    auto krx = start({"\\shared\\draft.msg"}, kAsNobody);
    exitAfterTyping(*krx, "Draft", "My ");
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    EXPECT_EQ(m_root.readFile("shared/draft.msg"), "My Draft\r\n");
    const struct stat after = statOf(shared / "draft.msg");
    EXPECT_EQ(after.st_uid, kOtherUser);
    EXPECT_EQ(after.st_gid, kNobody);
    EXPECT_EQ(after.st_mode & 07777, 0660u);
}

// A link planted in a shared sticky folder by another user: the kernel will not follow
// it for the writer, and neither does Exit.
TEST_F(FilesEndToEnd, ExitDoesNotFollowALinkTheKernelRefuses) {
    if (!asRootForOthers()) GTEST_SKIP() << "needs root and setpriv to plant another user's link";
    if (!test::symlinkProtectionOn()) GTEST_SKIP() << "fs.protected_symlinks is off (sysctl fs.protected_symlinks=1)";
    ASSERT_EQ(::chmod(m_work.c_str(), 01777), 0);
    m_root.writeFile("victim.txt", "precious");
    ASSERT_EQ(::chown((m_root.path() / "victim.txt").c_str(), kNobody, kNobody), 0);
    fs::create_symlink(m_root.path() / "victim.txt", m_work / "NONAME.TXT");
    ASSERT_EQ(::lchown((m_work / "NONAME.TXT").c_str(), kOtherUser, kOtherUser), 0);
    auto krx = start({}, kAsNobody);
    ASSERT_TRUE(krx->waitForText("Korvane")) << krx->screen();
    krx->sendKeys({"M-f", "x"});
    EXPECT_EQ(krx->waitForExit(), 255) << krx->screen();
    EXPECT_TRUE(krx->waitForTranscript("krx: run-time error 75: Path/File access error")) << krx->transcript();
    EXPECT_EQ(m_root.readFile("victim.txt"), "precious");
}

// The file's folder refuses the rescue and HOME is of no use (empty, or relative): a
// signal's rescue goes on to the working directory, and the line says so.
TEST_F(FilesEndToEnd, TheRescueGoesOnPastHomeToTheWorkingDirectory) {
    if (!asRootForOthers()) GTEST_SKIP() << "needs root and setpriv to run krx where it may not write";
    const fs::path locked = m_root.makeDirectory("locked");
    m_root.writeFile("locked/m.txt", "Dear Ann,");
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    for (const std::string home : {"", "relative/home"}) {
        SCOPED_TRACE("HOME='" + home + "'");
        auto krx = start({"\\locked\\m.txt"}, kAsNobody, {{"HOME", home}, {"TMPDIR", m_home.string()}});
        ASSERT_TRUE(krx->waitForText("Dear Ann,")) << krx->screen();
        krx->type("Hi! ");
        ASSERT_TRUE(krx->waitForText("Hi! Dear Ann,")) << krx->screen();
        ASSERT_TRUE(krx->signalProgram(SIGTERM));
        EXPECT_EQ(krx->waitForExit(), 128 + SIGTERM) << krx->screen();
        const std::string line = "krx: ended by signal 15 (text rescued in " + (m_work / "krx.save").string() + ")";
        EXPECT_TRUE(krx->waitForTranscript(line)) << krx->transcript();
        EXPECT_EQ(m_root.readFile("work/krx.save"), "Hi! Dear Ann,");
        fs::remove(m_work / "krx.save");
    }
    EXPECT_EQ(m_root.readFile("locked/m.txt"), "Dear Ann,");
}

// Links that another user planted in a folder its group may write (where the kernel's
// protection of links in sticky folders does not reach), for root's krx: krx.cfg, the
// message file and a Save As name are refused with error 75 before anything is made or
// written, and the rescue makes a file of its own beside them.
TEST_F(FilesEndToEnd, LinksAnotherUserPlantedInASharedFolderAreRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant a link owned by another user";
    const fs::path victim = m_root.makeDirectory("victim");
    m_root.writeFile("victim/secret", "root only");
    ASSERT_EQ(::chmod((victim / "secret").c_str(), 0600), 0);
    const std::string settings = " 7 \r\n 8 \r\n 0 \r\n 0 \r\n";
    struct Case {
        const char* what;
        const char* link;
        const char* target;  // in the victim's folder
        // The load-failure box's title when the load refuses it; else nullptr and
        // `run` drives krx to its end and checks what it shows.
        const char* refusedAtLoad;
        void (*run)(TmuxSession& krx, const fs::path& folder);
    };
    const Case cases[] = {
        {"krx.cfg to a new file", "krx.cfg", "created", "ERROR 75 @ !", nullptr},
        {"krx.cfg to a root-only file", "krx.cfg", "secret", "ERROR 75 @ !", nullptr},
        {"the message file", "m.txt", "secret", "ERROR 75 @ M.TXT!", nullptr},
        {"a Save As name", "out.txt", "secret", nullptr,
         [](TmuxSession& krx, const fs::path& folder) {
             ASSERT_TRUE(krx.waitForText("Dear Ann,")) << krx.screen();
             krx.type("Hi! ");
             ASSERT_TRUE(krx.waitForText("Hi! Dear Ann,")) << krx.screen();
             krx.sendKeys({"M-f", "a"});
             ASSERT_TRUE(krx.waitForText("Save-As Filename")) << krx.screen();
             krx.sendKeys({"Tab", "Tab", "End"});
             for (int i = 0; i < 5; ++i) krx.sendKeys({"BSpace"});
             krx.type("OUT.TXT");
             krx.sendKeys({"Tab", "Enter"});
             EXPECT_EQ(krx.waitForExit(), 255) << krx.screen();
             EXPECT_TRUE(krx.waitForTranscript("krx: run-time error 75: Path/File access error (text rescued in " +
                                               (folder / "out.txt.save").string() + ")"))
                 << krx.transcript();
         }},
        {"the rescue", "m.txt.save", "created", nullptr,
         [](TmuxSession& krx, const fs::path& folder) {
             ASSERT_TRUE(krx.waitForText("Dear Ann,")) << krx.screen();
             krx.type("Hi! ");
             ASSERT_TRUE(krx.waitForText("Hi! Dear Ann,")) << krx.screen();
             ASSERT_TRUE(krx.signalProgram(SIGTERM));
             EXPECT_EQ(krx.waitForExit(), 128 + SIGTERM) << krx.screen();
             EXPECT_TRUE(krx.waitForTranscript("(text rescued in " + (folder / "m.txt.save.1").string() + ")"))
                 << krx.transcript();
         }},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = m_root.makeDirectory("shared" + std::to_string(++number));
        ASSERT_EQ(::chown(folder.c_str(), 0, kNobody), 0);
        ASSERT_EQ(::chmod(folder.c_str(), 0775), 0);
        if (std::string_view(c.link) != "krx.cfg") m_root.writeFile((folder.filename() / "krx.cfg").string(), settings);
        if (std::string_view(c.link) != "m.txt") m_root.writeFile((folder.filename() / "m.txt").string(), "Dear Ann,");
        fs::create_symlink(victim / c.target, folder / c.link);
        ASSERT_EQ(::lchown((folder / c.link).c_str(), kOtherUser, kOtherUser), 0);
        TmuxSession krx({KRX_BINARY, "m.txt"}, folder,
                        {{"KRX_DRIVES", "C=" + m_root.path().string()},
                         {"KRX_SOUND", "none"},
                         {"HOME", m_home.string()},
                         {"LC_ALL", "C.UTF-8"}});
        if (c.refusedAtLoad != nullptr) {
            ASSERT_TRUE(krx.waitForText(c.refusedAtLoad)) << krx.screen();
            krx.sendKeys({"Enter"});
            EXPECT_EQ(krx.waitForExit(), 0) << krx.screen();
        } else {
            c.run(krx, folder);
        }
        EXPECT_EQ(m_root.readFile("victim/secret"), "root only");
        EXPECT_EQ(test::entriesOf(victim), std::vector<std::string>{"secret"});
        EXPECT_TRUE(fs::is_symlink(folder / c.link));
    }
}

// Another program's work on the file while krx has it open: Exit, and Save As onto its
// name, ask first; No goes back to the editing with nothing written. A file krx wrote
// itself is no change from outside.
TEST_F(FilesEndToEnd, AChangeMadeOutsideIsOverwrittenOnlyWhenTheUserSaysSo) {
    const std::string question = "has been changed outside KRX since it was loaded";
    m_root.writeFile("work/m.txt", "Dear Ann,");
    auto krx = start({"m.txt"});
    ASSERT_TRUE(krx->waitForText("Dear Ann,")) << krx->screen();
    krx->type("Hi! ");
    ASSERT_TRUE(krx->waitForText("Hi! Dear Ann,")) << krx->screen();

    // Another program appends to it.
    {
        std::ofstream(m_work / "m.txt", std::ios::binary | std::ios::app) << "\r\nP.S. from outside";
    }
    krx->sendKeys({"M-f", "x"});
    ASSERT_TRUE(krx->waitForText(question)) << krx->screen();
    EXPECT_NE(krx->screen().find("M.TXT"), std::string::npos) << krx->screen();
    krx->sendKeys({"n"});
    ASSERT_TRUE(krx->waitForScreen([&](const std::string& screen) { return screen.find(question) == std::string::npos; }))
        << krx->screen();
    EXPECT_TRUE(krx->waitForText("Hi! Dear Ann,")) << krx->screen();
    EXPECT_EQ(m_root.readFile("work/m.txt"), "Dear Ann,\r\nP.S. from outside");

    // Another editor saves it: a new file renamed into its place. Save As onto the
    // same name asks too, and Yes writes.
    m_root.writeFile("work/other.tmp", "Dear Ann, from the other editor");
    fs::rename(m_work / "other.tmp", m_work / "m.txt");
    krx->sendKeys({"M-f", "a"});
    ASSERT_TRUE(krx->waitForText("Save-As Filename")) << krx->screen();
    krx->sendKeys({"Tab", "Tab", "Tab", "Enter"});
    ASSERT_TRUE(krx->waitForText(question)) << krx->screen();
    krx->sendKeys({"y"});
    ASSERT_TRUE(krx->waitForScreen([&](const std::string& screen) {
        return screen.find(question) == std::string::npos && screen.find("Save-As Filename") == std::string::npos;
    })) << krx->screen();
    EXPECT_EQ(m_root.readFile("work/m.txt"), "Hi! Dear Ann,\r\n");

    krx->type("Bye. ");
    ASSERT_TRUE(krx->waitForText("Hi! Bye. Dear Ann,")) << krx->screen();
    krx->sendKeys({"M-f", "x"});
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    EXPECT_EQ(m_root.readFile("work/m.txt"), "Hi! Bye. Dear Ann,\r\n");
}

// Save As onto a FIFO whose reader goes away part of the way: the write fails (EPIPE),
// which is run-time error 57 with the text rescued and the terminal back, not a hang
// and not the signal.
TEST_F(FilesEndToEnd, SaveAsOntoAFifoWhoseReaderLeavesIsError57) {
    std::unique_ptr<TmuxSession> krx;
    int reader = -1;
    std::string text;
    saveAsOntoAFullFifo(krx, reader, text);
    if (HasFatalFailure()) return;
    ::close(reader);
    EXPECT_EQ(krx->waitForExit(), 255) << krx->screen();
    EXPECT_TRUE(krx->waitForTranscript("krx: run-time error 57: Device I/O error (text rescued in"))
        << krx->transcript();
    EXPECT_EQ(m_root.readFile("work/pipe.msg.save"), "P.S. " + text);
    EXPECT_EQ(m_root.readFile("work/reply.msg"), text);
}

// While that write waits for room, a signal ends krx with its own line alone: the text
// rescued, no run-time error reported besides.
TEST_F(FilesEndToEnd, ASignalDuringAWaitingWriteIsTheOneEndReported) {
    std::unique_ptr<TmuxSession> krx;
    int reader = -1;
    std::string text;
    saveAsOntoAFullFifo(krx, reader, text);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(krx->signalProgram(SIGTERM));
    EXPECT_EQ(krx->waitForExit(), 128 + SIGTERM) << krx->screen();
    ::close(reader);
    const std::string line = "krx: ended by signal 15 (text rescued in " + (m_work / "pipe.msg.save").string() + ")";
    EXPECT_TRUE(krx->waitForTranscript(line)) << krx->transcript();
    EXPECT_EQ(krx->transcript().find("run-time error"), std::string::npos) << krx->transcript();
    EXPECT_EQ(m_root.readFile("work/pipe.msg.save"), "P.S. " + text);
    EXPECT_EQ(m_root.readFile("work/reply.msg"), text);
    EXPECT_EQ(krx->format("#{alternate_on} #{mouse_any_flag} #{cursor_flag}"), "0 0 1");
}

}  // namespace
}  // namespace krx::e2e
