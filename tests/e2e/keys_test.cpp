// velmora-keys in a pseudo-terminal: xterm's bytes for every key, SGR mouse reports, the way out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "harness/pty_session.h"

namespace velmora::e2e {
namespace {

const std::string kKeys = std::string(VELMORA_BIN_DIR) + "/velmora-keys";
constexpr const char* kTitle = "Esc twice within a second leaves.";

std::string KeyLine(int n, int ch, int scan, int event, int shift, const char* mods,
                    const std::string& name) {
  char hex[4], line[160];
  std::snprintf(hex, sizeof hex, "%02X", shift);
  std::snprintf(line, sizeof line, "%4d  key    %4d %4d %5d %5s %4s  %s", n, ch, scan, event, hex,
                mods, name.c_str());
  return line;
}

std::string MouseLine(int n, int row, int col, int buttons, int left, int right, int middle) {
  char line[160];
  int x = (col - 1) * 8, y = (row - 1) * 8;
  std::snprintf(line, sizeof line,
                "%4d  mouse  x %3d y %3d  col %2d row %2d  buttons %d  presses %d %d %d", n, x, y,
                col, row, buttons, left, right, middle);
  return line;
}

struct KeyCase {
  const char* name;
  std::string bytes;
  int ch, scan;
  const char* mods;
  int shift;  // the BIOS shift-state byte right after the key was read
};

// What xterm sends (with the cursor keys in application mode, as the program asks).
const std::vector<KeyCase> kKeyCases = {
    {"Up", "\x1bOA", 0, 72, "---", 0x00},
    {"Down", "\x1bOB", 0, 80, "---", 0x00},
    {"Right", "\x1bOC", 0, 77, "---", 0x00},
    {"Left", "\x1bOD", 0, 75, "---", 0x00},
    {"Up", "\x1b[A", 0, 72, "---", 0x00},
    {"Home", "\x1bOH", 0, 71, "---", 0x00},
    {"End", "\x1bOF", 0, 79, "---", 0x00},
    {"PgUp", "\x1b[5~", 0, 73, "---", 0x00},
    {"PgDn", "\x1b[6~", 0, 81, "---", 0x00},
    {"Ins", "\x1b[2~", 0, 82, "---", 0x00},
    {"Del", "\x1b[3~", 0, 83, "---", 0x00},
    {"F1", "\x1bOP", 0, 59, "---", 0x00},
    {"F2", "\x1bOQ", 0, 60, "---", 0x00},
    {"F3", "\x1bOR", 0, 61, "---", 0x00},
    {"F4", "\x1bOS", 0, 62, "---", 0x00},
    {"F5", "\x1b[15~", 0, 63, "---", 0x00},
    {"F6", "\x1b[17~", 0, 64, "---", 0x00},
    {"F7", "\x1b[18~", 0, 65, "---", 0x00},
    {"F8", "\x1b[19~", 0, 66, "---", 0x00},
    {"F9", "\x1b[20~", 0, 67, "---", 0x00},
    {"F10", "\x1b[21~", 0, 68, "---", 0x00},
    {"Shift+Tab", "\x1b[Z", 0, 15, "S--", 0x02},
    {"Ctrl+Left", "\x1b[1;5D", 0, 115, "-C-", 0x00},
    {"Ctrl+Right", "\x1b[1;5C", 0, 116, "-C-", 0x00},
    {"Ctrl+Up", "\x1b[1;5A", 0, 141, "-C-", 0x00},
    {"Ctrl+Down", "\x1b[1;5B", 0, 145, "-C-", 0x00},
    {"Ctrl+Home", "\x1b[1;5H", 0, 119, "-C-", 0x00},
    {"Ctrl+End", "\x1b[1;5F", 0, 117, "-C-", 0x00},
    {"Ctrl+PgUp", "\x1b[5;5~", 0, 132, "-C-", 0x00},
    {"Ctrl+PgDn", "\x1b[6;5~", 0, 118, "-C-", 0x00},
    {"Right", "\x1b[1;2C", 0, 77, "S--", 0x02},
    {"Home", "\x1b[1;2H", 0, 71, "S--", 0x02},
    {"Del", "\x1b[3;2~", 0, 83, "S--", 0x02},
    {"Shift+F1", "\x1b[1;2P", 0, 84, "S--", 0x02},
    {"Alt+Q", "\x1bq", 0, 16, "--A", 0x08},
    {"Alt+M", "\x1bm", 0, 50, "--A", 0x08},
    {"Alt+F",
     "\x1b"
     "f",
     0, 33, "--A", 0x08},
    {"Alt+1",
     "\x1b"
     "1",
     0, 120, "--A", 0x08},
    {"Alt+0",
     "\x1b"
     "0",
     0, 129, "--A", 0x08},
    {"Alt+Up", "\x1b[1;3A", 0, 152, "--A", 0x08},
    {"Enter", "\r", 13, 28, "---", 0x00},
    {"Tab", "\t", 9, 15, "---", 0x00},
    {"Backspace", "\x7f", 8, 14, "---", 0x00},
    {"Ctrl+A", "\x01", 1, 30, "-C-", 0x00},
    {"Ctrl+C", "\x03", 3, 46, "-C-", 0x00},
    {"Ctrl+Z", "\x1a", 26, 44, "-C-", 0x00},
    {"Ctrl+\\", "\x1c", 28, 43, "-C-", 0x00},
    {"'a'", "a", 'a', 30, "---", 0x00},
    {"'Z'", "Z", 'Z', 44, "---", 0x00},
    {"'\u00e9'", "\xc3\xa9", 0x82, 0, "---", 0x00},
    {"Esc", "\x1b", 27, 1, "---", 0x00},
    {"'x'", "x", 'x', 45, "---", 0x00},
};

class KeysTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(session.WaitForText(kTitle)) << session.Dump(); }
  // Waits for the line and says which input it was for when it does not come.
  void Expect(const std::string& line, const std::string& what) {
    EXPECT_TRUE(session.WaitForText(line, 3000)) << what << ": expected line\n"
                                                 << line << "\n"
                                                 << session.Dump();
  }
  PtySession session{{kKeys}};
};

TEST_F(KeysTest, EveryKeyAsXtermSendsIt) {
  int n = 0;
  for (const KeyCase& c : kKeyCases) {
    session.Send(c.bytes);
    int event = c.ch != 0 ? c.ch : -c.scan;
    Expect(KeyLine(++n, c.ch, c.scan, event, c.shift, c.mods, c.name), c.name);
  }
  // An Esc after another key starts again; two in a row leave.
  session.Send("\x1b");
  Expect(KeyLine(++n, 27, 1, 27, 0, "---", "Esc"), "single Esc");
  EXPECT_EQ(session.ExitStatus(), -1);
  session.Send("\x1b");
  ASSERT_TRUE(session.WaitForExit()) << session.Dump();
  EXPECT_EQ(session.ExitStatus(), 0);
  EXPECT_FALSE(session.AltScreen());
}

TEST(KeysEightBit, MetaKeysWithoutUtf8) {
  // Without a UTF-8 locale a byte with the 8th bit set is Alt with the key of the low 7 bits.
  SessionOptions options;
  options.env["LC_ALL"] = "C";
  PtySession session({kKeys}, options);
  ASSERT_TRUE(session.WaitForText(kTitle)) << session.Dump();
  session.Send("\xf1");  // Meta+q
  EXPECT_TRUE(session.WaitForText(KeyLine(1, 0, 16, -16, 0x08, "--A", "Alt+Q"), 3000))
      << session.Dump();
  session.Send("\xb9");  // Meta+9
  EXPECT_TRUE(session.WaitForText(KeyLine(2, 0, 128, -128, 0x08, "--A", "Alt+9"), 3000))
      << session.Dump();
  // A UTF-8 terminal in a C locale still sends UTF-8: that is the character, not two Alt keys.
  session.Send("\xc3\xa9");
  EXPECT_TRUE(session.WaitForText(KeyLine(3, 0x82, 0, 0x82, 0, "---", "'e'"), 3000))
      << session.Dump();
  session.Send("\x1b\x1b");
  ASSERT_TRUE(session.WaitForExit()) << session.Dump();
  EXPECT_EQ(session.ExitStatus(), 0);
}

TEST(KeysForAReport, WithOutputInAFileTheLinesGoThereAndTheScreenStaysOnTheTerminal) {
  char path[] = "/tmp/velmora-keys-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  PtySession session({"/bin/sh", "-c", "exec " + kKeys + " > " + path});
  ASSERT_TRUE(session.WaitForText(kTitle)) << session.Dump();
  session.Send("a");
  ASSERT_TRUE(session.WaitForText(KeyLine(1, 'a', 30, 'a', 0, "---", "'a'"), 3000))
      << session.Dump();
  session.Send("\x1b\x1b");
  ASSERT_TRUE(session.WaitForExit()) << session.Dump();
  EXPECT_EQ(session.ExitStatus(), 0);
  std::string text;
  if (FILE* file = std::fopen(path, "r")) {
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, file)) text.append(buffer, n);
    std::fclose(file);
  }
  std::remove(path);
  EXPECT_EQ(text.find('\x1b'), std::string::npos) << "screen output went into the file";
  EXPECT_NE(text.find(KeyLine(1, 'a', 30, 'a', 0, "---", "'a'") + "\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find(KeyLine(3, 27, 1, 27, 0, "---", "Esc") + "\n"), std::string::npos) << text;
  // The final screen is left on the terminal, as without the file.
  EXPECT_TRUE(session.WaitForText(KeyLine(1, 'a', 30, 'a', 0, "---", "'a'"), 0)) << session.Dump();

  // The shell keeps its refusal: it is no tool to run with its output elsewhere.
  PtySession shell({"/bin/sh", "-c", "exec " + std::string(VELMORA_BIN_DIR) +
                                         "/velmora-shell HELP > /dev/null"});
  ASSERT_TRUE(shell.WaitForExit()) << shell.Dump();
  EXPECT_EQ(shell.ExitStatus(), 125);
  EXPECT_EQ(shell.Row(1), "velmora-shell: standard input and output must be a terminal");
}

TEST(KeysOnALargeTerminal, ClicksBesideTheScreenDoNotLandOnItsEdge) {
  SessionOptions options;
  options.rows = 40;
  options.cols = 120;
  PtySession session({kKeys}, options);
  ASSERT_TRUE(session.WaitForText(kTitle)) << session.Dump();
  session.Click(30, 100);  // beside and below the 80 x 25 screen
  session.Settle(100);
  session.Click(5, 10);
  // The first line the mouse gives is the click on the screen: nothing came of the other one.
  EXPECT_TRUE(session.WaitForText(MouseLine(1, 5, 10, 1, 1, 0, 0), 3000)) << session.Dump();
  EXPECT_TRUE(session.WaitForText(MouseLine(2, 5, 10, 0, 0, 0, 0), 3000)) << session.Dump();
  session.Send("\x1b\x1b");
  ASSERT_TRUE(session.WaitForExit()) << session.Dump();
}

TEST(KeysAtStart, AClickThatComesBeforeTheScreenIsUpIsItsFirstLine) {
  // Sent at once, so it is waiting when the program first looks at the mouse.
  PtySession session({kKeys});
  session.Click(5, 10);
  ASSERT_TRUE(session.WaitForText(kTitle)) << session.Dump();
  EXPECT_TRUE(session.WaitForText(MouseLine(1, 5, 10, 1, 1, 0, 0), 3000)) << session.Dump();
  EXPECT_TRUE(session.WaitForText(MouseLine(2, 5, 10, 0, 0, 0, 0), 3000)) << session.Dump();
  session.Send("\x1b\x1b");
  ASSERT_TRUE(session.WaitForExit()) << session.Dump();
}

TEST_F(KeysTest, MousePressDragAndRelease) {
  session.Send(PtySession::SgrMouse(0, 5, 10, true));
  Expect(MouseLine(1, 5, 10, 1, 1, 0, 0), "left press");
  session.Send(PtySession::SgrMouse(0, 6, 12, true, true));
  Expect(MouseLine(2, 6, 12, 1, 0, 0, 0), "drag");
  session.Send(PtySession::SgrMouse(0, 6, 12, false));
  Expect(MouseLine(3, 6, 12, 0, 0, 0, 0), "release");
  session.Send(PtySession::SgrMouse(2, 7, 3, true));
  Expect(MouseLine(4, 7, 3, 2, 0, 1, 0), "right press");
  session.Send(PtySession::SgrMouse(2, 7, 3, false));
  Expect(MouseLine(5, 7, 3, 0, 0, 0, 0), "right release");
  // A quick click that arrives in one read is still a press, then a release.
  session.Click(20, 40);
  Expect(MouseLine(6, 20, 40, 1, 1, 0, 0), "click: press");
  Expect(MouseLine(7, 20, 40, 0, 0, 0, 0), "click: release");
  session.Send("\x1b\x1b");
  ASSERT_TRUE(session.WaitForExit()) << session.Dump();
  EXPECT_EQ(session.ExitStatus(), 0);
  EXPECT_FALSE(session.AltScreen());
}

}  // namespace
}  // namespace velmora::e2e
