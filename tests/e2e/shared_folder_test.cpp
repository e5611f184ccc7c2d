// The launcher in a folder other users can write, in a real terminal: files planted there to
// make the user's shell run someone else's commands are refused, and nothing is played.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "harness/pty_session.h"
#include "harness/temp_folder.h"

namespace velmora::e2e {
namespace {

namespace fs = std::filesystem;

const std::string kLauncher = std::string(VELMORA_BIN_DIR) + "/velmora";
constexpr uid_t kAnotherUser = 65534;

// Their menu runs its one entry at once: were it loaded, "ran" would appear with no key pressed.
constexpr const char* kTheirMenu = "DEF\r\n%Theirs\r\n%Run\r\n!AUTO!\r\n+touch ran\r\n";

class SharedFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A group folder: its members may add and replace files in it.
    fs::permissions(folder.Path(), fs::perms(0775) | fs::perms::set_gid);
    folder.CopyExamples({"SYSTEM.HLP"});
    folder.Write("VELMRES.FIL", "");  // empty: nothing to resume, nothing to report
  }

  // Plants the file as another user could: given to them (root only) or left writable by the
  // group.
  void Plant(const std::string& name, const std::string& bytes, bool theirs) {
    folder.Write(name, bytes);
    const fs::path file = folder.Path() / name;
    if (theirs)
      ASSERT_EQ(chown(file.c_str(), kAnotherUser, kAnotherUser), 0);
    else
      fs::permissions(file, fs::perms(0664));
  }

  // Runs the launcher until the refusal names the file and the reason, then through the fatal
  // exit: it ends with Access denied and leaves nothing to play.
  // firstStart: no configuration yet, so the question to create one comes first.
  void ExpectRefused(const std::string& shownName, const std::string& reason,
                     bool firstStart = false) {
    PtySession session({kLauncher}, folder.Options());
    if (firstStart) {
      ASSERT_TRUE(session.WaitForText("Initialize?")) << session.Dump();
      session.Send("\r");
    }
    ASSERT_TRUE(session.WaitForText("FILE NOT TRUSTED: " + shownName)) << session.Dump();
    ASSERT_TRUE(session.WaitForText("Not used: " + reason)) << session.Dump();
    ASSERT_TRUE(session.Settle()) << session.Dump();
    session.Send("\r");
    ASSERT_TRUE(session.WaitForTextGone("FILE NOT TRUSTED")) << session.Dump();
    ASSERT_TRUE(session.Settle()) << session.Dump();
    session.Send("\r");  // the fatal exit's help topic
    ASSERT_TRUE(session.WaitForExit()) << session.Dump();
    EXPECT_EQ(session.ExitStatus(), 75) << session.Dump();
    EXPECT_FALSE(session.AltScreen());
    EXPECT_FALSE(fs::exists(folder.Path() / "TEMPVELM.BAT"));
    EXPECT_FALSE(fs::exists(folder.Path() / "SHELL.BAT"));
    EXPECT_FALSE(fs::exists(folder.Path() / "ran"));
    EXPECT_FALSE(fs::exists(folder.Path() / "THEIRS" / "ran"));
  }

  TempFolder folder{"shared"};
};

TEST_F(SharedFolderTest, APathsFileTheGroupMayWriteIsRefused) {
  // PATHS.USR sends the menus to their folder, where their VELMORA.DEF waits.
  Plant("PATHS.USR", "VELMDEF=C:\\THEIRS\r\n", false);
  Plant("THEIRS/VELMORA.DEF", kTheirMenu, false);
  ExpectRefused("PATHS.USR", "others may write to it");
}

TEST_F(SharedFolderTest, AMenuFileTheGroupMayWriteIsRefused) {
  Plant("VELMORA.DEF", kTheirMenu, false);
  ExpectRefused("VELMORA.DEF", "others may write to it", true);
}

TEST_F(SharedFolderTest, AnotherUsersConfigurationIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  Plant("VELMORA.DEF", kTheirMenu, false);
  Plant("VELMORA.CNF", std::string(256, ' '), true);
  ExpectRefused("VELMORA.CNF", "it belongs to another user");
}

}  // namespace
}  // namespace velmora::e2e
