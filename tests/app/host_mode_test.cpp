#include <string>
#include <vector>

#include "tests/app/editor_fixture.h"

namespace krx::app {
namespace {

using term::Key;

// The editor under the conventions of a Unix host with a UTF-8 locale, its settings in
// the home directory's configuration folder.
class UnixHostTest : public EditorTest {
protected:
    UnixHostTest() {
        m_host.lineEnds = dos::LineEnds::FollowFile;
        m_host.charset = dos::Charset::Utf8;
        m_host.settingsFile = m_home / ".config" / "krx" / "krx.cfg";
        m_host.keepCallerScreen = true;
        m_host.loadFailedStatus = 1;
    }
};

TEST_F(UnixHostTest, ALoadFailureEndsWithStatusOne) {
    start("c:\\nowhere\\msg.txt");
    ASSERT_TRUE(driver().screenContains("ERROR 76 @ C:\\NOWHERE\\MSG.TXT!")) << driver().screenText();
    driver().key(Key::Enter);
    ASSERT_TRUE(driver().finished());
    EXPECT_EQ(driver().exitStatus(), 1);
}

TEST_F(UnixHostTest, TheSettingsLiveInTheConfigurationFolderNeverInTheCurrentDirectory) {
    start("msg.txt");
    EXPECT_EQ(m_root.readFile("home/.config/krx/krx.cfg"), settingsFile(7, 8, 0, 0));
    EXPECT_FALSE(m_root.exists("MAIL/krx.cfg"));
    EXPECT_FALSE(m_root.exists("MAIL/KRX.CFG"));
}

TEST_F(UnixHostTest, StoredSettingsAreReadFromThere) {
    m_root.makeDirectory("home/.config/krx");
    m_root.writeFile("home/.config/krx/krx.cfg", settingsFile(14, 1, -1, 0));
    writeSettings(settingsFile(2, 3, 0, 0));
    start("msg.txt");
    EXPECT_EQ(number("Editform", "Text1", "ForeColor"), 14);
    EXPECT_EQ(number("Editform", "Text1", "BackColor"), 1);
}

TEST_F(UnixHostTest, ASettingsFolderThatCannotBeMadeIsALoadFailure) {
    m_root.writeFile("home/.config", "a file where the folder should be");
    start("msg.txt");
    ASSERT_TRUE(driver().screenContains("ERROR 76 @ !")) << driver().screenText();
    driver().key(Key::Enter);
    ASSERT_TRUE(driver().finished());
    EXPECT_EQ(driver().exitStatus(), 1);
}

}  // namespace
}  // namespace krx::app
