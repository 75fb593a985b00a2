/*
 * Checks replaceFile(), which gives a file wholly new contents, against real files, links and
 * permissions in a temporary folder. The tests read back contents, mode, owner and inode, and list
 * the folder to see that no temporary file stays behind. Refusals are compared by number: 61 for a
 * full device or a write cut short, 64 for a bad name, 75 for a file that may not be written, 76
 * for a missing folder. Parts that need another user run through runWithoutPrivileges() and are
 * passed over where the switch cannot be made.
 */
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

    test::TempDir dir;
    FileSystem files;
};

TEST_F(ReplaceFile, WritesANewFileWithTheDefaultMode) {
    files.replaceFile("NEW.TXT", "abc\r\n");
    EXPECT_EQ(dir.readFile("NEW.TXT"), "abc\r\n");
    // The mask can only be read by setting it, so it is put back at once. With a mask of 022 the
    // new file must have 0666 & ~022 = 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(modeOf(dir.path() / "NEW.TXT"), 0666 & ~mask);
    EXPECT_EQ(test::entriesOf(dir.path()), (std::vector<std::string>{"NEW.TXT"}));
}

TEST_F(ReplaceFile, ReplacesAnExistingFileKeepingItsModeAndSpelling) {
    for (mode_t mode : {0600, 0640, 0755}) {
        // A thousand old bytes against three new ones show that no old tail is left.
        dir.writeFile("Msg.txt", std::string(1000, 'o'));
        ::chmod((dir.path() / "Msg.txt").c_str(), mode);
        files.replaceFile("MSG.TXT", "new");
        EXPECT_EQ(dir.readFile("Msg.txt"), "new");
        EXPECT_EQ(modeOf(dir.path() / "Msg.txt"), mode);
        EXPECT_EQ(test::entriesOf(dir.path()), (std::vector<std::string>{"Msg.txt"}));
    }
}

TEST_F(ReplaceFile, WritesThroughASymbolicLink) {
    dir.makeDirectory("real");
    dir.writeFile("real/target.txt", "old");
    // The target is relative to the link's own folder, so the write must follow it to
    // real/target.txt and leave the link in place.
    fs::create_symlink("real/target.txt", dir.path() / "link.txt");
    files.replaceFile("LINK.TXT", "new");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.txt"));
    EXPECT_EQ(dir.readFile("real/target.txt"), "new");

    // A new file is made only where its name is, never through a link to nothing.
    fs::create_symlink("real/later.txt", dir.path() / "dangling.txt");
    EXPECT_EQ(errorNumberOf([&] { files.replaceFile("dangling.txt", "made"); }), 75);
    EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling.txt"));
    EXPECT_FALSE(dir.exists("real/later.txt"));
}

TEST_F(ReplaceFile, RefusesWhatIsNoFile) {
    dir.makeDirectory("sub");
    EXPECT_EQ(errorNumberOf([&] { files.replaceFile("SUB", "x"); }), 75);
    EXPECT_EQ(errorNumberOf([&] { files.replaceFile("\\NOWHERE\\X.TXT", "x"); }), 76);
    EXPECT_EQ(errorNumberOf([&] { files.replaceFile("X?.TXT", "x"); }), 64);
    EXPECT_EQ(test::entriesOf(dir.path()), (std::vector<std::string>{"sub"}));
}

// Without its owner's write bit a file is read-only for everyone: for root, and for a
// user whom the group or other bits would let write.
TEST_F(ReplaceFile, FileWithoutItsOwnersWriteBitIsRefusedForEveryUser) {
    dir.openToEveryone();
    // 0466 gives the write bit to group and others and 0464 to the group alone; both are refused
    // just as 0444 is.
    for (mode_t mode : {0444, 0466, 0464, 0555}) {
        // The read-only file of the last round goes first, since only root could write into it
        // again.
        fs::remove(dir.path() / "ro.txt");
        dir.writeFile("ro.txt", "precious");
        ::chmod((dir.path() / "ro.txt").c_str(), mode);
        EXPECT_EQ(errorNumberOf([&] { files.replaceFile("RO.TXT", "lost"); }), 75) << std::oct << mode;
        // The text is empty when the refusal was the right one and holds the wrong number
        // otherwise; no value means the user could not be switched, and this half is passed over.
        std::optional<std::string> outcome = test::runWithoutPrivileges([&]() -> std::string {
            const int number = errorNumberOf([&] { files.replaceFile("RO.TXT", "lost"); });
            return number == 75 ? "" : "gave " + std::to_string(number);
        });
        if (outcome) {
            EXPECT_EQ(*outcome, "") << std::oct << mode;
        }
        EXPECT_EQ(dir.readFile("ro.txt"), "precious");
        EXPECT_EQ(modeOf(dir.path() / "ro.txt"), mode);
        EXPECT_EQ(test::entriesOf(dir.path()), (std::vector<std::string>{"ro.txt"}));
    }
}

// As in a mail spool: the folder takes no new file, but a file in it that may be
// written is written in place.
TEST_F(ReplaceFile, ReadOnlyDirectoryTakesNoNewFileButItsWritableFilesAreWritten) {
    dir.openToEveryone();
    dir.makeDirectory("locked");
    dir.writeFile("locked/msg.txt", "precious");
    ::chmod((dir.path() / "locked/msg.txt").c_str(), 0666);
    ::chmod((dir.path() / "locked").c_str(), 0555);
    // Root ignores the folder's missing write bit, so both writes run as an unprivileged user. A
    // number of 0 means that the write went through.
    std::optional<std::string> outcome = test::runWithoutPrivileges([&]() -> std::string {
        int existing = errorNumberOf([&] { files.replaceFile("LOCKED\\MSG.TXT", "written"); });
        int fresh = errorNumberOf([&] { files.replaceFile("LOCKED\\NEW.TXT", "lost"); });
        if (existing != 0 || fresh != 75) {
            return "existing " + std::to_string(existing) + ", new " + std::to_string(fresh);
        }
        return "";
    });
    if (!outcome) GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";
    EXPECT_EQ(*outcome, "");
    EXPECT_EQ(dir.readFile("locked/msg.txt"), "written");
    EXPECT_EQ(test::entriesOf(dir.path() / "locked"), (std::vector<std::string>{"msg.txt"}));
}

struct Facts {
    ino_t inode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    nlink_t links = 0;
};

Facts factsOf(const fs::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return {st.st_ino, st.st_uid, st.st_gid, st.st_mode & 07777, st.st_nlink};
}

// How a whole-file write must treat a file so that it stays the same file: renamed over
// only where the new file looks the same in every way, else written in place.
struct IdentityCase {
    const char* what;
    uid_t owner;
    gid_t group;
    mode_t mode;
    mode_t folderMode;
    bool secondLink;
    bool unprivileged;  // written by the unprivileged user, else by root
    // True when the file must have a new inode afterwards, false when it must keep the old one.
    bool renamed;
};

constexpr uid_t kNobody = 65534;
constexpr uid_t kOtherUser = 1001;
constexpr uid_t kThirdUser = 1002;

// The writer in the shared folder could make a new file there, but it would belong to 65534 and
// not to 1001, so the file is written in place. The owner outside group 1001 could not give a new
// file that group. In the spool the folder is root's with 0755, so the writer can make no new file
// in it. With a second link, a rename would leave the old contents under the other name.
const IdentityCase kIdentityCases[] = {
    {"root's own file", 0, 0, 0640, 0755, false, false, true},
    {"another user's file, written by root", kOtherUser, kThirdUser, 0640, 0755, false, false, true},
    {"a file with a second link", 0, 0, 0644, 0755, true, false, false},
    {"one's own file", kNobody, kNobody, 0600, 0777, false, true, true},
    {"a shared folder: another user's draft, the writer in its group", kOtherUser, kNobody, 0660,
     02775, false, true, false},
    {"one's own file of a group the writer is not in", kNobody, kOtherUser, 0640, 0777, false, true,
     false},
    {"a spool: the file may be written, its folder not", kOtherUser, kOtherUser, 0666, 0755, false,
     true, false},
    {"a second link, written by its owner", kNobody, kNobody, 0600, 0777, true, true, false},
};

TEST_F(ReplaceFile, KeepsOwnerGroupModeAndLinksRenamingOnlyWhereThatKeepsThem) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to other users";
    dir.openToEveryone();
    for (const IdentityCase& c : kIdentityCases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir.path() / "folder";
        fs::remove_all(folder);
        fs::create_directory(folder);
        dir.writeFile("folder/msg.txt", std::string(3000, 'o'));
        const fs::path file = folder / "msg.txt";
        ASSERT_EQ(::chown(file.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        if (c.secondLink) fs::create_hard_link(file, dir.path() / "other-name.txt");
        // The folder belongs to root in every case, so an unprivileged writer can add to it only
        // by the group or other bits.
        ASSERT_EQ(::chown(folder.c_str(), 0, c.group), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        const Facts before = factsOf(file);

        const auto write = [&]() -> std::string {
            const int number = errorNumberOf([&] { files.replaceFile("FOLDER\\MSG.TXT", "new\r\n"); });
            return number == 0 ? "" : "gave " + std::to_string(number);
        };
        const std::optional<std::string> outcome =
            c.unprivileged ? test::runWithoutPrivileges(write) : std::optional<std::string>(write());
        if (!outcome) GTEST_SKIP() << "cannot switch to an unprivileged user";
        EXPECT_EQ(*outcome, "");

        const Facts after = factsOf(file);
        EXPECT_EQ(dir.readFile("folder/msg.txt"), "new\r\n");
        EXPECT_EQ(after.owner, before.owner);
        EXPECT_EQ(after.group, before.group);
        EXPECT_EQ(after.mode, before.mode);
        EXPECT_EQ(after.links, before.links);
        // The old file still exists while a new one is written, so a rename shows as a different
        // inode, and an equal inode means a write in place.
        EXPECT_EQ(after.inode != before.inode, c.renamed);
        if (c.secondLink) {
            // The other name shows the new text only because both names still share one inode.
            EXPECT_EQ(dir.readFile("other-name.txt"), "new\r\n");
        }
        EXPECT_EQ(test::entriesOf(folder), (std::vector<std::string>{"msg.txt"}));
        // Gone before the next round, where a hard link could not be made over an existing name.
        // Removing a name that is not there does nothing.
        fs::remove(dir.path() / "other-name.txt");
    }
}

TEST_F(ReplaceFile, FullDeviceReportsDiskFull) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no writable /dev/full";
    DriveMap drives;
    drives.add('C', dir.path());
    // Mapping /dev as a drive makes /dev/full reachable as F:\FULL; a write to that device fails
    // for want of space.
    drives.add('F', "/dev");
    FileSystem withDevices(std::move(drives), dir.path());
    EXPECT_EQ(errorNumberOf([&] { withDevices.replaceFile("F:\\FULL", "bytes"); }), 61);
    fs::create_symlink("/dev/full", dir.path() / "full.txt");
    EXPECT_EQ(errorNumberOf([&] { files.replaceFile("FULL.TXT", "bytes"); }), 61);
}

TEST_F(ReplaceFile, FailedWriteLeavesTheOldFileWholeAndNoTemporary) {
    dir.writeFile("msg.txt", "old message");
    int number = 0;
    // The 10000 bytes go past the limit of 4096, so the write breaks off part way. The old file
    // can stay whole only if the new bytes were going somewhere else.
    test::withFileSizeLimit(4096, [&] {
        number = errorNumberOf([&] { files.replaceFile("MSG.TXT", std::string(10000, 'n')); });
    });
    EXPECT_EQ(number, 61);
    EXPECT_EQ(dir.readFile("msg.txt"), "old message");
    EXPECT_EQ(test::entriesOf(dir.path()), (std::vector<std::string>{"msg.txt"}));
}

}  // namespace
}  // namespace krx::dos
