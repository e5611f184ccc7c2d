// The automatic entry across starts: the resume file, the loader and GoBatch
// together.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "box_script.h"
#include "console/mouse.h"
#include "dialogic/engine.h"
#include "menus/menu_loader.h"
#include "runwide/program_paths.h"
#include "runwide/settings.h"
#include "runwide/shell_state.h"
#include "shell/go_batch.h"
#include "shell/loop_state.h"
#include "shell/resume_file.h"
#include "shell/shell_load_reporter.h"
#include "support/temp_drives.h"

namespace velmora {
namespace {

// Two records: the automatic entry, which asks a question before its one command, and the menu
// Work, whose single entry Write has two commands. The tests tell from SHELL.BAT which of them
// ran, because it holds the + lines without the plus: STARTUP, or WRITE and MENU.
const std::string kMenuFile = "!AUTO!\r\n"
                              "YORN=Start the day?\r\n"
                              "+STARTUP\r\n"
                              "DEF\r\n"
                              "%Work\r\n"
                              "%Write\r\n"
                              "+WRITE\r\n"
                              "+MENU\r\n";

class AutoEntryCycleTest : public DrivesTest {
protected:
  void SetUp() override {
    DrivesTest::SetUp();
    drives().Write('D', "MENUS/VELMORA.DEF", kMenuFile);
    drives().MakeDir('D', "TMP");
  }
  void TearDown() override {
    ResetDialogEngine();
    DrivesTest::TearDown();
  }

  // What one start did.
  struct Start {
    // True when the entry was due, even if its question was then answered with no.
    bool autoRan = false;
    std::string shellBat;
    std::vector<std::string> boxes;
  };

  // One start of the shell as far as the automatic entry goes: the resume file
  // read, the menu file loaded, the automatic entry run when it is due
  // (answered with autoAnswer) and otherwise the user's choice of Write, and
  // the resume file written at the end.
  Start RunStart(const std::string &tail = "",
                 const std::string &autoAnswer = "\r") {
    ResetDialogEngine();
    // The first start uses what SetUp prepared. A later one gets a fresh machine and maps the
    // drives again, so it finds the resume file that the start before it wrote.
    if (starts++ > 0) {
      Reset(Adapter::Vga);
      drives().MapAgain();
    }
    int present = 0;
    MouseReset(present);
    TheProgramPaths()[kPathTemporary] = "D:\\TMP\\";
    TheProgramPaths()[kPathDefinitions] = "D:\\MENUS\\";
    ShellState &shell = TheShell();
    shell.ResumeFileName = "D:\\TMP\\VELMRES.FIL";
    // The loader turns -99 into 0, which means not due on this start.
    if (tail.find("IGNOREAUTO") != std::string::npos)
      shell.AutoState = -99;

    BoxScript script(host());
    Start start;
    // Answers are queued before anything can open a box. Without a resume file its message comes
    // first and takes the Enter; otherwise autoAnswer would go to that message instead of the
    // question.
    if (drives().Read('D', "TMP/VELMRES.FIL").empty())
      script.Answer(
          {"\r", autoAnswer}); // the missing resume file's message first
    else
      script.Answer({autoAnswer});
    // Reading has to come before loading, since LoadMenuFile works on the values read here: a
    // stored -99 becomes 0, not due, and a stored 0 becomes -1, due.
    ReadResumeFile(shell.ResumeFileName, shell.MenuFileName, shell.AutoState,
                   TheLoop().CurrentMenu, TheLoop().RestoredEntry, TheLoop().Items,
                   TheLoop().Lines);
    LoadMenuFile(TheLoop().Menus, TheLoop().Source, shell.MenuFileName, shell.AutoState,
                 TheLoop().CurrentMenu, TheLoop().RestoredEntry);
    // Copied before GoBatch runs, because a refused question leaves AutoState at something other
    // than -1.
    start.autoRan = shell.AutoState == -1;
    int result = 0;
    if (start.autoRan)
      GoBatch(shell.AutoState, TheProgramPaths(), shell.MenuFileName,
              TheLoop().Source, "!AUTO!", result, kGoBatchRun, TheLoop().Items,
              TheLoop().Lines);
    if (shell.AutoState != -1) {
      // Not due, or abandoned: the user goes on to choose Write.
      result = 0;
      TheLoop().CurrentEntry = 1;
      GoBatch(shell.AutoState, TheProgramPaths(), shell.MenuFileName,
              TheLoop().Source, "Write", result, kGoBatchRun, TheLoop().Items,
              TheLoop().Lines);
    }
    // Both paths must end with -1 from GoBatch. The second call starts from a cleared result, so a
    // value left by the first cannot pass for its own.
    EXPECT_EQ(result, -1);
    // An AutoState still at -1 is stored as -99, which makes the next start skip the entry; 0 is
    // stored as it is.
    WriteResumeFile(shell.ResumeFileName, shell.MenuFileName, shell.AutoState,
                    TheLoop().CurrentMenu, TheLoop().CurrentEntry);
    start.shellBat = drives().Read('D', "TMP/SHELL.BAT");
    start.boxes = script.screens;
    return start;
  }

  // Reads the signed 16-bit value at offset 78, low byte first: 9D FF gives 0xFF9D, which is -99.
  // A missing record, or one that is not 84 bytes long, gives -12345, a value no test expects.
  int StoredAutoState() {
    const std::string record = drives().Read('D', "TMP/VELMRES.FIL");
    return record.size() == 84
               ? int16_t(uint8_t(record[78]) | uint8_t(record[79]) << 8)
               : -12345;
  }

  int starts = 0;
};

TEST_F(AutoEntryCycleTest, TheAutomaticEntryRunsOnEveryOtherStart) {
  Start first = RunStart();
  EXPECT_TRUE(first.autoRan);
  EXPECT_EQ(first.shellBat, "STARTUP\r\n");
  EXPECT_EQ(StoredAutoState(), -99);
  // The message about the missing resume file, then the question of the automatic entry.
  ASSERT_EQ(first.boxes.size(), 2u);
  EXPECT_TRUE(Shows(first.boxes[0], "RESUME ERROR: VELMRES.FIL"))
      << "first start ever";

  Start second = RunStart();
  EXPECT_FALSE(second.autoRan);
  EXPECT_EQ(second.shellBat, "WRITE\r\nMENU\r\n");
  // The resume file exists now and the entry is not due, so neither box appears.
  EXPECT_TRUE(second.boxes.empty());
  EXPECT_EQ(StoredAutoState(), 0);

  Start third = RunStart();
  EXPECT_TRUE(third.autoRan);
  EXPECT_EQ(third.shellBat, "STARTUP\r\n");
  EXPECT_EQ(StoredAutoState(), -99);
}

TEST_F(AutoEntryCycleTest, IgnoreAutoSkipsOneStartWhateverIsStored) {
  RunStart();
  ASSERT_EQ(StoredAutoState(), -99);
  Start ignored = RunStart("IGNOREAUTO");
  EXPECT_FALSE(ignored.autoRan);
  EXPECT_EQ(StoredAutoState(), 0) << "the loader turned -99 into 0";
  EXPECT_TRUE(RunStart().autoRan);

  // With a stored 0 it still skips this start, and the next start runs it
  // again.
  Start skipped = RunStart("IGNOREAUTO");
  EXPECT_FALSE(skipped.autoRan);
  EXPECT_TRUE(RunStart().autoRan);
}

// Refusing leaves 0 in the resume file instead of -99, so the entry is not counted as run and the
// next start offers it again.
TEST_F(AutoEntryCycleTest, AnAbandonedAutomaticEntryRunsAgainOnTheNextStart) {
  Start refused = RunStart("", "n");
  EXPECT_TRUE(refused.autoRan);
  EXPECT_EQ(refused.shellBat, "WRITE\r\nMENU\r\n")
      << "abandoned, then the user chose Write";
  EXPECT_EQ(StoredAutoState(), 0);
  EXPECT_TRUE(RunStart().autoRan);
}

TEST_F(AutoEntryCycleTest,
       AResumedPositionOutsideTheFileFallsBackToTheFirstMenu) {
  RunStart();
  // A record from a larger menu file: menu 4, entry 30.
  std::string record = drives().Read('D', "TMP/VELMRES.FIL");
  // Only the low bytes are changed. The menu and the entry are 16-bit values at offsets 80 and 82,
  // and their high bytes are already zero.
  record[80] = 4;
  record[82] = 30;
  drives().Write('D', "TMP/VELMRES.FIL", record);

  // The steps of RunStart are repeated by hand here, because the position has to be checked
  // between the read and the load, and no entry is to run.
  ResetDialogEngine();
  Reset(Adapter::Vga);
  drives().MapAgain();
  int present = 0;
  MouseReset(present);
  TheProgramPaths()[kPathDefinitions] = "D:\\MENUS\\";
  ShellState &shell = TheShell();
  BoxScript script(host());
  script.Answer({"\r"});
  ReadResumeFile("D:\\TMP\\VELMRES.FIL", shell.MenuFileName, shell.AutoState,
                 TheLoop().CurrentMenu, TheLoop().RestoredEntry, TheLoop().Items,
                 TheLoop().Lines);
  // Reading passes the position on unchecked; the range is tested only when the menu file is
  // loaded and its menus are known.
  EXPECT_EQ(TheLoop().CurrentMenu, 4);
  EXPECT_EQ(TheLoop().RestoredEntry, 30);
  LoadMenuFile(TheLoop().Menus, TheLoop().Source, shell.MenuFileName, shell.AutoState,
               TheLoop().CurrentMenu, TheLoop().RestoredEntry);
  ASSERT_EQ(script.screens.size(), 1u);
  EXPECT_TRUE(Shows(script.screens[0], "ERROR ON RESUME")) << script.screens[0];
  EXPECT_TRUE(
      Shows(script.screens[0], "Cannot Resume.  Definition Out of Range."))
      << script.screens[0];
  // Menus count from 0 and entries from 1, so this is the first entry of the first menu.
  EXPECT_EQ(TheLoop().CurrentMenu, 0);
  EXPECT_EQ(TheLoop().RestoredEntry, 1);
}

} // namespace
} // namespace velmora
