/*
 * Exercises FileSystem on a real temporary directory and checks the error numbers its failures
 * carry. The tests write host files through dir, then reach them by platform names through files,
 * so a lower-case data.bin is opened as DATA.BIN. Reads go through readBlocks, whose access mode
 * decides whether a missing file is an error or is created, and whose limit bounds what comes
 * back. The last two tests need no files: they check the mapping from errno values to error
 * numbers, and the number and text of each error.
 */
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "services/dos/file_system.h"
#include "services/dos/runtime_error.h"
#include "tests/dos/temp_drive.h"

namespace krx::dos {
namespace {

using test::errorNumberOf;

class FileOperations : public ::testing::Test {
protected:
    // Both arguments are the temporary directory, so a bare name such as NEW.TXT lands in dir,
    // where the test can look at it directly.
    FileOperations() : files(test::fileSystemOn(dir.path(), dir.path())) {}

    // dir must stay declared before files: members are built in this order, and the constructor
    // passes dir.path() to files. They are destroyed in reverse, so files goes before the
    // directory.
    test::TempDir dir;
    FileSystem files;
};

TEST_F(FileOperations, ReadingForTheLoadCreatesAMissingFileEmpty) {
    EXPECT_EQ(files.readBlocks("NEW.TXT", ReadAccess::ReadWriteCreating, 100), "");
    EXPECT_EQ(dir.readFile("NEW.TXT"), "");
    // Plain Read must fail with 53 and leave nothing behind; the check on exists catches a file
    // made as a side effect of the failed open.
    EXPECT_EQ(errorNumberOf([&] { files.readBlocks("OTHER.TXT", ReadAccess::Read, 100); }), 53);
    EXPECT_FALSE(dir.exists("OTHER.TXT"));
}

// The whole file, or one byte past the limit, which tells the caller it is too long.
TEST_F(FileOperations, ReadsTheWholeFileOrOneBytePastTheLimit) {
    std::string bytes;
    // 251 is prime, so the pattern does not line up with blocks of a power of two. A block that is
    // skipped, repeated or put in the wrong place therefore changes the compared bytes.
    for (int i = 0; i < 3000000; ++i) bytes += static_cast<char>(i % 251);
    struct Case {
        std::size_t size;
        std::size_t limit;
        std::size_t read;
    };
    // The expected count is the smaller of size and limit + 1. With 1000 bytes and limit 256 it is
    // 257, so the caller sees more than it allowed; with limit 1000 it is 1000, which means the
    // file fits. A limit of 0 still reads 1 byte from a file that is not empty.
    const Case cases[] = {
        {0, 100, 0},      {127, 100, 101}, {128, 1000, 128}, {300, 1000, 300}, {1000, 1000, 1000},
        {1000, 256, 257}, {1000, 255, 256}, {1000, 0, 1},     {1000, 999, 1000},
        // Past the size of one read.
        {3000000, std::size_t{64} << 20, 3000000}, {3000000, 2500000, 2500001},
    };
    for (const Case& c : cases) {
        dir.writeFile("data.bin", bytes.substr(0, c.size));
        // The file exists here, so the creating mode must return the same bytes as plain reading
        // and must not empty the file first.
        for (ReadAccess access : {ReadAccess::Read, ReadAccess::ReadWriteCreating}) {
            EXPECT_EQ(files.readBlocks("DATA.BIN", access, c.limit), bytes.substr(0, c.read))
                << c.size << " bytes, limit " << c.limit;
        }
    }
}

// A FIFO without a writer, or with one that never writes, a pipe, a terminal or another
// device would keep a read waiting or never let it end: each is refused at once.
TEST_F(FileOperations, AnythingButARegularFileIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir.path() / "fifo", dir.path() / "fifo-link");
    // As a shell hands a process substitution over: a pipe whose writer stays silent.
    int pipe[2];
    // This process keeps the write end open until the loop is done. Closing it earlier would give
    // a reader end of file, and the case of a silent writer would no longer be tested.
    ASSERT_EQ(::pipe(pipe), 0);
    DriveMap drives;
    drives.add('C', dir.path());
    drives.add('D', "/dev");
    // Through this drive an open descriptor gets a name: if pipe[0] is 5, P:\5 reaches
    // /proc/self/fd/5.
    drives.add('P', "/proc/self/fd");
    FileSystem withDevices(std::move(drives), dir.path());
    std::vector<std::string> names = {"C:\\FIFO", "C:\\FIFO-LINK", "D:\\NULL", "D:\\ZERO",
                                      "P:\\" + std::to_string(pipe[0])};
    // /dev/tty can be opened only by a process with a controlling terminal, so it joins the list
    // only if this trial open succeeds. Without one, as in many automated runs, the open would
    // fail for another reason than the one tested.
    if (const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_NONBLOCK); tty >= 0) {
        ::close(tty);
        names.push_back("D:\\TTY");
    }
    for (const std::string& name : names) {
        for (ReadAccess access : {ReadAccess::Read, ReadAccess::ReadWriteCreating}) {
            // The time limit turns a read that hangs into a failed check instead of a stuck test
            // run. The result is compared as an optional, so one without a number fails too.
            const std::optional<int> number = test::errorNumberWithin(
                std::chrono::seconds(5), [&] { withDevices.readBlocks(name, access, 32767); });
            EXPECT_EQ(number, std::optional<int>(75)) << name;
        }
    }
    ::close(pipe[0]);
    ::close(pipe[1]);
}

TEST_F(FileOperations, FailuresCarryThePlatformNumbers) {
    dir.writeFile("file.txt", "x");
    dir.makeDirectory("sub");
    struct Case {
        std::string name;
        int number;
    };
    const Case opening[] = {
        {"MISSING.TXT", 53},
        {"\\NOWHERE\\MSG.TXT", 76},
        {"FILE.TXT\\MSG.TXT", 76},
        {"SUB", 75},
        {"SUB\\", 64},
        {"", 64},
        {"C:", 64},
        {"Q:\\MSG.TXT", 68},
        {std::string("MSG\0.TXT", 8), 64},
        {std::string(256, 'n'), 64},
    };
    for (const Case& c : opening) {
        EXPECT_EQ(errorNumberOf([&] { files.readBlocks(c.name, ReadAccess::Read, 100); }), c.number) << c.name;
    }
    // Creating does not make missing folders, so \NOWHERE still gives 76, and a wildcard cannot
    // name a new file.
    const Case creating[] = {
        {"\\NOWHERE\\MSG.TXT", 76}, {"SUB", 75}, {"*.TXT", 64}, {"Q:\\MSG.TXT", 68}};
    for (const Case& c : creating) {
        EXPECT_EQ(errorNumberOf([&] { files.readBlocks(c.name, ReadAccess::ReadWriteCreating, 100); }),
                  c.number) << c.name;
    }
}

TEST_F(FileOperations, ReadOnlyFileOpensForReadingAndRefusesWriting) {
    // Has to come before the body below, which runs as a different user when the tests are started
    // as root and must still reach the file.
    dir.openToEveryone();
    dir.writeFile("ro.txt", "kept");
    ::chmod((dir.path() / "ro.txt").c_str(), 0444);
    // Root ignores the permission bits, so mode 0444 would refuse nothing there. The body reports
    // by its returned text: empty means success, anything else says which step went wrong. The
    // first read asks for write access too, yet must still deliver the bytes of a read-only file.
    std::optional<std::string> outcome = test::runWithoutPrivileges([&]() -> std::string {
        std::string bytes = files.readBlocks("RO.TXT", ReadAccess::ReadWriteCreating, 100);
        if (bytes != "kept") return "read " + bytes;
        if (int n = errorNumberOf([&] { files.replaceFile("RO.TXT", "lost"); }); n != 75) {
            return "write gave " + std::to_string(n);
        }
        return "";
    });
    if (!outcome) GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";
    EXPECT_EQ(*outcome, "");
    // Error 75 alone would not show that the refused replacement left the old contents in place.
    EXPECT_EQ(dir.readFile("ro.txt"), "kept");
}

TEST(ErrorNumbers, HostErrorsMapToPlatformNumbers) {
    // Several host errors share one number: ENOSPC, EDQUOT and EFBIG all become 61. EROFS gives
    // 70, unlike EACCES and EPERM, which give 75.
    const std::pair<int, int> cases[] = {
        {ENOENT, 53}, {ENOTDIR, 76}, {EACCES, 75},      {EPERM, 75},  {EISDIR, 75},
        {ELOOP, 75},  {EROFS, 70},   {ENOSPC, 61},      {EDQUOT, 61}, {EFBIG, 61},
        {EMFILE, 67}, {ENFILE, 67},  {ENAMETOOLONG, 64}, {EINVAL, 64}, {EIO, 57},
        {ENXIO, 68},  {ENODEV, 68},  {EBADF, 52},       {ENOMEM, 7},  {EPIPE, 57},
    };
    for (const auto& [hostErrno, number] : cases) {
        EXPECT_EQ(numberOf(errorNumberFromErrno(hostErrno)), number) << hostErrno;
    }
}

TEST(ErrorNumbers, EachCarriesThePlatformNumberAndText) {
    struct Case {
        ErrorNumber error;
        int number;
        const char* message;
    };
    const Case cases[] = {
        {ErrorNumber::IllegalFunctionCall, 5, "Illegal function call"},
        {ErrorNumber::Overflow, 6, "Overflow"},
        {ErrorNumber::OutOfMemory, 7, "Out of memory"},
        {ErrorNumber::BadFileNameOrNumber, 52, "Bad file name or number"},
        {ErrorNumber::FileNotFound, 53, "File not found"},
        {ErrorNumber::BadFileMode, 54, "Bad file mode"},
        {ErrorNumber::FileAlreadyOpen, 55, "File already open"},
        {ErrorNumber::DeviceIoError, 57, "Device I/O error"},
        {ErrorNumber::FileAlreadyExists, 58, "File already exists"},
        {ErrorNumber::DiskFull, 61, "Disk full"},
        {ErrorNumber::InputPastEndOfFile, 62, "Input past end of file"},
        {ErrorNumber::BadFileName, 64, "Bad file name"},
        {ErrorNumber::TooManyFiles, 67, "Too many files"},
        {ErrorNumber::DeviceUnavailable, 68, "Device unavailable"},
        {ErrorNumber::PermissionDenied, 70, "Permission denied"},
        {ErrorNumber::DiskNotReady, 71, "Disk not ready"},
        {ErrorNumber::PathFileAccessError, 75, "Path/File access error"},
        {ErrorNumber::PathNotFound, 76, "Path not found"},
        {ErrorNumber::InvalidPropertyValue, 380, "Invalid property value"},
    };
    for (const Case& c : cases) {
        // The text comes from the number alone, so what() must match exactly without any message
        // being passed in.
        const RuntimeError error(c.error);
        EXPECT_EQ(numberOf(error.number()), c.number) << c.message;
        EXPECT_STREQ(error.what(), c.message) << c.number;
    }
}

}  // namespace
}  // namespace krx::dos
