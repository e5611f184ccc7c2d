// `make install` and `make uninstall`: the installed shell runs from its prefix, and everything
// installed goes away again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "harness/pty_session.h"
#include "harness/temp_folder.h"

namespace velmora::e2e {
namespace {

namespace fs = std::filesystem;

// A DESTDIR of its own, removed at the end.
class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(folder.Path() / "work"); }
  // Runs a command line with DESTDIR set to the test's folder; its exit status.
  int Run(const std::string& command) {
    std::string line =
        "DESTDIR='" + (folder.Path() / "dest").string() + "' " + command + " >/dev/null 2>&1";
    int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  TempFolder folder{"install"};
};

TEST_F(InstallTest, TheInstalledShellRunsAndUninstallRemovesEverything) {
  ASSERT_EQ(Run("cmake --install '" + std::string(VELMORA_BIN_DIR) + "' --prefix /usr"), 0);
  const fs::path prefix = folder.Path() / "dest" / "usr";
  for (const char* program : {"velmora-shell", "velmora-keys", "velmora-screen"})
    EXPECT_TRUE(fs::exists(prefix / "bin" / program)) << program;
  EXPECT_FALSE(fs::exists(prefix / "bin" / "velmora-dialogs")) << "the demonstration stays out";
  EXPECT_TRUE(fs::exists(prefix / "share" / "velmora" / "VELMORA.HLP"));
  EXPECT_TRUE(fs::exists(prefix / "share" / "velmora" / "SYSTEM.HLP"));
  for (const char* page : {"man1/velmora.1", "man1/velmora-shell.1", "man1/velmora-check.1",
                           "man1/velmora-keys.1", "man1/velmora-screen.1", "man5/velmora.def.5"})
    EXPECT_TRUE(fs::exists(prefix / "share" / "man" / page)) << page;

  // Started from its prefix in a directory of its own: it needs nothing from the build.
  SessionOptions options;
  options.workDir = (folder.Path() / "work").string();
  PtySession session({(prefix / "bin" / "velmora-shell").string()}, options);
  // A first start asks for the configuration file; declining ends the run at once.
  ASSERT_TRUE(session.WaitForText("Configuration file does not exist")) << session.Dump();
  session.Send("\x1b");
  ASSERT_TRUE(session.WaitForExit()) << session.Dump();
  EXPECT_EQ(session.ExitStatus(), 1);

  ASSERT_EQ(Run("make -s -C '" + std::string(VELMORA_SOURCE_DIR) + "' uninstall PREFIX=/usr"), 0);
  for (auto& entry : fs::recursive_directory_iterator(folder.Path() / "dest"))
    EXPECT_TRUE(entry.is_directory()) << entry.path() << " is left behind";
}

TEST_F(InstallTest, MakeRunsFolderOpensOnTheMenusWithoutAnError) {
  const std::string build = (folder.Path() / "build").string();
  ASSERT_EQ(Run("make -s -C '" + std::string(VELMORA_SOURCE_DIR) + "' run-folder BUILD='" + build + "'"), 0);
  const fs::path menu = folder.Path() / "build" / "menu";
  EXPECT_TRUE(fs::exists(menu / "VELMORA.DEF"));
  SessionOptions options;
  options.workDir = menu.string();
  options.env["VELMDRIVES"] = "C=" + menu.string();
  options.env["VELMSOUND"] = "off";
  options.unsetEnv = {"VELMORA", "VELMTMP", "VELMDEF", "VELMHLP", "VELMCNF", "VELMDFT"};
  PtySession session({std::string(VELMORA_BIN_DIR) + "/velmora"}, options);
  ASSERT_TRUE(session.WaitForText("Configuration file does not exist")) << session.Dump();
  session.Send("\r");
  ASSERT_TRUE(session.WaitForText("Files  System  Examples")) << session.Dump();
  ASSERT_TRUE(session.Settle()) << session.Dump();
  for (int row = 1; row <= session.Rows(); ++row)
    EXPECT_EQ(session.Row(row).find("RESUME ERROR"), std::string::npos) << session.Dump();
  session.Send("\x1b");
  ASSERT_TRUE(session.WaitForExit()) << session.Dump();
  EXPECT_EQ(session.ExitStatus(), 0);
}

}  // namespace
}  // namespace velmora::e2e
