/*
 * Checks how krx.cfg, four numbers holding two colours and two flags, is read, mended and written,
 * and then the number printing and reading beneath it. The SettingsFileTest cases put raw bytes in
 * a temporary directory, call ReadSettings or WriteSettings with a Box for the colours and a Flags
 * for the rest, and compare both the values and the bytes left on disk. Failures are compared as
 * error numbers. The PrintForm and NumberReading cases call the helpers directly, without a file.
 */
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "services/dos/runtime_error.h"
#include "services/settings/number_reading.h"
#include "services/settings/print_form.h"
#include "services/settings/settings.h"
#include "tests/dos/temp_drive.h"

namespace krx::settings {
namespace {

namespace fs = std::filesystem;

// The editing box as designed: foreground 7, background 8, refusing other than 0..15.
class Box : public ColorTarget {
public:
    int foreColor() const override { return m_fore; }
    int backColor() const override { return m_back; }
    void setForeColor(int colour) override { m_fore = checked(colour); }
    void setBackColor(int colour) override { m_back = checked(colour); }

private:
    // Runs before the assignment in both setters, so a refused colour leaves the earlier one
    // standing: after a file with 3 and 99 the box holds 3 and the designed 8.
    static int checked(int colour) {
        if (colour < 0 || colour > 15) dos::raise(dos::ErrorNumber::InvalidPropertyValue);
        return colour;
    }

    int m_fore = 7;
    int m_back = 8;
};

// Builds the written form of the file. Each number is followed by a blank and CR LF, while the
// caller supplies the leading sign position, a blank or a minus.
std::string lines(const std::string& a, const std::string& b, const std::string& c,
                  const std::string& d) {
    return a + " \r\n" + b + " \r\n" + c + " \r\n" + d + " \r\n";
}

const std::string kDesigned = lines(" 7", " 8", " 0", " 0");

// One row of the read table. A row without a file has to give afterwards, because the final
// comparison otherwise falls back on the bytes in file.
struct ReadCase {
    const char* what;
    std::optional<std::string> file;  // nothing: no krx.cfg
    int fore;
    int back;
    float prompt;
    float sound;
    std::optional<std::string> afterwards;  // nothing: the file is left as it was
};

class SettingsFileTest : public ::testing::Test {
protected:
    SettingsFileTest() : files(test::fileSystemOn(dir.path(), dir.path())) {}

    std::string cfg() const { return dir.readFile("krx.cfg"); }

    // krx.cfg in the current directory.
    const SettingsPlace kHere;
    // Declared before files, because members are built in this order and the file system is made
    // from this directory's path.
    test::TempDir dir;
    dos::FileSystem files;
};

TEST_F(SettingsFileTest, ReadsAsThePlatformAndMendsBadFiles) {
    // Values are applied in order, and the first refused or absent one leaves itself and those
    // after it at their defaults. With 3, 99, -1, -1 the foreground 3 is kept, the background
    // stays 8 and both flags stay 0, and the file is rewritten to match. Text that is no number
    // reads as 0 and does not count as bad, so "hello" causes no rewrite. The "short" row keeps
    // ten bytes, exactly the first two five-byte lines.
    const ReadCase cases[] = {
        {"missing", std::nullopt, 7, 8, 0, 0, kDesigned},
        {"as written", lines(" 7", " 1", "-1", " 0"), 7, 1, -1, 0, std::nullopt},
        {"one line of commas", "14,1,-1,0", 14, 1, -1, 0, std::nullopt},
        {"blanks between", "  3 4\t-1   0", 3, 4, -1, 0, std::nullopt},
        {"lone LF", "1\n2\n-1\n-1\n", 1, 2, -1, -1, std::nullopt},
        {"lone CR", "1\r2\r3\r4", 1, 2, 3, 4, std::nullopt},
        {"tabs", "\t1\t\r\n\t2\r\n3\t4", 1, 2, 3, 4, std::nullopt},
        {"flag 5", lines(" 7", " 1", " 5", " 0"), 7, 1, 5, 0, std::nullopt},
        {"halves to even", "6.5\r\n7.5\r\n0\r\n0\r\n", 6, 8, 0, 0, std::nullopt},
        {"more halves", "2.5,-0.5,0.5,1.5", 2, 0, 0.5f, 1.5f, std::nullopt},
        {"a word", "hello\r\n3\r\nyes\r\n0\r\n", 0, 3, 0, 0, std::nullopt},
        {"empty line", "1\r\n\r\n-1\r\n-1\r\n", 1, 0, -1, -1, std::nullopt},
        {"leading comma", ",5,6,7", 0, 5, 6, 7, std::nullopt},
        {"specials", "nan\r\ninf\r\n0x5\r\n-infinity", 0, 0, 0, 0, std::nullopt},
        {"prefixes", "3abc,+4.,1e,2E+1x", 3, 4, 1, 20, std::nullopt},
        {"exponents", "1.2e1,.9E1,2e0,1E-50", 12, 9, 2, 0, std::nullopt},
        {"extra lines", lines(" 1", " 2", " 0", " 0") + " 9 \r\njunk", 1, 2, 0, 0, std::nullopt},
        {"empty file", "", 7, 8, 0, 0, kDesigned},
        {"blanks only", "  \t ", 7, 8, 0, 0, kDesigned},
        {"short", lines(" 3", " 4", "", "").substr(0, 10), 3, 4, 0, 0, lines(" 3", " 4", " 0", " 0")},
        {"trailing comma", "1,2,-1,", 1, 2, -1, 0, lines(" 1", " 2", "-1", " 0")},
        {"foreground 16", lines(" 16", " 1", "-1", "-1"), 7, 8, 0, 0, kDesigned},
        {"foreground -1", lines("-1", " 1", "-1", "-1"), 7, 8, 0, 0, kDesigned},
        {"background 99", lines(" 3", " 99", "-1", "-1"), 3, 8, 0, 0, lines(" 3", " 8", " 0", " 0")},
        {"rounds to 16", "15.5,1,0,0", 7, 8, 0, 0, kDesigned},
        {"past 16 bits", "70000,1,-1,0", 7, 8, 0, 0, kDesigned},
        {"far past 16 bits", "1e300,1,-1,0", 7, 8, 0, 0, kDesigned},
        {"past double", "2,1e999,-1,0", 2, 8, 0, 0, lines(" 2", " 8", " 0", " 0")},
        {"flag past single", "1,2,-1,1e39", 1, 2, -1, 0, lines(" 1", " 2", "-1", " 0")},
        {"NUL bytes", std::string("\0\0\0", 3), 0, 8, 0, 0, lines(" 0", " 8", " 0", " 0")},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous row left, so that the row without a file really starts without
        // one.
        fs::remove(dir.path() / "krx.cfg");
        if (c.file) dir.writeFile("krx.cfg", *c.file);
        Box box;
        Flags flags;
        ReadSettings(files, kHere, box, flags);
        EXPECT_EQ(box.foreColor(), c.fore);
        EXPECT_EQ(box.backColor(), c.back);
        EXPECT_EQ(flags.PromptFlag, c.prompt);
        EXPECT_EQ(flags.SoundFlag, c.sound);
        // A file that could be read in full must keep its exact bytes, even when its layout
        // differs from the written form.
        EXPECT_EQ(cfg(), c.afterwards ? *c.afterwards : *c.file);
    }
}

TEST_F(SettingsFileTest, NextWriteUsesThePrintForm) {
    // The expected text follows single precision: 123456789 lies between singles that are 8 apart
    // and becomes 123456792, and 1e-45 becomes the smallest denormal, whose shortest digits are
    // 1E-45. The extra line of the second row is gone after the write.
    const std::pair<std::string, std::string> cases[] = {
        {"14,1,-1,0", lines(" 14", " 1", "-1", " 0")},
        {lines(" 7", " 1", " 5", " 0") + "extra\r\n", lines(" 7", " 1", " 5", " 0")},
        {"15,0,5.5,-0.25", lines(" 15", " 0", " 5.5", "-.25")},
        {"1,2,0.1,123456789", lines(" 1", " 2", " .1", " 123456792")},
        {"1,2,-0,1e-45", lines(" 1", " 2", " 0", " 1E-45")},
    };
    for (const auto& [file, written] : cases) {
        dir.writeFile("krx.cfg", file);
        Box box;
        Flags flags;
        ReadSettings(files, kHere, box, flags);
        WriteSettings(files, kHere, box, flags);
        EXPECT_EQ(cfg(), written) << file;
        // Fresh objects, so the values compared below can come from the rewritten file and not
        // from the first read.
        Flags again;
        Box secondBox;
        ReadSettings(files, kHere, secondBox, again);
        // Adding 0.0f turns a negative zero into a positive one and leaves other values unchanged.
        // The check is thus exact to the bit except for the sign of zero, which the print form
        // drops.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(again.SoundFlag + 0.0f),
                  std::bit_cast<std::uint32_t>(flags.SoundFlag + 0.0f)) << file;
        EXPECT_EQ(again.PromptFlag, flags.PromptFlag) << file;
    }
}

TEST_F(SettingsFileTest, ColourDialogWritesItsColoursWithTheFlags) {
    writeSettingsFile(files, kHere, 14, 1, Flags{-1, 0});
    EXPECT_EQ(cfg(), lines(" 14", " 1", "-1", " 0"));
    // A one-digit line takes five bytes: sign position, digit, blank, CR and LF. Four of them make
    // 20, and the second digit of 14 adds one.
    EXPECT_EQ(cfg().size(), 21u);
    writeSettingsFile(files, kHere, 7, 1, Flags{-1, 0});
    EXPECT_EQ(cfg().size(), 20u);
}

TEST_F(SettingsFileTest, FindsTheFileWithoutRegardToCase) {
    dir.writeFile("KRX.CFG", "3,4,0,-1");
    Box box;
    Flags flags;
    ReadSettings(files, kHere, box, flags);
    EXPECT_EQ(box.foreColor(), 3);
    WriteSettings(files, kHere, box, flags);
    EXPECT_EQ(dir.readFile("KRX.CFG"), lines(" 3", " 4", " 0", "-1"));
    // On a host that tells case apart, this shows that the write reused the existing name and did
    // not create a second file beside it.
    EXPECT_FALSE(dir.exists("krx.cfg"));
}

// A settings name bound to a device or a FIFO (a link to /dev/tty, say) would keep the
// reading waiting or going for ever: it is refused at once, and the file left alone.
TEST_F(SettingsFileTest, DevicesAndFifosAreRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    std::vector<fs::path> targets = {dir.path() / "fifo", "/dev/null", "/dev/zero"};
    // Opens the terminal just to learn whether the process has one; without one the open fails and
    // the target is left out. O_NOCTTY keeps the probe from acquiring a controlling terminal.
    if (const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_NONBLOCK); tty >= 0) {
        ::close(tty);
        targets.push_back("/dev/tty");
    }
    for (const fs::path& target : targets) {
        // Removes the link itself and not its target, so moving on to the next target leaves the
        // device alone.
        fs::remove(dir.path() / "krx.cfg");
        fs::create_symlink(target, dir.path() / "krx.cfg");
        const std::optional<int> number = test::errorNumberWithin(std::chrono::seconds(5), [&] {
            Box box;
            Flags flags;
            ReadSettings(files, kHere, box, flags);
        });
        // Compared as an optional, so a result without any error number fails as well.
        EXPECT_EQ(number, std::optional<int>(75)) << target;
        // is_symlink does not follow the link, so this fails if a regular file has taken its
        // place.
        EXPECT_TRUE(fs::is_symlink(dir.path() / "krx.cfg"));
    }
}

// Without its owner's write bit the file is read-only for root too: read, never mended.
TEST_F(SettingsFileTest, ReadOnlyFileIsReadButNeverWritten) {
    // The 99 is out of range and calls for a mend, which forces the read into a write that the
    // file mode forbids.
    const std::string broken = lines(" 3", " 99", " 0", " 0");
    dir.writeFile("krx.cfg", broken);
    ::chmod((dir.path() / "krx.cfg").c_str(), 0444);
    Box box;
    Flags flags;
    EXPECT_EQ(test::errorNumberOf([&] { ReadSettings(files, kHere, box, flags); }), 75);
    // The foreground was set before the mend failed, so a caller that catches the error still has
    // the colour that was read.
    EXPECT_EQ(box.foreColor(), 3);
    EXPECT_EQ(test::errorNumberOf([&] { WriteSettings(files, kHere, box, flags); }), 75);
    EXPECT_EQ(cfg(), broken);
}

TEST_F(SettingsFileTest, FailuresOtherThanAMissingFileReachTheCaller) {
    // The name exists but cannot be read as a file, which must not be taken for a missing file and
    // answered with defaults.
    dir.makeDirectory("krx.cfg");
    Box box;
    Flags flags;
    EXPECT_EQ(test::errorNumberOf([&] { ReadSettings(files, kHere, box, flags); }), 75);
}

TEST_F(SettingsFileTest, MissingFileInAReadOnlyDirectoryFailsWithTheWritesError) {
    // Lets the unprivileged user used below get into the temporary directory; the failure must
    // come from the locked folder alone.
    dir.openToEveryone();
    dir.makeDirectory("locked");
    ::chmod((dir.path() / "locked").c_str(), 0555);
    dos::FileSystem lockedFiles = test::fileSystemOn(dir.path(), dir.path() / "locked");
    // Root may write into a 0555 directory, so the read has to run as another user. The result
    // comes back as text, empty for success, and no result at all means the switch was impossible.
    std::optional<std::string> outcome = test::runWithoutPrivileges([&]() -> std::string {
        Box box;
        Flags flags;
        int number = test::errorNumberOf([&] { ReadSettings(lockedFiles, kHere, box, flags); });
        return number == 75 ? "" : "gave " + std::to_string(number);
    });
    if (!outcome) GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";
    EXPECT_EQ(*outcome, "");
    EXPECT_FALSE(dir.exists("locked/krx.cfg"));
}

TEST_F(SettingsFileTest, AHostPlaceOutsideTheDrivesGetsItsFoldersWhenFirstWritten) {
    const fs::path outside = dir.path() / "home" / ".config" / "krx" / "krx.cfg";
    // The drive covers just the drive folder, so the home folder beside it can be reached by its
    // host path and not through the drive.
    dos::FileSystem elsewhere = test::fileSystemOn(dir.path() / "drive", dir.makeDirectory("drive"));
    dir.makeDirectory("home");
    Box box;
    Flags flags;
    // The home folder exists but .config and krx do not. Reading finds no file, and writing the
    // designed values creates both folders on the way.
    ReadSettings(elsewhere, outside, box, flags);
    EXPECT_EQ(dir.readFile("home/.config/krx/krx.cfg"), kDesigned);
    // A folder made on the way is open to its owner alone. The mask drops the set-id and sticky
    // bits, which the check does not concern.
    EXPECT_EQ(fs::status(dir.path() / "home" / ".config").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_FALSE(dir.exists("drive/krx.cfg"));

    // With the file now present, reading and writing must both use the same outside place.
    dir.writeFile("home/.config/krx/krx.cfg", "3,4,-1,0");
    ReadSettings(elsewhere, outside, box, flags);
    EXPECT_EQ(box.foreColor(), 3);
    EXPECT_EQ(flags.PromptFlag, -1);
    writeSettingsFile(elsewhere, outside, 14, 1, flags);
    EXPECT_EQ(dir.readFile("home/.config/krx/krx.cfg"), lines(" 14", " 1", "-1", " 0"));
}

TEST_F(SettingsFileTest, AFolderThatCannotBeMadeFailsAsAFailedWriteDoes) {
    // A regular file stands where a parent folder is needed, so the folder below it cannot be
    // made; this gives 76, while a lack of permission further down gives 75.
    dir.writeFile("plain", "a file where a folder should be");
    Box box;
    Flags flags;
    EXPECT_EQ(test::errorNumberOf([&] { ReadSettings(files, dir.path() / "plain" / "krx" / "krx.cfg", box, flags); }),
              76);

    dir.openToEveryone();
    dir.makeDirectory("locked");
    ::chmod((dir.path() / "locked").c_str(), 0555);
    std::optional<std::string> outcome = test::runWithoutPrivileges([&]() -> std::string {
        Box lockedBox;
        Flags lockedFlags;
        // The first write fails at making the krx folder and the second at making the file itself.
        // Both must give the same number, so the caller need not tell them apart.
        const int folder = test::errorNumberOf(
            [&] { WriteSettings(files, dir.path() / "locked" / "krx" / "krx.cfg", lockedBox, lockedFlags); });
        const int file = test::errorNumberOf(
            [&] { WriteSettings(files, dir.path() / "locked" / "krx.cfg", lockedBox, lockedFlags); });
        return folder == 75 && file == 75 ? "" : "gave " + std::to_string(folder) + " and " + std::to_string(file);
    });
    if (!outcome) GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";
    EXPECT_EQ(*outcome, "");
    EXPECT_FALSE(dir.exists("locked/krx"));
}

TEST(PrintForm, SignPositionThenShortestDigits) {
    // The first character is a minus or a blank. Zero has no minus even when negative, and a
    // fraction has no digit before its point: 0.5 gives " .5".
    const std::pair<double, std::string> cases[] = {
        {7, " 7"},   {15, " 15"}, {-1, "-1"},     {0, " 0"},       {-0.0, " 0"},
        {76, " 76"}, {5.5, " 5.5"}, {0.5, " .5"}, {-0.25, "-.25"}, {1e20, " 1E+20"},
        {32767, " 32767"},
    };
    for (const auto& [value, form] : cases) EXPECT_EQ(printForm(value), form) << value;
    // As a double, 5.1f is about 5.0999999, so the single form has to pick its digits by single
    // precision to give 5.1.
    EXPECT_EQ(printFormSingle(5.1f), " 5.1");
    EXPECT_EQ(printFormSingle(-1.0f), "-1");
    // The blank before 76 is the sign position, so a message built around the number adds none of
    // its own.
    EXPECT_EQ("ERROR" + printForm(76) + " @ X!", "ERROR 76 @ X!");
}

TEST(PrintForm, SingleReadsBackAsTheSameNumber) {
    // Includes the smallest denormal, the smallest normal value, the largest value of both signs,
    // and 16777216, beyond which singles no longer hold every whole number.
    const float cases[] = {
        0.1f, 1.0f / 3, 5.5f, -2.5f, 1e-30f, 3.4028235e38f, -3.4028235e38f,
        std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
        16777216.0f, 123456.789f, 0.3f, 1e10f, -7e-8f,
    };
    for (float value : cases) {
        std::string form = printFormSingle(value);
        // Drops the blank sign position before parsing; a minus stays, since it belongs to the
        // number.
        std::optional<float> back = singleValue(form.substr(form.front() == ' ' ? 1 : 0));
        ASSERT_TRUE(back) << form;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*back), std::bit_cast<std::uint32_t>(value)) << form;
    }
}

TEST(NumberReading, FieldsAndWhatIsConsumedAfterThem) {
    struct Case {
        std::string bytes;
        std::string field;
        std::size_t next;
    };
    // next is the offset where the following field starts. In " 7 \r\n 8" the field takes the
    // blanks around it and CR LF as one ending, five bytes in all. In "7 \r\r\n" the first CR ends
    // the field alone, giving 3, and a semicolon ends nothing.
    const Case cases[] = {
        {" 7 \r\n 8", "7", 5},   {"7,8", "7", 2},     {"7  ,8", "7", 4},
        {"7 8", "7", 2},         {"7\n8", "7", 2},    {"7\r8", "7", 2},
        {"\r\n8", "", 2},        {"7 \r\r\n", "7", 3}, {"7,,8", "7", 2},
        {"7;8", "7;8", 3},       {"\t-1\t", "-1", 4},
    };
    for (const Case& c : cases) {
        std::size_t position = 0;
        std::optional<std::string_view> field = readField(c.bytes, position);
        ASSERT_TRUE(field) << c.bytes;
        EXPECT_EQ(*field, c.field) << c.bytes;
        EXPECT_EQ(position, c.next) << c.bytes;
    }
    std::size_t position = 0;
    // Blanks alone hold no field, yet they are consumed, so the position ends at 3.
    EXPECT_FALSE(readField(" \t ", position));
    EXPECT_EQ(position, 3u);
}

TEST(NumberReading, WholeValuesAndTheirLimits) {
    // Rounding to even comes before the 16-bit range check: 32767.5 becomes 32768 and is refused,
    // while -32768.5 becomes -32768 and still fits. A refused value gives nothing, whereas text
    // without a number gives 0.
    const std::pair<std::string, std::optional<int>> cases[] = {
        {"6.5", 6},          {"7.5", 8},        {"-2.5", -2},         {"0.49", 0},
        {"32767", 32767},    {"32767.5", std::nullopt}, {"-32768", -32768},
        {"-32768.5", -32768}, {"-32769", std::nullopt}, {"1e5", std::nullopt},
        {"1e-400", 0},       {"x", 0},           {"-", 0},            {"", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(wholeValue(text), value) << text;
}

TEST(NumberReading, AnyBytesParseWithoutAGapAfterAFailure) {
    // The NUL is appended as a counted string because a literal converted to a string would stop
    // at it.
    const std::string alphabet = std::string(" \t\r\n,.+-eE0159x") + std::string(1, '\0') + "\xff";
    // The fixed seed gives the same byte strings on every run, so a failure can be repeated.
    std::mt19937 random(2024);
    for (int round = 0; round < 5000; ++round) {
        std::string bytes;
        std::size_t length = random() % 40;
        for (std::size_t i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
        SettingsFile file = parseSettings(bytes);
        bool present[] = {file.foreColor.has_value(), file.backColor.has_value(),
                          file.promptFlag.has_value(), file.soundFlag.has_value()};
        // Once one value is absent, those after it must be absent too. Values for the first two
        // alone are allowed; a third without a second is not.
        for (int i = 1; i < 4; ++i) EXPECT_TRUE(present[i - 1] || !present[i]) << bytes;
        // The bound is 32768 and not 32767 because the lower limit of the range is -32768.
        EXPECT_LE(std::abs(file.foreColor.value_or(0)), 32768) << bytes;
        // A flag too large for a single must come out as absent, not as infinity.
        EXPECT_TRUE(std::isfinite(file.promptFlag.value_or(0))) << bytes;
    }
}

}  // namespace
}  // namespace krx::settings
