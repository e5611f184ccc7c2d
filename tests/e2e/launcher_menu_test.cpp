// The launcher and the shell together on the example menus, in a real terminal: an entry's
// questions and its command's output, the way back to the same entry, the file-load dialog, the
// farewell; and a missing menu file chosen in the dialog.
#include <gtest/gtest.h>

#include <string>

#include "harness/pty_session.h"
#include "harness/temp_folder.h"

namespace velmora::e2e {
namespace {

const std::string kLauncher = std::string(VELMORA_BIN_DIR) + "/velmora";
const std::string kShell = std::string(VELMORA_BIN_DIR) + "/velmora-shell";
constexpr const char* kQuestion = "Velmora Configuration file does not exist. Initialize?";
constexpr const char* kMenuBar = "Files  System  Examples";
constexpr const char* kRight = "\x1b[C";
constexpr const char* kDown = "\x1b[B";

class LauncherMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.CopyExamples({"VELMORA.DEF", "VELMORA.HLP", "SYSTEM.HLP"});
    folder.Write("VELMRES.FIL", "");  // empty: nothing to resume, nothing to report
  }

  // Starts the launcher, answers the first-start question and waits for the menus.
  void Start(PtySession& session) {
    ASSERT_TRUE(session.WaitForText(kQuestion)) << session.Dump();
    session.Send("\r");
    ASSERT_TRUE(session.WaitForText(kMenuBar)) << session.Dump();
    ASSERT_TRUE(session.Settle()) << session.Dump();
  }
  // The row of the screen that shows the text, 0 when none does.
  static int RowOf(const PtySession& session, const std::string& text) {
    for (int row = 1; row <= session.Rows(); ++row)
      if (session.Row(row).find(text) != std::string::npos) return row;
    return 0;
  }
  // The column where the text starts on the row, counted in cells (the row holds UTF-8).
  static int ColOf(const PtySession& session, int row, const std::string& text) {
    for (int col = 1; col + int(text.size()) - 1 <= session.Cols(); ++col) {
      bool match = true;
      for (size_t i = 0; i < text.size() && match; ++i)
        match = session.Cell(row, col + int(i)).text == std::string(1, text[i]);
      if (match) return col;
    }
    return 0;
  }

  TempFolder folder{"launcher-menu"};
};

TEST_F(LauncherMenuTest, AnEntrysAnswerReachesItsCommandAndTheShellComesBackToIt) {
  PtySession session({kLauncher}, folder.Options());
  Start(session);
  session.Send(kRight);
  session.Send(kRight);
  ASSERT_TRUE(session.WaitForText("Say hello")) << session.Dump();
  session.Settle();
  session.Send("\r");
  ASSERT_TRUE(session.WaitForText("Your name:")) << session.Dump();
  session.Settle();
  session.Send("$(id) Jo Ann\r");
  // The command ran with the answer as plain words, all of them, on the normal screen.
  ASSERT_TRUE(session.WaitForText("Hello, $(id) Jo Ann")) << session.Dump();
  EXPECT_FALSE(session.AltScreen());
  ASSERT_TRUE(session.WaitForText("Press any key")) << session.Dump();
  session.Send("x");

  // MENU brought the shell back on the same menu with the same entry highlighted.
  ASSERT_TRUE(session.WaitForText(kMenuBar)) << session.Dump();
  ASSERT_TRUE(session.Settle()) << session.Dump();
  const int row = RowOf(session, "Say hello");
  ASSERT_GT(row, 0) << session.Dump();
  const int col = ColOf(session, row, "Say hello");
  const ScreenCell bar = session.Cell(row, col), other = session.Cell(row + 1, col + 2);
  EXPECT_TRUE(bar.fg != other.fg || bar.bg != other.bg) << "the entry is highlighted again\n" << session.Dump();

  session.Send("\x1b");
  ASSERT_TRUE(session.WaitForText("Type VELMORA or MENU [ENTER] to restart the menu shell.")) << session.Dump();
  ASSERT_TRUE(session.WaitForExit()) << session.Dump();
  EXPECT_EQ(session.ExitStatus(), 0);
}

TEST_F(LauncherMenuTest, AFilePickedInTheDialogIsTheCommandsParameter) {
  folder.Write("docs/note.txt", "a note from the docs folder\n");
  PtySession session({kLauncher}, folder.Options());
  Start(session);
  session.Send("p");  // the hot letter of "Pick a file to show"
  session.Settle();
  session.Send("\r");
  ASSERT_TRUE(session.WaitForText(" Choose a file to show ")) << session.Dump();
  ASSERT_TRUE(session.Settle()) << session.Dump();
  // Into the list with Tab, to DOCS by its letter, into it with Enter.
  session.Send("\t");
  session.Settle();
  session.Send("d");
  session.Settle();
  session.Send("\r");
  ASSERT_TRUE(session.WaitForText("C:\\DOCS\\*.*")) << session.Dump();
  ASSERT_TRUE(session.Settle()) << session.Dump();
  // Then the file with a double click.
  const int row = RowOf(session, "note.txt");
  ASSERT_GT(row, 0) << session.Dump();
  const int col = ColOf(session, row, "note.txt") + 1;
  session.Click(row, col);
  session.Click(row, col);
  ASSERT_TRUE(session.WaitForText("a note from the docs folder")) << session.Dump();
  EXPECT_EQ(folder.Read("TEMPVELM.BAT"), "SHELL  C:\\DOCS\\NOTE.TXT\r\n");
  ASSERT_TRUE(session.WaitForText("Press any key")) << session.Dump();
  session.Send("x");
  ASSERT_TRUE(session.WaitForText(kMenuBar)) << session.Dump();
  ASSERT_TRUE(session.Settle()) << session.Dump();
  session.Send("\x1b");
  ASSERT_TRUE(session.WaitForExit()) << session.Dump();
  EXPECT_EQ(session.ExitStatus(), 0);
}

TEST_F(LauncherMenuTest, AMissingMenuFileIsChosenInTheDialog) {
  folder.Write("OTHER.DEF", "DEF\r\n%Other\r\n%Only entry\r\n+echo only\r\n+MENU\r\n");
  std::filesystem::remove(folder.Path() / "VELMORA.DEF");
  PtySession session({kShell}, folder.Options());
  ASSERT_TRUE(session.WaitForText(kQuestion)) << session.Dump();
  session.Send("\r");
  ASSERT_TRUE(session.WaitForText("VELMORA.DEF Menu File Not Found/Error. Enter File to Load:")) << session.Dump();
  ASSERT_TRUE(session.WaitForText("other.def")) << session.Dump();
  ASSERT_TRUE(session.Settle()) << session.Dump();
  session.Send("\t");
  session.Settle();
  session.Send("o");
  session.Settle();
  session.Send("\r");
  ASSERT_TRUE(session.WaitForText("Other")) << session.Dump();
  ASSERT_TRUE(session.WaitForText("Only entry")) << session.Dump();
  ASSERT_TRUE(session.Settle()) << session.Dump();
  session.Send("\x1b");
  ASSERT_TRUE(session.WaitForExit()) << session.Dump();
  EXPECT_EQ(session.ExitStatus(), 0);
}

TEST_F(LauncherMenuTest, TheMenuFileChosenAtStartIsTheRunsMenuFileAndAMissingNameIsAskedAgain) {
  folder.Write("OTHER.DEF", "DEF\r\n%Other\r\n%Only entry\r\n+echo only entry ran\r\n+MENU\r\n");
  std::filesystem::remove(folder.Path() / "VELMORA.DEF");
  PtySession session({kLauncher}, folder.Options());
  ASSERT_TRUE(session.WaitForText(kQuestion)) << session.Dump();
  session.Send("\r");
  ASSERT_TRUE(session.WaitForText("Enter File to Load:")) << session.Dump();
  ASSERT_TRUE(session.Settle()) << session.Dump();
  // A name that matches nothing, and a host file outside the drive: the dialog says so and asks
  // again.
  for (const char* typed : {"NOSUCH", "/etc/hostname"}) {
    session.Send(std::string(typed) + "\r");
    ASSERT_TRUE(session.WaitForText("File Not Found!")) << typed << session.Dump();
    ASSERT_TRUE(session.Settle()) << session.Dump();
    session.Send("\r");
    ASSERT_TRUE(session.WaitForTextGone("File Not Found!")) << session.Dump();
    ASSERT_TRUE(session.WaitForText("Enter File to Load:")) << session.Dump();
    ASSERT_TRUE(session.Settle()) << session.Dump();
  }
  // The file by its host path, inside the drive.
  const std::string hostPath = (folder.Path() / "OTHER.DEF").string();
  ASSERT_LE(hostPath.size(), 55u);
  session.Send(hostPath + "\r");
  ASSERT_TRUE(session.WaitForText("Only entry")) << session.Dump();
  ASSERT_TRUE(session.Settle()) << session.Dump();
  // The entry runs, and the shell comes back on the same file without asking again. The
  // command's line may be covered by the shell before the screen is looked at.
  session.Send("\r");
  ASSERT_TRUE(session.WaitForOutput("only entry ran")) << session.Dump();
  ASSERT_TRUE(session.WaitForText("Only entry")) << session.Dump();
  ASSERT_TRUE(session.Settle()) << session.Dump();
  EXPECT_EQ(RowOf(session, "RESUME ERROR"), 0) << session.Dump();
  EXPECT_EQ(RowOf(session, "Enter File to Load:"), 0) << session.Dump();
  session.Send("\x1b");
  ASSERT_TRUE(session.WaitForExit()) << session.Dump();
  EXPECT_EQ(session.ExitStatus(), 0);
}

TEST_F(LauncherMenuTest, AMenuFileTheShellCannotUseEndsTheLauncherWithAFailure) {
  struct Case {
    const char* name;
    std::string def, box, screen;  // box: "" when none comes before the end
  } cases[] = {
      {"no DEF line", "%Files\r\n%List\r\n", "NO DEF Declarations found", ""},
      {"a menu bar too wide", "DEF\r\n%" + std::string(40, 'A') + "\r\nDEF\r\n%" + std::string(19, 'B') + "\r\n", "",
       "permitted is 58, and you have  59  in your file."},
  };
  for (const Case& c : cases) {
    folder.Write("VELMORA.DEF", c.def);
    folder.Write("TEMPVELM.BAT", "SHELL\r\n");
    folder.Write("SHELL.BAT", "echo stale batch file ran\r\n");
    PtySession session({kLauncher}, folder.Options());
    if (!std::filesystem::exists(folder.Path() / "VELMORA.CNF")) {
      ASSERT_TRUE(session.WaitForText(kQuestion)) << c.name << session.Dump();
      session.Send("\r");
    }
    if (!c.box.empty()) {
      ASSERT_TRUE(session.WaitForText(c.box)) << c.name << session.Dump();
      ASSERT_TRUE(session.Settle()) << session.Dump();
      session.Send("\r");
    } else {
      ASSERT_TRUE(session.WaitForText(c.screen)) << c.name << session.Dump();
    }
    ASSERT_TRUE(session.WaitForExit()) << c.name << session.Dump();
    EXPECT_EQ(session.ExitStatus(), 99) << c.name;
    EXPECT_EQ(session.Output().find("stale batch file ran"), std::string::npos) << c.name;
  }
}

}  // namespace
}  // namespace velmora::e2e

namespace velmora::e2e {
namespace {

// A menu file as today's editors write it: UTF-8, with characters the PC screen has and some it
// has not.
constexpr const char* kUtf8Menu =
    "DEF\n"
    "%Caf\u00E9\n"
    "%\u00C9crire \u20AC\n"
    "?Un mot:\n"
    "+printf '%%s|\u65E5\u20AC' %1 > out.txt\n";

TEST(LauncherUtf8Test, AUtf8MenuShowsItsLettersAndAnAnswerReachesTheCommandInUtf8) {
  TempFolder folder{"launcher-utf8"};
  folder.Write("VELMORA.DEF", kUtf8Menu);
  folder.Write("VELMRES.FIL", "");
  SessionOptions options = folder.Options();
  options.env.erase("VELMSOUND");  // the refused key's bell is heard
  PtySession session({kLauncher}, options);
  ASSERT_TRUE(session.WaitForText(kQuestion)) << session.Dump();
  session.Send("\r");
  ASSERT_TRUE(session.WaitForText("Caf\u00E9")) << session.Dump();
  // The euro sign has no PC character: its stand-in.
  ASSERT_TRUE(session.WaitForText("\u00C9crire \u25A0")) << session.Dump();
  session.Settle();
  session.Send("\r");
  ASSERT_TRUE(session.WaitForText("Un mot:")) << session.Dump();
  session.Settle();
  session.ClearOutput();
  // The screen cannot show the euro sign: the key is refused with a bell, the others typed.
  session.Send("caf\u20AC\u00E9");
  ASSERT_TRUE(session.WaitForText("caf\u00E9")) << session.Dump();
  session.Settle();
  size_t bells = 0;
  for (char c : session.Output()) bells += c == '\a';
  EXPECT_EQ(bells, 1u);
  session.Send("\r");
  ASSERT_TRUE(session.WaitForExit()) << session.Dump();
  EXPECT_EQ(session.ExitStatus(), 0);
  // The answer in UTF-8, the command's own characters byte for byte as the file holds them.
  EXPECT_EQ(folder.Read("out.txt"), "caf\u00E9|\u65E5\u20AC");
}

}  // namespace
}  // namespace velmora::e2e
