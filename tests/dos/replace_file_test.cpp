#include <algorithm>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "services/dos/file_system.h"
#include "tests/dos/temp_drive.h"

namespace krx::dos {
namespace {

namespace fs = std::filesystem;
using test::errorNumberOf;

mode_t modeOf(const fs::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

class ReplaceFile : public ::testing::Test {
protected:
    ReplaceFile() : files(test::fileSystemOn(dir.path(), dir.path())) {}

    // Every name in the directory: a failed write leaves no temporary behind.
    std::vector<std::string> entries(const fs::path& directory) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory)) {
            names.push_back(entry.path().filename().native());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempDir dir;
    FileSystem files;
};

TEST_F(ReplaceFile, WritesANewFileWithTheDefaultMode) {
    files.replaceFile("NEW.TXT", "abc\r\n");
    EXPECT_EQ(dir.readFile("NEW.TXT"), "abc\r\n");
    mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(modeOf(dir.path() / "NEW.TXT"), 0666 & ~mask);
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"NEW.TXT"}));
}

TEST_F(ReplaceFile, ReplacesAnExistingFileKeepingItsModeAndSpelling) {
    for (mode_t mode : {0600, 0640, 0755}) {
        dir.writeFile("Msg.txt", std::string(1000, 'o'));
        ::chmod((dir.path() / "Msg.txt").c_str(), mode);
        files.replaceFile("MSG.TXT", "new");
        EXPECT_EQ(dir.readFile("Msg.txt"), "new");
        EXPECT_EQ(modeOf(dir.path() / "Msg.txt"), mode);
        EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"Msg.txt"}));
    }
}

TEST_F(ReplaceFile, WritesThroughASymbolicLink) {
    dir.makeDirectory("real");
    dir.writeFile("real/target.txt", "old");
    fs::create_symlink("real/target.txt", dir.path() / "link.txt");
    files.replaceFile("LINK.TXT", "new");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.txt"));
    EXPECT_EQ(dir.readFile("real/target.txt"), "new");

    fs::create_symlink("real/later.txt", dir.path() / "dangling.txt");
    files.replaceFile("dangling.txt", "made");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling.txt"));
    EXPECT_EQ(dir.readFile("real/later.txt"), "made");
}

TEST_F(ReplaceFile, RefusesWhatIsNoFile) {
    dir.makeDirectory("sub");
    EXPECT_EQ(errorNumberOf([&] { files.replaceFile("SUB", "x"); }), 75);
    EXPECT_EQ(errorNumberOf([&] { files.replaceFile("\\NOWHERE\\X.TXT", "x"); }), 76);
    EXPECT_EQ(errorNumberOf([&] { files.replaceFile("X?.TXT", "x"); }), 64);
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"sub"}));
}

TEST_F(ReplaceFile, ReadOnlyFileFailsAsADirectWriteAndStaysWhole) {
    dir.openToEveryone();
    dir.writeFile("ro.txt", "precious");
    ::chmod((dir.path() / "ro.txt").c_str(), 0444);
    std::optional<std::string> outcome = test::runWithoutPrivileges([&]() -> std::string {
        int direct = errorNumberOf([&] { files.create("RO.TXT"); });
        int replaced = errorNumberOf([&] { files.replaceFile("RO.TXT", "lost"); });
        files.closeAll();
        if (direct != 75 || replaced != 75) {
            return "direct " + std::to_string(direct) + ", replace " + std::to_string(replaced);
        }
        return "";
    });
    if (!outcome) GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";
    EXPECT_EQ(*outcome, "");
    EXPECT_EQ(dir.readFile("ro.txt"), "precious");
    EXPECT_EQ(modeOf(dir.path() / "ro.txt"), 0444u);
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"ro.txt"}));
}

TEST_F(ReplaceFile, ReadOnlyDirectoryFailsAndLeavesTheFile) {
    dir.openToEveryone();
    dir.makeDirectory("locked");
    dir.writeFile("locked/msg.txt", "precious");
    ::chmod((dir.path() / "locked/msg.txt").c_str(), 0666);
    ::chmod((dir.path() / "locked").c_str(), 0555);
    std::optional<std::string> outcome = test::runWithoutPrivileges([&]() -> std::string {
        int existing = errorNumberOf([&] { files.replaceFile("LOCKED\\MSG.TXT", "lost"); });
        int fresh = errorNumberOf([&] { files.replaceFile("LOCKED\\NEW.TXT", "lost"); });
        if (existing != 75 || fresh != 75) {
            return "existing " + std::to_string(existing) + ", new " + std::to_string(fresh);
        }
        return "";
    });
    if (!outcome) GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";
    EXPECT_EQ(*outcome, "");
    EXPECT_EQ(dir.readFile("locked/msg.txt"), "precious");
    EXPECT_EQ(entries(dir.path() / "locked"), (std::vector<std::string>{"msg.txt"}));
}

TEST_F(ReplaceFile, FullDeviceReportsDiskFull) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no writable /dev/full";
    DriveMap drives;
    drives.add('C', dir.path());
    drives.add('F', "/dev");
    FileSystem withDevices(std::move(drives), dir.path());
    EXPECT_EQ(errorNumberOf([&] { withDevices.replaceFile("F:\\FULL", "bytes"); }), 61);
    fs::create_symlink("/dev/full", dir.path() / "full.txt");
    EXPECT_EQ(errorNumberOf([&] { files.replaceFile("FULL.TXT", "bytes"); }), 61);
}

TEST_F(ReplaceFile, FailedWriteLeavesTheOldFileWholeAndNoTemporary) {
    dir.writeFile("msg.txt", "old message");
    int number = 0;
    test::withFileSizeLimit(4096, [&] {
        number = errorNumberOf([&] { files.replaceFile("MSG.TXT", std::string(10000, 'n')); });
    });
    EXPECT_EQ(number, 61);
    EXPECT_EQ(dir.readFile("msg.txt"), "old message");
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"msg.txt"}));
}

}  // namespace
}  // namespace krx::dos
