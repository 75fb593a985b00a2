#include <cctype>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "services/dos/file_system.h"
#include "tests/dos/temp_drive.h"

namespace krx::dos {
namespace {

namespace fs = std::filesystem;
using test::errorNumberOf;

constexpr std::size_t kPage = 4096;

ino_t inodeOf(const fs::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

// A small file system of its own, mounted for the test, so that it can be filled.
class SmallDisk {
public:
    SmallDisk() {
        m_mounted = ::mount("tmpfs", m_dir.path().c_str(), "tmpfs", 0, "size=1m") == 0;
    }
    ~SmallDisk() {
        if (m_mounted) ::umount2(m_dir.path().c_str(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    const fs::path& path() const { return m_dir.path(); }

    // Fills the disk with whole pages until exactly `pages` are left free.
    void leaveFree(std::size_t pages) {
        const fs::path filler = path() / "filler";
        int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const std::string page(kPage, 'f');
        std::size_t written = 0;
        while (::write(fd, page.data(), page.size()) == static_cast<ssize_t>(page.size())) {
            written += kPage;
        }
        ASSERT_GE(written, pages * kPage);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(written - pages * kPage)), 0);
        ::close(fd);
    }

private:
    test::TempDir m_dir;
    bool m_mounted = false;
};

// Old content of 2 pages, new content of 6: renaming needs 6 free pages, writing in
// place 4. One page too few fails before one byte of the old content is lost.
struct FullDiskCase {
    const char* what;
    bool secondLink;
    std::size_t freePages;
    int number;
    bool renamed;
};

class FullDisk : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(FullDisk, FailsBeforeTheOldContentIsTouched) {
    const FullDiskCase& c = GetParam();
    SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    const std::string oldText(2 * kPage, 'o');
    const std::string newText(6 * kPage, 'n');
    {
        std::ofstream(disk.path() / "msg.txt", std::ios::binary) << oldText;
    }
    if (c.secondLink) fs::create_hard_link(disk.path() / "msg.txt", disk.path() / "link.txt");
    const ino_t before = inodeOf(disk.path() / "msg.txt");
    disk.leaveFree(c.freePages);
    FileSystem files = test::fileSystemOn(disk.path(), disk.path());

    EXPECT_EQ(errorNumberOf([&] { files.replaceFile("MSG.TXT", newText); }), c.number);

    std::ifstream in(disk.path() / "msg.txt", std::ios::binary);
    const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(now, c.number == 0 ? newText : oldText);
    EXPECT_EQ(inodeOf(disk.path() / "msg.txt") != before, c.renamed);
    std::vector<std::string> expected = {"filler", "msg.txt"};
    if (c.secondLink) expected.insert(expected.begin() + 1, "link.txt");
    EXPECT_EQ(test::entriesOf(disk.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FullDisk,
    ::testing::Values(FullDiskCase{"room to rename", false, 7, 0, true},
                      FullDiskCase{"room only in place", false, 4, 0, false},
                      FullDiskCase{"a page too few", false, 3, 61, false},
                      FullDiskCase{"linked, room in place", true, 4, 0, false},
                      FullDiskCase{"linked, a page too few", true, 3, 61, false},
                      FullDiskCase{"no room at all", false, 0, 61, false}),
    [](const ::testing::TestParamInfo<FullDiskCase>& info) {
        std::string name = info.param.what;
        std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return name;
    });

class WriteFailures : public ::testing::Test {
protected:
    WriteFailures() : files(test::fileSystemOn(dir.path(), dir.path())) {}

    test::TempDir dir;
    FileSystem files;
};

// Past the file size limit every write path fails with 61 before it starts: the old
// content whole, no temporary file, a new file not left behind.
TEST_F(WriteFailures, FileSizeLimitLeavesNothingChanged) {
    dir.writeFile("own.txt", "old own");
    dir.writeFile("linked.txt", "old linked");
    fs::create_hard_link(dir.path() / "linked.txt", dir.path() / "second.txt");
    const std::vector<std::string> before = test::entriesOf(dir.path());
    for (const char* name : {"OWN.TXT", "LINKED.TXT", "NEW.TXT"}) {
        int number = 0;
        test::withFileSizeLimit(8192, [&] {
            number = errorNumberOf([&] { files.replaceFile(name, std::string(12000, 'n')); });
        });
        EXPECT_EQ(number, 61) << name;
    }
    EXPECT_EQ(dir.readFile("own.txt"), "old own");
    EXPECT_EQ(dir.readFile("linked.txt"), "old linked");
    EXPECT_EQ(test::entriesOf(dir.path()), before);
}

// A file mounted on its name cannot be renamed over: it is written in place.
TEST_F(WriteFailures, BindMountedFileIsWrittenInPlace) {
    dir.writeFile("source.txt", "old");
    dir.writeFile("msg.txt", "covered");
    if (::mount((dir.path() / "source.txt").c_str(), (dir.path() / "msg.txt").c_str(), nullptr,
                MS_BIND, nullptr) != 0) {
        GTEST_SKIP() << "cannot bind-mount here (needs root)";
    }
    const int number = errorNumberOf([&] { files.replaceFile("MSG.TXT", "new\r\n"); });
    const std::string seen = dir.readFile("msg.txt");
    ::umount2((dir.path() / "msg.txt").c_str(), MNT_DETACH);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(seen, "new\r\n");
    EXPECT_EQ(dir.readFile("source.txt"), "new\r\n");
    EXPECT_EQ(test::entriesOf(dir.path()), (std::vector<std::string>{"msg.txt", "source.txt"}));
}

// A link in a shared sticky folder, owned by someone else, is one the kernel refuses
// to follow (fs.protected_symlinks): the write must not follow it either.
TEST_F(WriteFailures, LinksTheKernelRefusesToFollowAreNotWrittenThrough) {
    if (!test::symlinkProtectionOn()) GTEST_SKIP() << "fs.protected_symlinks is off (sysctl fs.protected_symlinks=1)";
    dir.openToEveryone();
    dir.makeDirectory("shared");
    ::chmod((dir.path() / "shared").c_str(), 01777);
    dir.writeFile("victim.txt", "precious");
    ::chmod((dir.path() / "victim.txt").c_str(), 0666);
    fs::create_symlink(dir.path() / "victim.txt", dir.path() / "shared/msg.txt");
    constexpr uid_t kLinkOwner = 1001;
    ::lchown((dir.path() / "shared/msg.txt").c_str(), kLinkOwner, kLinkOwner);
    const std::optional<std::string> outcome = test::runWithoutPrivileges([&]() -> std::string {
        const int number = errorNumberOf([&] { files.replaceFile("SHARED\\MSG.TXT", "planted"); });
        return number == 75 ? "" : "gave " + std::to_string(number);
    });
    if (!outcome) GTEST_SKIP() << "cannot switch to an unprivileged user";
    EXPECT_EQ(*outcome, "");
    EXPECT_EQ(dir.readFile("victim.txt"), "precious");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "shared/msg.txt"));
}

// A FIFO is written as it stands, never waiting on it for long: without a reader it
// fails at once; a reader that takes the text gets it; one that takes nothing ends
// the write with 57. Each runs under a guard, so that a hang fails the test.
TEST_F(WriteFailures, FifoIsWrittenWithoutHanging) {
    const fs::path fifo = dir.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto guard = std::chrono::seconds(10);

    EXPECT_EQ(test::errorNumberWithin(guard, [&] { files.replaceFile("FIFO", "abc\r\n"); }),
              std::optional<int>(68));

    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(test::errorNumberWithin(guard, [&] { files.replaceFile("FIFO", "abc\r\n"); }),
              std::optional<int>(0));
    char got[16] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 5);
    EXPECT_EQ(std::string(got, 5), "abc\r\n");

    // A pipe of one page that nobody empties takes one page of the text, then nothing.
    ASSERT_GT(::fcntl(reader, F_SETPIPE_SZ, static_cast<int>(kPage)), 0);
    EXPECT_EQ(test::errorNumberWithin(guard, [&] { files.replaceFile("FIFO", std::string(32767, 'x')); }),
              std::optional<int>(57));
    ::close(reader);
}

TEST_F(WriteFailures, EveryOperationClosesWhatItOpened) {
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    dir.makeDirectory("sub");
    dir.writeFile("msg.txt", "text");
    fs::create_hard_link(dir.path() / "msg.txt", dir.path() / "second.txt");
    const int before = test::openDescriptors();
    files.replaceFile("NEW.TXT", "new");
    files.replaceFile("NEW.TXT", "renamed over");
    files.replaceFile("MSG.TXT", "in place");
    EXPECT_EQ(files.readBlocks("MSG.TXT", ReadAccess::Read, 100), "in place");
    EXPECT_EQ(errorNumberOf([&] { files.readBlocks("FIFO", ReadAccess::ReadWriteCreating, 100); }), 75);
    EXPECT_EQ(errorNumberOf([&] { files.readBlocks("SUB", ReadAccess::Read, 100); }), 75);
    EXPECT_EQ(errorNumberOf([&] { files.replaceFile("FIFO", "x"); }), 68);
    test::withFileSizeLimit(1024, [&] {
        EXPECT_EQ(errorNumberOf([&] { files.replaceFile("NEW.TXT", std::string(4096, 'n')); }), 61);
        EXPECT_EQ(errorNumberOf([&] { files.replaceFile("MSG.TXT", std::string(4096, 'n')); }), 61);
    });
    EXPECT_EQ(test::openDescriptors(), before);
}

}  // namespace
}  // namespace krx::dos
