#include <cerrno>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "services/dos/file_system.h"
#include "services/dos/runtime_error.h"
#include "tests/dos/temp_drive.h"

namespace krx::dos {
namespace {

using test::errorNumberOf;

class FileOperations : public ::testing::Test {
protected:
    FileOperations() : files(test::fileSystemOn(dir.path(), dir.path())) {}

    test::TempDir dir;
    FileSystem files;
};

TEST_F(FileOperations, OpenReadWriteCreatesAMissingFileEmpty) {
    int handle = files.openReadWrite("NEW.TXT");
    EXPECT_EQ(files.read(handle, 128), "");
    files.closeAll();
    EXPECT_TRUE(dir.exists("NEW.TXT"));
    EXPECT_EQ(dir.readFile("NEW.TXT"), "");
}

TEST_F(FileOperations, ReadsInBlocksWithAShortLastOne) {
    std::string bytes;
    for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i);
    dir.writeFile("data.bin", bytes);
    int handle = files.openReadWrite("DATA.BIN");
    EXPECT_EQ(files.read(handle, 128), bytes.substr(0, 128));
    EXPECT_EQ(files.read(handle, 128), bytes.substr(128, 128));
    EXPECT_EQ(files.read(handle, 128), bytes.substr(256));
    EXPECT_EQ(files.read(handle, 128), "");
    EXPECT_EQ(files.length(handle), 300);
    files.closeAll();
}

TEST_F(FileOperations, CreateEmptiesAndAppendExtends) {
    dir.writeFile("out.txt", "old contents");
    int handle = files.create("OUT.TXT");
    files.write(handle, "abc\r\n");
    files.closeAll();
    EXPECT_EQ(dir.readFile("out.txt"), "abc\r\n");

    handle = files.openAppend("out.txt");
    EXPECT_EQ(files.length(handle), 5);
    files.write(handle, "de");
    files.closeAll();
    EXPECT_EQ(dir.readFile("out.txt"), "abc\r\nde");

    files.closeAll();
    handle = files.openAppend("fresh.txt");
    EXPECT_EQ(files.length(handle), 0);
    files.closeAll();
    EXPECT_TRUE(dir.exists("fresh.txt"));
}

TEST_F(FileOperations, HandlesAreNumberedAndAllClosedTogether) {
    dir.writeFile("a", "A");
    int first = files.openRead("A");
    int second = files.openRead("a");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    files.closeAll();
    EXPECT_EQ(errorNumberOf([&] { files.read(first, 1); }), 52);
    EXPECT_EQ(files.openRead("A"), 1);
    files.closeAll();
}

TEST_F(FileOperations, WrongModeOnAHandleIsBadFileMode) {
    dir.writeFile("a", "A");
    int reading = files.openRead("A");
    EXPECT_EQ(errorNumberOf([&] { files.write(reading, "x"); }), 54);
    int writing = files.create("B");
    EXPECT_EQ(errorNumberOf([&] { files.read(writing, 1); }), 54);
    files.closeAll();
    EXPECT_EQ(dir.readFile("a"), "A");
}

TEST_F(FileOperations, RemoveDeletesAndReportsWhatIsMissing) {
    dir.writeFile("gone.txt", "x");
    files.remove("GONE.TXT");
    EXPECT_FALSE(dir.exists("gone.txt"));
    EXPECT_EQ(errorNumberOf([&] { files.remove("GONE.TXT"); }), 53);
    EXPECT_EQ(errorNumberOf([&] { files.remove("\\NOWHERE\\GONE.TXT"); }), 76);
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
        EXPECT_EQ(errorNumberOf([&] { files.openRead(c.name); }), c.number) << c.name;
    }
    EXPECT_EQ(errorNumberOf([&] { files.openReadWrite("\\NOWHERE\\MSG.TXT"); }), 76);
    EXPECT_EQ(errorNumberOf([&] { files.openReadWrite("SUB"); }), 75);
    EXPECT_EQ(errorNumberOf([&] { files.create("\\NOWHERE\\MSG.TXT"); }), 76);
    EXPECT_EQ(errorNumberOf([&] { files.openAppend("\\NOWHERE\\MSG.TXT"); }), 76);
    EXPECT_EQ(errorNumberOf([&] { files.create("*.TXT"); }), 64);
    files.closeAll();
}

TEST_F(FileOperations, ReadOnlyFileOpensForReadingAndRefusesWriting) {
    dir.openToEveryone();
    dir.writeFile("ro.txt", "kept");
    ::chmod((dir.path() / "ro.txt").c_str(), 0444);
    std::optional<std::string> outcome = test::runWithoutPrivileges([&]() -> std::string {
        int handle = files.openReadWrite("RO.TXT");
        std::string bytes = files.read(handle, 128);
        files.closeAll();
        if (bytes != "kept") return "read " + bytes;
        if (int n = errorNumberOf([&] { files.create("RO.TXT"); }); n != 75) {
            return "create gave " + std::to_string(n);
        }
        if (int n = errorNumberOf([&] { files.openAppend("RO.TXT"); }); n != 75) {
            return "append gave " + std::to_string(n);
        }
        return "";
    });
    if (!outcome) GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";
    EXPECT_EQ(*outcome, "");
    EXPECT_EQ(dir.readFile("ro.txt"), "kept");
}

TEST(ErrorNumbers, HostErrorsMapToPlatformNumbers) {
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
        const RuntimeError error(c.error);
        EXPECT_EQ(numberOf(error.number()), c.number) << c.message;
        EXPECT_STREQ(error.what(), c.message) << c.number;
    }
}

}  // namespace
}  // namespace krx::dos
