// VELMDRIVES in a real terminal: a drive whose directory is not there is reported on the normal
// screen before the program takes the terminal over, so the user still reads it afterwards.
#include <gtest/gtest.h>

#include <string>

#include "harness/pty_session.h"

namespace velmora::e2e {
namespace {

const std::string kShell = std::string(VELMORA_BIN_DIR) + "/velmora-shell";

TEST(DriveMap, AMissingDriveDirectoryIsReportedBeforeTheScreen) {
  SessionOptions options;
  options.env["VELMDRIVES"] = "C=/;D=/no/such/velmora/dir";
  PtySession s({kShell}, options);
  // Where no configuration file is, the shell asks first; declining ends the run at once.
  ASSERT_TRUE(s.WaitForText("Configuration file does not exist")) << s.Dump();
  EXPECT_TRUE(s.AltScreen());
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitForExit()) << s.Dump();
  EXPECT_EQ(s.ExitStatus(), 1);
  EXPECT_FALSE(s.AltScreen());
  EXPECT_NE(s.Row(1).find("VELMDRIVES drive D: \"/no/such/velmora/dir\" does not exist"),
            std::string::npos)
      << s.Dump();
}

}  // namespace
}  // namespace velmora::e2e
