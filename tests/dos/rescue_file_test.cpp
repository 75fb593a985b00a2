/*
 * Checks writeRescueFile(), which saves a text under a name not yet taken, and rescuePlaces(),
 * which lists where else to try. A base path gets .save added, then .save.1, .save.2 and so on
 * until a name is free; if that folder fails, the places in the list are tried in the same way.
 * The path used comes back in the caller's buffer, empty when nothing was written. The fixture
 * holds a mail and a home folder side by side, and its rescue() helper turns result and buffer
 * into one string.
 */
#include <fstream>
#include <iterator>
#include <array>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "services/dos/rescue_file.h"
#include "tests/dos/temp_drive.h"

namespace krx::dos {
namespace {

namespace fs = std::filesystem;

// All 256 values, then NUL and 0xFF once more, 258 bytes in all. Compared whole, they show that
// nothing is cut at a NUL, translated or added at the end.
std::string everyByte() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes + std::string("\0\xff", 2);
}

// A mail directory with the message file and a home directory, side by side.
class RescueFile : public ::testing::Test {
protected:
    RescueFile() : mail(dir.makeDirectory("mail")), home(dir.makeDirectory("home")) {}

    // Writes through a fresh path buffer; the chosen path, or "" when nothing was written
    // ("?" when the result and the path disagree).
    // homeDir stands for the other places: it is the one base after the file's own.
    static std::string rescue(const fs::path& base, std::string_view bytes, const fs::path& homeDir) {
        std::array<char, kRescuePathSize> chosen;
        // Filled with x so that an empty path can only come from the call itself, which must end
        // the string even when it writes nothing.
        chosen.fill('x');
        const std::vector<std::string> places{homeDir.native()};
        const bool written = writeRescueFile(base.native(), places, {bytes, {}}, chosen);
        const std::string path = chosen.data();
        // True with a path and false without one agree; the other two pairs give ?, which no test
        // expects.
        return written == !path.empty() ? path : "?";
    }
    std::string rescue(const fs::path& base, std::string_view bytes) { return rescue(base, bytes, home / "krx"); }
    std::vector<std::string> places() const { return {(home / "krx").native()}; }

    // Declared first, because members are initialised in this order and mail and home are made
    // inside it.
    test::TempDir dir;
    fs::path mail;
    fs::path home;
};

TEST_F(RescueFile, AnEncodingAddsTheLineEndWhenMissing) {
    const RescueEncoding encoding{"\n"};
    // An empty text stays empty and gets no line end; 5000 bytes without one grow by exactly one
    // byte.
    const std::pair<std::string, std::string> cases[] = {
        {"a\x81", "a\x81\n"},
        {"ends\n", "ends\n"},
        {"", ""},
        {std::string(5000, '\xc4'), std::string(5000, '\xc4') + "\n"},
    };
    for (const auto& [bytes, written] : cases) {
        std::array<char, kRescuePathSize> chosen;
        ASSERT_TRUE(writeRescueFile((mail / "MSG.TXT").native(), places(), {bytes, {}}, chosen, encoding));
        std::ifstream in(chosen.data(), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content, written) << bytes.size();
        // Without this the next round would find MSG.TXT.save taken and write MSG.TXT.save.1.
        fs::remove(chosen.data());
    }
}

// An editor hands its text over in two pieces, split wherever it was last edited: the
// file is the same wherever the split falls, a CR LF or the last byte included.
TEST_F(RescueFile, TwoPiecesWriteAsTheOneTextTheyHold) {
    const RescueEncoding asIs{};
    const RescueEncoding inForm{"\r\n"};
    struct Case {
        std::string text;
        std::string asIs;
        std::string inForm;
    };
    // A lone CR at the end is no line end, so the text ending in cd CR gets a whole CR LF after
    // it. A lone LF does count: the text ending in 0x81 LF is left as it is even when the line end
    // is CR LF.
    const Case cases[] = {
        {"", "", ""},
        {"a", "a", "a\r\n"},
        {"\r\n", "\r\n", "\r\n"},
        {"ab\r\ncd\r", "ab\r\ncd\r", "ab\r\ncd\r\r\n"},
        {std::string("\0\x81\n", 3), std::string("\0\x81\n", 3), std::string("\0\x81\n", 3)},
        {std::string(1500, '\xc4') + "z", std::string(1500, '\xc4') + "z", std::string(1500, '\xc4') + "z\r\n"},
    };
    for (const Case& c : cases) {
        // Short texts are split at every position, both ends included; the one of 1501 bytes at
        // every 97th, from 0 to 1455, which makes 16 splits and not 1502.
        for (std::size_t split = 0; split <= c.text.size(); split += c.text.size() > 16 ? 97 : 1) {
            const std::string_view text = c.text;
            const text::TextPieces pieces{text.substr(0, split), text.substr(split)};
            for (const auto& [encoding, written] : {std::pair{&asIs, &c.asIs}, std::pair{&inForm, &c.inForm}}) {
                std::array<char, kRescuePathSize> chosen;
                ASSERT_TRUE(writeRescueFile((mail / "MSG.TXT").native(), places(), pieces, chosen, *encoding));
                std::ifstream in(chosen.data(), std::ios::binary);
                const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                EXPECT_EQ(content, *written) << c.text.size() << " bytes split at " << split;
                fs::remove(chosen.data());
            }
        }
    }
}

TEST_F(RescueFile, WritesTheBytesExactlyBesideTheFileForItsOwnerOnly) {
    const std::string bytes = everyByte();
    const std::string path = rescue(mail / "MSG.TXT", bytes);

    EXPECT_EQ(path, (mail / "MSG.TXT.save").native());
    EXPECT_EQ(dir.readFile("mail/MSG.TXT.save"), bytes);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(RescueFile, AnEmptyTextMakesAnEmptyFile) {
    EXPECT_EQ(rescue(mail / "MSG.TXT", ""), (mail / "MSG.TXT.save").native());
    EXPECT_EQ(dir.readFile("mail/MSG.TXT.save"), "");
}

struct Numbering {
    const char* name;
    std::vector<std::string> taken;
    std::string expected;
};

class RescueNumbering : public RescueFile, public ::testing::WithParamInterface<Numbering> {};

TEST_P(RescueNumbering, TakesTheFirstFreeNameAndLeavesTheOthersAlone) {
    // Each file holds its own name, so a changed or swapped one shows.
    for (const std::string& name : GetParam().taken) dir.writeFile("mail/" + name, "older " + name);
    EXPECT_EQ(rescue(mail / "MSG.TXT", "new"), (mail / GetParam().expected).native());
    EXPECT_EQ(dir.readFile("mail/" + GetParam().expected), "new");
    for (const std::string& name : GetParam().taken) EXPECT_EQ(dir.readFile("mail/" + name), "older " + name);
}

// FirstFree has a gap at the front: .save is free though .save.1 is taken, and the lowest name is
// chosen. TenTaken goes past one digit, from .9 to .10.
INSTANTIATE_TEST_SUITE_P(
    TakenNames, RescueNumbering,
    ::testing::Values(Numbering{"OneTaken", {"MSG.TXT.save"}, "MSG.TXT.save.1"},
                      Numbering{"TwoTaken", {"MSG.TXT.save", "MSG.TXT.save.1"}, "MSG.TXT.save.2"},
                      Numbering{"FirstFree", {"MSG.TXT.save.1"}, "MSG.TXT.save"},
                      Numbering{"TenTaken", {"MSG.TXT.save", "MSG.TXT.save.1", "MSG.TXT.save.2", "MSG.TXT.save.3",
                                 "MSG.TXT.save.4", "MSG.TXT.save.5", "MSG.TXT.save.6", "MSG.TXT.save.7",
                                 "MSG.TXT.save.8", "MSG.TXT.save.9"},
                                "MSG.TXT.save.10"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RescueFile, NeverWritesThroughALink) {
    // The link's target does not exist, so a check that follows links would call the name free.
    // The link must count as taken and the file go to .save.1.
    fs::create_symlink(dir.path() / "elsewhere", mail / "MSG.TXT.save");
    EXPECT_EQ(rescue(mail / "MSG.TXT", "new"), (mail / "MSG.TXT.save.1").native());
    EXPECT_FALSE(dir.exists("elsewhere"));
}

struct Fallback {
    const char* name;
    std::string base;  // relative to the test directory; "" for none
    std::vector<std::string> takenInHome;
    std::string expected;
};

class RescueFallback : public RescueFile, public ::testing::WithParamInterface<Fallback> {};

TEST_P(RescueFallback, GoesToTheHomeDirectory) {
    for (const std::string& name : GetParam().takenInHome) dir.writeFile("home/" + name, "older");
    // No base stays an empty path; joined to dir.path() it would name the test folder itself.
    const fs::path base = GetParam().base.empty() ? fs::path() : dir.path() / GetParam().base;
    EXPECT_EQ(rescue(base, "text"), (home / GetParam().expected).native());
    EXPECT_EQ(dir.readFile("home/" + GetParam().expected), "text");
    for (const std::string& name : GetParam().takenInHome) EXPECT_EQ(dir.readFile("home/" + name), "older");
}

// A name of 300 bytes is over the 255 that common file systems take, so it fails although the mail
// folder exists.
INSTANTIATE_TEST_SUITE_P(
    Places, RescueFallback,
    ::testing::Values(Fallback{"NoName", "", {}, "krx.save"},
                      Fallback{"MissingDirectory", "gone/MSG.TXT", {}, "krx.save"},
                      Fallback{"NameTooLong", "mail/" + std::string(300, 'n'), {}, "krx.save"},
                      Fallback{"TakenInHome", "gone/MSG.TXT", {"krx.save", "krx.save.1"}, "krx.save.2"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each place is tried in turn until one takes the file whole.
TEST_F(RescueFile, GoesOnToTheNextPlaceUntilOneTakesIt) {
    const fs::path work = dir.makeDirectory("work");
    const fs::path tmp = dir.makeDirectory("tmp");
    // The base and the first place both lie in the missing folder gone, so work is the first that
    // can take a file.
    const std::vector<std::string> places{(dir.path() / "gone/krx").native(), (work / "krx").native(),
                                          (tmp / "krx-0").native()};
    std::array<char, kRescuePathSize> chosen;
    ASSERT_TRUE(writeRescueFile((dir.path() / "gone/MSG.TXT").native(), places, {"text", {}}, chosen));
    EXPECT_EQ(chosen.data(), (work / "krx.save").native());
    dir.writeFile("work/krx.save.1", "taken");
    fs::remove(work / "krx.save");
    // With .save a link to nothing and .save.1 a file, the next free name is .save.2.
    fs::create_symlink(tmp / "elsewhere", work / "krx.save");
    // Another place's names are numbered as the first place's are.
    ASSERT_TRUE(writeRescueFile("", std::span(places).subspan(1), {"more", {}}, chosen));
    EXPECT_EQ(chosen.data(), (work / "krx.save.2").native());
    EXPECT_FALSE(fs::exists(tmp / "elsewhere"));
    ASSERT_TRUE(writeRescueFile("", std::span(places).subspan(2), {"last", {}}, chosen));
    EXPECT_EQ(chosen.data(), (tmp / "krx-0.save").native());
    EXPECT_EQ(dir.readFile("tmp/krx-0.save"), "last");
}

struct Places {
    const char* name;
    std::string home;
    std::string passwordHome;
    std::string working;
    std::string tmpdir;
    std::vector<std::string> expected;
};

class RescuePlaces : public ::testing::TestWithParam<Places> {};

TEST_P(RescuePlaces, HomeThenTheWorkingDirectoryThenTheTemporaryFolder) {
    const Places& c = GetParam();
    // The 1000 shows up only in the name of the last place, krx-1000.
    EXPECT_EQ(rescuePlaces(c.home, c.passwordHome, c.working, c.tmpdir, 1000), c.expected);
}

// A home that is empty or relative gives way to the password one, and if that is empty too, no
// home is listed. Home and working directory both at /w give one entry, not two. An empty or
// relative tmpdir falls back to /tmp.
INSTANTIATE_TEST_SUITE_P(
    Order, RescuePlaces,
    ::testing::Values(
        Places{"AbsoluteHome", "/home/ann", "/home/pw", "/w", "", {"/home/ann/krx", "/w/krx", "/tmp/krx-1000"}},
        Places{"TrailingSlash", "/home/ann/", "/home/pw", "/w/", "/t/", {"/home/ann/krx", "/w/krx", "/t/krx-1000"}},
        Places{"EmptyHomeTakesThePasswordOne", "", "/home/pw", "/w", "", {"/home/pw/krx", "/w/krx", "/tmp/krx-1000"}},
        Places{"RelativeHomeTakesThePasswordOne", "ann", "/home/pw", "/w", "", {"/home/pw/krx", "/w/krx", "/tmp/krx-1000"}},
        Places{"NoHomeAtAll", "", "", "/w", "", {"/w/krx", "/tmp/krx-1000"}},
        Places{"HomeIsTheWorkingDirectory", "/w", "", "/w", "", {"/w/krx", "/tmp/krx-1000"}},
        Places{"RelativeTmpdir", "/h", "", "", "tmp", {"/h/krx", "/tmp/krx-1000"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RescueFile, ADirectoryThatRefusesSendsItHome) {
    // Read and search without write leave the folder reachable but let no new file in. Root would
    // write there all the same, so the rescue runs without privileges.
    fs::permissions(mail, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(home, fs::perms::all);
    dir.openToEveryone();
    const std::optional<std::string> outcome = test::runWithoutPrivileges([this]() -> std::string {
        const std::string path = rescue(mail / "MSG.TXT", "text");
        return path == (home / "krx.save").native() ? "" : "written to '" + path + "'";
    });
    // The write bit comes back before the skip below can leave the test, so that the folder can be
    // removed either way.
    fs::permissions(mail, fs::perms::owner_all);
    if (!outcome) GTEST_SKIP() << "cannot run without privileges here";
    EXPECT_EQ(*outcome, "");
    EXPECT_EQ(dir.readFile("home/krx.save"), "text");
    EXPECT_EQ(test::entriesOf(mail), std::vector<std::string>{});
}

TEST_F(RescueFile, NoPlaceAtAllWritesNothing) {
    // Neither an empty place nor one in a missing folder takes the file, so the path stays empty.
    EXPECT_EQ(rescue(dir.path() / "gone/MSG.TXT", "text", ""), "");
    EXPECT_EQ(rescue(dir.path() / "gone/MSG.TXT", "text", dir.path() / "gone" / "krx"), "");
}

TEST_F(RescueFile, AWriteThatFailsPartWayLeavesNoFileBehind) {
    std::string path;
    // The 10000 bytes go past the limit of 4096 in the mail folder and again in home; neither may
    // keep a part-written file.
    test::withFileSizeLimit(4096, [&] { path = rescue(mail / "MSG.TXT", std::string(10000, 'n')); });

    EXPECT_EQ(path, "");
    EXPECT_EQ(test::entriesOf(mail), std::vector<std::string>{});
    EXPECT_EQ(test::entriesOf(home), std::vector<std::string>{});
}

}  // namespace
}  // namespace krx::dos
