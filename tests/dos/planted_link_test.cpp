#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "services/dos/planted_link.h"
#include "tests/dos/temp_drive.h"

namespace krx::dos {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 1001;

struct LinkCase {
    const char* name;
    mode_t folderMode;
    uid_t linkOwner;  // the user running the test when 0 is not meant
    bool planted;
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class PlantedLink : public ::testing::TestWithParam<LinkCase> {};

// Who made the link, and who else may write its folder.
TEST_P(PlantedLink, IsALinkOfAnotherUserInAFolderOthersMayWrite) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
    const LinkCase& c = GetParam();
    test::TempDir dir;
    const fs::path folder = dir.makeDirectory("folder");
    dir.writeFile("target", "x");
    fs::create_symlink(dir.path() / "target", folder / "link");
    ASSERT_EQ(::lchown((folder / "link").c_str(), c.linkOwner, c.linkOwner), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    EXPECT_EQ(throughPlantedLink(folder / "link"), c.planted);
    // Reached through a link of the user's own, the planted one still counts.
    fs::create_symlink(folder / "link", dir.path() / "own");
    EXPECT_EQ(throughPlantedLink(dir.path() / "own"), c.planted);
    // So does a planted link to a folder on the way to the file.
    dir.makeDirectory("elsewhere");
    fs::create_symlink(dir.path() / "elsewhere", folder / "sub");
    ASSERT_EQ(::lchown((folder / "sub").c_str(), c.linkOwner, c.linkOwner), 0);
    EXPECT_EQ(throughPlantedLink(folder / "sub" / "file"), c.planted);
}

INSTANTIATE_TEST_SUITE_P(
    Links, PlantedLink,
    ::testing::Values(LinkCase{"OwnInAGroupFolder", 0775, 0, false},
                      LinkCase{"AnothersInAPrivateFolder", 0755, kOtherUser, false},
                      LinkCase{"AnothersInAGroupFolder", 0775, kOtherUser, true},
                      LinkCase{"AnothersInAFolderEveryoneWrites", 0757, kOtherUser, true},
                      LinkCase{"AnothersInAStickyFolder", 01777, kOtherUser, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlantedLinkOfNoLink, AFileOrNothingIsNoLink) {
    test::TempDir dir;
    dir.writeFile("file", "x");
    EXPECT_FALSE(throughPlantedLink(dir.path() / "file"));
    EXPECT_FALSE(throughPlantedLink(dir.path() / "missing"));
}

}  // namespace
}  // namespace krx::dos
