// FatalExit and the support screen: the SYSTEM.HLP topic, the error detail, the exit code.
#include "shell/fatal_exit.h"

#include <string>

#include "console/dos_services.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "console/sound.h"
#include "dialogic/engine.h"
#include "platform/keys.h"
#include "platform/program_end.h"
#include "runwide/program_paths.h"
#include "support/boxes_test.h"
#include "support/temp_drives.h"

namespace velmora {
namespace {

// The first dialog is gone by the time FatalExit ends, so what it showed is captured in
// dialogScreen; Screen() and Row() afterwards give what was left behind.
class FatalExitTest : public BoxesTest {
 protected:
  // Each topic is a % heading, its text and a closing ###. The headings are the very messages the
  // tests pass to FatalExit, % included.
  void WriteSystemHelp(char drive, const std::string& relative) {
    drives().Write(drive, relative,
                   "%Shell.BAT Creation Error\r\nThe batch file could not be written.\r\n###\r\n"
                   "%PATHS.USR Fatal Error\r\nThe paths file is too long.\r\n###\r\n");
  }
  // Adds a line end for each of the 25 rows, so a blank screen is exactly 25 newlines.
  std::string Screen() const {
    std::string out;
    for (int row = 1; row <= 25; ++row) out += Row(row) + "\n";
    return out;
  }
  // Runs FatalExit, looking at the screen of its first dialog and closing it with Enter.
  int RunFatal(std::string& message) {
    // Set before the call, because FatalExit does not come back while its dialog waits for a key.
    host().WhenIdle([&] {
      dialogScreen = Screen();
      host().Key(CharKey('\r'));
    });
    // FatalExit leaves by throwing ProgramEnd; a plain return is a failure and gives -1, which no
    // test expects.
    try {
      FatalExit(message);
    } catch (const ProgramEnd& end) {
      return end.exitCode;
    }
    ADD_FAILURE() << "FatalExit returned";
    return -1;
  }
  int TunesPlayed() { return int(host().Tunes().size()); }

  std::string dialogScreen;
};

TEST_F(FatalExitTest, WithoutAPendingErrorTheTopicThenACleanScreenAndCode99) {
  WriteSystemHelp('C', "SYSTEM.HLP");
  std::string message = kFatalPathsFile;
  EXPECT_EQ(RunFatal(message), 99);
  // FatalExit works on the caller's own string, which ends up in the form of the topic's heading.
  EXPECT_EQ(message, "%PATHS.USR Fatal Error");
  EXPECT_NE(dialogScreen.find("PATHS.USR Fatal Error"), std::string::npos) << dialogScreen;
  EXPECT_NE(dialogScreen.find("The paths file is too long."), std::string::npos) << dialogScreen;
  EXPECT_EQ(Screen(), std::string(25, '\n')) << "cleared, with no detail line";
  EXPECT_EQ(TunesPlayed(), 0);
  EXPECT_EQ(machine().exitCode, 99);
}

TEST_F(FatalExitTest, APendingErrorGivesTheDetailLineAndItsNumber) {
  WriteSystemHelp('C', "SYSTEM.HLP");
  // The failed creation leaves its error number pending; the next line makes sure of that before
  // the test relies on it.
  CreateFile("C:\\NOSUCH\\SHELL.BAT");  // a path 2 that does not exist
  ASSERT_EQ(DosErrorNumber(), kErrPathNotFound);
  std::string message = "%Shell.BAT Creation Error";
  EXPECT_EQ(RunFatal(message), kErrPathNotFound);
  EXPECT_NE(dialogScreen.find("The batch file could not be written."), std::string::npos)
      << dialogScreen;

  // The dialog has been cleared away, so the detail starts at the top row.
  EXPECT_EQ(Row(1), "Velmora Fatal Exit DOS Error Detail:");
  const std::string detail = "%Shell.BAT Creation Error *> Path not found";
  EXPECT_EQ(Row(2), detail);
  for (int col = 1; col <= int(detail.size()); ++col)
    EXPECT_EQ(Attr(2, col), 0x4E) << "yellow on red at column " << col;
  EXPECT_EQ(Attr(2, int(detail.size()) + 1), 0x07) << "the colour is set back after the text";
  EXPECT_EQ(Row(3), "");
  // The current colour has to go back too, not only the cells, or later text would print yellow on
  // red.
  EXPECT_EQ(machine().console.colour, 0x07);

  // Tune 3 sounded once before the detail.
  ASSERT_EQ(TunesPlayed(), 1);
  // Copied before PlaySound adds to the list, then compared by frequencies with a tune 3 played on
  // purpose.
  const std::vector<int> fatalTune = host().Tunes()[0].hz;
  PlaySound(3);
  EXPECT_EQ(host().Tunes()[1].hz, fatalTune);
  EXPECT_EQ(machine().exitCode, kErrPathNotFound);
}

TEST_F(FatalExitTest, SystemHelpMissingShowsTheNotFoundBoxThenTheDetail) {
  // No SYSTEM.HLP is written here, so the topic lookup fails. That failure must not replace the
  // pending error: the exit code and the detail still say access denied.
  SetDosError(kErrAccessDenied);
  std::string message = kFatalConfigFile;
  EXPECT_EQ(RunFatal(message), kErrAccessDenied);
  EXPECT_NE(dialogScreen.find("HELP NOT FOUND: SYSTEM.HLP"), std::string::npos) << dialogScreen;
  EXPECT_NE(dialogScreen.find("File not Found/Help not Found/Disk Error"), std::string::npos)
      << dialogScreen;
  EXPECT_EQ(Row(2), "%Error Handling VELMORA.CNF *> Access denied");
}

TEST_F(FatalExitTest, TheTopicComesFromPath4OnceThePathsAreKnown) {
  // Only D: gets a help file, so seeing its text proves that the path was used and not the current
  // directory.
  WriteSystemHelp('D', "HELP/SYSTEM.HLP");
  TheProgramPaths()[kPathHelp] = "D:\\HELP\\";
  std::string message = "%Shell.BAT Creation Error";
  EXPECT_EQ(RunFatal(message), 99);
  EXPECT_NE(dialogScreen.find("The batch file could not be written."), std::string::npos)
      << dialogScreen;
}

TEST_F(FatalExitTest, OnlyTheTempVelmBatOfTheCurrentDirectoryIsDeleted) {
  drives().Write('C', "TEMPVELM.BAT", "SHELL old\r\n");
  drives().Write('D', "TEMPVELM.BAT", "SHELL new\r\n");  // written into path 2
  // With no dialog nothing waits for a key, so FatalExit is called directly, without RunFatal's
  // idle hook.
  std::string message;                                   // no help, no detail
  try {
    FatalExit(message);
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitCode, 99);
  }
  EXPECT_FALSE(std::filesystem::exists(drives().Host('C', "TEMPVELM.BAT")));
  EXPECT_EQ(drives().Read('D', "TEMPVELM.BAT"), "SHELL new\r\n");
  EXPECT_EQ(message, "") << "an empty message gets no %";
  EXPECT_EQ(Screen(), std::string(25, '\n'));
}

TEST_F(FatalExitTest, SupportScreenPrintsAtTheCursorAndSetsCode1) {
  SetCursorPos(3, 1);
  SupportScreen();
  EXPECT_EQ(machine().exitCode, 1);
  // The output begins with a line end: from row 3 the title lands on row 4 and the rule on row 5.
  EXPECT_EQ(Row(3), "");
  EXPECT_EQ(Row(4), " Velmora Technical Support");
  EXPECT_EQ(Row(5), std::string(75, '-'));
  const std::string screen = Screen();
  EXPECT_NE(screen.find("README"), std::string::npos) << screen;
  EXPECT_NE(screen.find("issue tracker"), std::string::npos) << screen;
  EXPECT_NE(screen.find(" Don't forget the TROUBLESHOOTING section of the documentation.... many"),
            std::string::npos)
      << screen;
  // The cursor rests on the row after the closing rule. Counting back from it spares the test from
  // knowing how many lines the text has.
  const int last = CursorRow() - 1;
  EXPECT_EQ(Row(last), std::string(75, '-'));
  EXPECT_EQ(Row(last - 1), " odd situations are addressed and solutions offered there.");
}

}  // namespace
}  // namespace velmora
