// The resume file: the record across a restart, its messages, and the files it refuses.
#include "shell/resume_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "box_script.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "dialogic/engine.h"
#include "platform/program_end.h"
#include "runwide/program_paths.h"
#include "runwide/shell_state.h"
#include "support/boxes_test.h"
#include "support/temp_drives.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Takes the 84-byte resume record through a write at the end of one run and a read at the start of
// the next, and through the missing, empty, wrongly sized and outdated files a start may find. The
// fixture holds the variables that ReadResumeFile fills. Its Read answers the message boxes with
// Enter and returns their screens, so an empty result means that no box came up. NextStart renews
// the machine and the variables but keeps the drives, which leaves the file to carry the state
// across. A run must attempt a read before its write, or WriteResumeFile leaves an empty file.
constexpr const char* kResumeFile = "D:\\TMP\\VELMRES.FIL";

// A record as the shell writes it: name, automatic state, menu, entry.
std::string Record(const std::string& name, int autoState, int menu, int entry) {
  // The name is cut to 78 characters and then padded with blanks to exactly 78, so the three
  // numbers always start at the same offset.
  std::string record = name.substr(0, 78);
  record.resize(78, ' ');
  for (int word : {autoState, menu, entry}) {
    // Each number takes two bytes, low byte first: -99 is FF9D in 16 bits and is stored as 9D FF.
    // With the name that makes 78 + 3 * 2 = 84 bytes.
    record += char(word & 0xFF);
    record += char((word >> 8) & 0xFF);
  }
  return record;
}

class ResumeFileTest : public DrivesTest {
 protected:
  void SetUp() override {
    DrivesTest::SetUp();
    drives().MakeDir('D', "TMP");
    // A remembered menu file is looked up before it is restored, so the name used in most records
    // needs a real file in the definitions path.
    drives().Write('D', "MENUS/WORK.DEF", "DEF\r\n%Work\r\n%Write\r\n");
    Start();
  }
  void TearDown() override {
    ResetDialogEngine();
    DrivesTest::TearDown();
  }

  // The program starting again: a fresh machine over the same drives, nothing kept in memory.
  void NextStart() {
    ResetDialogEngine();
    Reset(Adapter::Vga);
    // Comes after Reset so that the drives are mapped for the new machine.
    drives().MapAgain();
    Start();
  }

  void Start() {
    ResetForBoxes();
    TheProgramPaths()[kPathTemporary] = "D:\\TMP\\";
    TheProgramPaths()[kPathDefinitions] = "D:\\MENUS\\";
    items = std::make_unique<DialogItems>();
    lines.assign(51, "");
    script = std::make_unique<BoxScript>(host());
    menuFileName = "VELMORA.DEF";
    autoState = 0;
    currentMenu = 7;  // so that a reset to 0 shows
    restoredEntry = 0;
  }

  // Reads the file, answering each message box with Enter; returns the boxes' screens.
  std::vector<std::string> Read() {
    // Two answers are queued although the tests expect at most one box, so an unwanted second box
    // shows in the count instead of leaving the read without a key.
    script->Answer({"\r", "\r"});
    ReadResumeFile(kResumeFile, menuFileName, autoState, currentMenu, restoredEntry, *items, lines);
    return script->screens;
  }
  std::string FileBytes() { return drives().Read('D', "TMP/VELMRES.FIL"); }
  bool FileThere() { return fs::exists(drives().Host('D', "TMP/VELMRES.FIL")); }

  std::string menuFileName;
  int autoState = 0, currentMenu = 0, restoredEntry = 0;
  std::unique_ptr<DialogItems> items;
  ListLines lines;
  std::unique_ptr<BoxScript> script;
};

TEST_F(ResumeFileTest, FirstStartReportsTheMissingFileAndTheEndCreatesIt) {
  const auto boxes = Read();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(Shows(boxes[0], "RESUME ERROR: VELMRES.FIL")) << boxes[0];
  EXPECT_TRUE(Shows(boxes[0], "File not found")) << boxes[0];
  // A missing file sets the menu back from 7 to 0, whereas an empty file leaves it alone.
  EXPECT_EQ(currentMenu, 0);
  EXPECT_EQ(menuFileName, "VELMORA.DEF");

  WriteResumeFile(kResumeFile, "WORK.DEF", 0, 2, 5);
  EXPECT_EQ(FileBytes(), Record("WORK.DEF", 0, 2, 5));
  const fs::perms perms = fs::status(drives().Host('D', "TMP/VELMRES.FIL")).permissions();
  // The file is created for its owner alone: neither the group nor others get a permission bit.
  EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);

  NextStart();
  EXPECT_TRUE(Read().empty());
  EXPECT_EQ(menuFileName, "WORK.DEF");
  EXPECT_EQ(currentMenu, 2);
  EXPECT_EQ(restoredEntry, 5);
  EXPECT_EQ(autoState, 0);
}

TEST_F(ResumeFileTest, TheAutomaticStateIsStoredAsZeroOrMinus99) {
  struct Case {
    // Both -1 and -99 are stored as -99; -88 and 0 are stored as 0.
    int autoState, stored;
  } cases[] = {{-1, -99}, {-88, 0}, {0, 0}, {-99, -99}};
  for (const Case& c : cases) {
    NextStart();
    Read();  // the buffers exist once a read was attempted
    WriteResumeFile(kResumeFile, "WORK.DEF", c.autoState, 1, 3);
    EXPECT_EQ(FileBytes(), Record("WORK.DEF", c.stored, 1, 3)) << c.autoState;
  }
}

TEST_F(ResumeFileTest, AWronglySizedFileIsReportedAndDeleted) {
  struct Case {
    int size;
    std::string text;
  } cases[] = {
      {83, "Input past end"},
      {85, "Wrong size: 85 bytes, 84 expected"},
  };
  for (const Case& c : cases) {
    NextStart();
    // The record and an x make 85 bytes. Cut to 83 it loses the x and the high byte of the entry,
    // so the read runs out of data; at 85 the record is complete and only the size gives it away.
    drives().Write('D', "TMP/VELMRES.FIL",
                   (Record("WORK.DEF", 0, 2, 5) + "x").substr(0, size_t(c.size)));
    const auto boxes = Read();
    ASSERT_EQ(boxes.size(), 1u) << c.size;
    EXPECT_TRUE(Shows(boxes[0], "RESUME ERROR: VELMRES.FIL")) << boxes[0];
    EXPECT_TRUE(Shows(boxes[0], c.text)) << boxes[0];
    EXPECT_FALSE(FileThere()) << c.size;
    EXPECT_EQ(currentMenu, 0) << c.size;
    EXPECT_EQ(restoredEntry, 0) << c.size;
    EXPECT_EQ(menuFileName, "VELMORA.DEF") << c.size;
  }
}

TEST_F(ResumeFileTest, AnEmptyFileRestoresNothingWithoutAWord) {
  // This is what a run without a read leaves behind, so it counts as nothing to resume and not as
  // a wrong size: no box, no deletion.
  drives().Write('D', "TMP/VELMRES.FIL", "");
  EXPECT_TRUE(Read().empty());
  EXPECT_EQ(currentMenu, 7) << "left as it was";
  EXPECT_EQ(restoredEntry, 0);
  EXPECT_EQ(menuFileName, "VELMORA.DEF");
  EXPECT_TRUE(FileThere());
}

TEST_F(ResumeFileTest, AMissingRememberedFileFallsBackToTheMainMenuFile) {
  // State, menu and entry all differ from the values expected below, so a record that was restored
  // in part would show.
  drives().Write('D', "TMP/VELMRES.FIL", Record("GONE.DEF", -99, 2, 5));
  const auto boxes = Read();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(Shows(boxes[0], "RESUME ERROR")) << boxes[0];
  EXPECT_TRUE(Shows(boxes[0], "File not Found: GONE.DEF")) << boxes[0];
  EXPECT_EQ(menuFileName, "VELMORA.DEF");
  EXPECT_EQ(currentMenu, 0);
  EXPECT_EQ(restoredEntry, 0);
  EXPECT_EQ(autoState, 0) << "nothing else is taken from the record";
}

TEST_F(ResumeFileTest, ARememberedNameWithAWildcardIsNoFile) {
  // Each would match WORK.DEF in path 3, and none is the name of a file.
  for (const char* name : {"*.DEF", "WORK.DE?", "*.*"}) {
    NextStart();
    drives().Write('D', "TMP/VELMRES.FIL", Record(name, 0, 0, 1));
    const auto boxes = Read();
    ASSERT_EQ(boxes.size(), 1u) << name;
    EXPECT_TRUE(Shows(boxes[0], std::string("File not Found: ") + name)) << boxes[0];
    EXPECT_EQ(menuFileName, "VELMORA.DEF") << name;
  }
  // A full DOS path, as the file-load dialog gives it at start-up, is looked for as it is.
  NextStart();
  drives().Write('D', "TMP/VELMRES.FIL", Record("D:\\MENUS\\WORK.DEF", 0, 0, 1));
  // WORK.DEF is not in C:\, so the file can be found only if the full path is used without path 3
  // in front.
  TheProgramPaths()[kPathDefinitions] = "C:\\";
  EXPECT_TRUE(Read().empty());
  EXPECT_EQ(menuFileName, "D:\\MENUS\\WORK.DEF");
}

TEST_F(ResumeFileTest, IgnoreAutoKeepsMinus99WithoutReadingTheStoredState) {
  drives().Write('D', "TMP/VELMRES.FIL", Record("WORK.DEF", 0, 2, 5));
  // The file holds 0 here, so a state read from it would overwrite the -99. The second half turns
  // this round: it starts with 0 and has -99 in the file.
  autoState = -99;
  Read();
  EXPECT_EQ(autoState, -99);
  EXPECT_EQ(currentMenu, 2) << "the position is still restored";

  NextStart();
  drives().Write('D', "TMP/VELMRES.FIL", Record("WORK.DEF", -99, 2, 5));
  Read();
  EXPECT_EQ(autoState, -99) << "taken from the file";
}

TEST_F(ResumeFileTest, ANameOf78CharactersIsKeptWholeAndALongerOneCut) {
  // A DOS name has at most 64 characters, so such names live only in the record itself.
  const std::string name78 = std::string(74, 'N') + ".DEF";
  Read();
  WriteResumeFile(kResumeFile, name78, 0, 0, 1);
  EXPECT_EQ(FileBytes(), Record(name78, 0, 0, 1));
  // 80 characters go in, and the XY at the end is cut, which gives the same record as before.
  WriteResumeFile(kResumeFile, name78 + "XY", 0, 0, 1);
  EXPECT_EQ(FileBytes(), Record(name78, 0, 0, 1));
}

TEST_F(ResumeFileTest, WithoutAReadAtStartUpTheEndWritesAnEmptyFile) {
  // CANCEL at start-up deletes the file and skips the read.
  drives().Write('D', "TMP/VELMRES.FIL", Record("WORK.DEF", 0, 2, 5));
  WriteResumeFile(kResumeFile, "WORK.DEF", -1, 2, 5);
  // The old record is gone as well: the write empties the file rather than leaving the earlier
  // position in it.
  EXPECT_EQ(FileBytes(), "");

  NextStart();
  EXPECT_TRUE(Read().empty()) << "the following start restores nothing either";
  EXPECT_EQ(menuFileName, "VELMORA.DEF");
  EXPECT_EQ(restoredEntry, 0);
}

TEST_F(ResumeFileTest, AFileThatCannotBeWrittenEndsTheRunAfterSayingWhy) {
  Read();
  script->Answer({"\r"});
  int exitCode = -1;
  try {
    // The folder does not exist, so the file cannot be created, and the run ends by a throw after
    // the box has been answered.
    WriteResumeFile("D:\\NOSUCH\\VELMRES.FIL", "WORK.DEF", 0, 0, 1);
  } catch (const ProgramEnd& end) {
    exitCode = end.exitCode;
  }
  EXPECT_EQ(exitCode, 0) << "the batch files are written: the launcher goes on";
  ASSERT_EQ(script->screens.size(), 1u);
  EXPECT_TRUE(Shows(script->screens[0], "RESUME ERROR: VELMRES.FIL")) << script->screens[0];
  EXPECT_TRUE(Shows(script->screens[0], "Path not found")) << script->screens[0];
  // The error text also stands in the first row once the box is closed.
  EXPECT_EQ(Row(1), "Path not found");
  EXPECT_EQ(machine().Mouse().hideCount, 1) << "shown for the box, hidden again";
}

TEST_F(ResumeFileTest, DebugModeNarratesTheRead) {
  drives().Write('D', "TMP/VELMRES.FIL", Record("WORK.DEF", 0, 2, 5));
  TheShell().DebugMode = true;
  // The narration starts at the cursor, which is why the first expected line is looked for in row
  // 2. Menu 2 and choice 5 come from the record.
  SetCursorPos(2, 1);
  Read();
  const char* expected[] = {
      "Attempting to RESUME.....", "",          "          RESUME: Velmora v2.40",
      "   Menu File=WORK.DEF",     "   Menu=2", "   Choice=5",
  };
  for (int n = 0; n < 6; ++n) EXPECT_EQ(Row(2 + n), expected[n]) << "row " << 2 + n;
}

}  // namespace
}  // namespace velmora
