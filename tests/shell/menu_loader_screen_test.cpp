// The menu loader on the screen: the loading notice, the restored screen, the shell's message
// boxes and the two ways a load ends the program.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "console/dos_services.h"
#include "console/mouse.h"
#include "dialogic/engine.h"
#include "menus/loader_fixture.h"
#include "platform/keys.h"
#include "runwide/config_file.h"
#include "runwide/settings.h"
#include "shell/shell_load_reporter.h"
#include "support/boxes_test.h"

namespace velmora {
namespace {

class LoaderScreenTest : public LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    ResetForBoxes();
  }
  void TearDown() override {
    ResetDialogEngine();
    LoaderTest::TearDown();
  }
  // Every cell different from its neighbours, so a restore that is off by one shows.
  void PatternScreen(int rows) {
    for (int i = 0; i < 80 * rows; ++i)
      machine().VideoWord(i) = uint16_t(('A' + i % 26) | ((i % 7 + 1) << 12));
  }
  std::vector<uint16_t> Screen(int rows) {
    std::vector<uint16_t> cells;
    for (int i = 0; i < 80 * rows; ++i) cells.push_back(machine().VideoWord(i));
    return cells;
  }
  // Loads through the shell's reporter; the exit code when the load ended the program, else -1.
  int LoadInShell(const std::vector<std::string>& lines) {
    if (!lines.empty()) WriteDef(lines);
    try {
      LoadMenuFile(model, source, fileName, autoState, currentMenu, restoredEntry);
    } catch (const ProgramEnd& end) {
      return end.exitCode;
    }
    return -1;
  }
  // Each step runs when the program next waits with nothing left to read.
  void Steps(std::vector<std::function<void()>> steps) {
    auto next = std::make_shared<size_t>(0);
    auto shared = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
    hook_ = [this, next, shared] {
      if (*next >= shared->size()) return;
      (*shared)[(*next)++]();
      host().Pause(200'000);
      host().WhenIdle(hook_);
    };
    host().WhenIdle(hook_);
  }
  std::function<void()> hook_;
  std::string ScreenText(int rows) {
    std::string text;
    for (int row = 1; row <= rows; ++row) text += Row(row) + "\n";
    return text;
  }
};

// Calls a hook at each message, while the notice is on the screen.
class WatchingReporter : public RecordingReporter {
 public:
  explicit WatchingReporter(std::function<void()> hook) : hook_(std::move(hook)) {}
  void Message(const std::string& title, const std::string& text, int line) override {
    RecordingReporter::Message(title, text, line);
    hook_();
  }

 private:
  std::function<void()> hook_;
};

TEST_F(LoaderScreenTest, TheLoadingNoticeAndItsShadow) {
  struct Case {
    int rows;
    int s;  // the notice's first text row
  } cases[] = {{25, 9}, {50, 22}};
  for (const Case& c : cases) {
    SetTextMode(c.rows);
    PatternScreen(c.rows);
    TheShell().ScreenRows = c.rows;
    const uint16_t aboveShadow = machine().Cell(c.s - 1, 63);
    bool looked = false;
    WatchingReporter watch([&] {
      looked = true;
      const int s = c.s;
      EXPECT_EQ(Char(s - 1, 22), 218);
      EXPECT_EQ(Text(s - 1, 23, 39), std::string(39, char(196)));
      EXPECT_EQ(Char(s - 1, 62), 191);
      EXPECT_EQ(Attr(s - 1, 22), 14 + 16 * 3);
      EXPECT_EQ(Char(s, 22), 179);
      EXPECT_EQ(Char(s + 1, 62), 179);
      EXPECT_EQ(Char(s + 2, 22), 192);
      EXPECT_EQ(Char(s + 2, 62), 217);
      EXPECT_EQ(Text(s, 24, 36), "Velmora v2.40 Menu Parse/Load System");
      EXPECT_EQ(Attr(s, 24), 15 + 16 * 3);
      EXPECT_EQ(Text(s + 1, 23, 39), " Loading Menu Definition file.. Wait.. ");
      EXPECT_EQ(Attr(s + 1, 61), 14 + 16 * 3);  // the frame's inside, past the text
      // The shadow: one column on the right, one row below, two columns to the right.
      for (int row = s; row <= s + 2; ++row) {
        EXPECT_EQ(Char(row, 63), 177) << row;
        EXPECT_EQ(Attr(row, 63), 7) << row;
      }
      EXPECT_EQ(machine().Cell(s - 1, 63), aboveShadow);
      EXPECT_EQ(Text(s + 3, 24, 40), std::string(40, char(177)));
      EXPECT_EQ(Attr(s + 3, 24), 7);
      EXPECT_NE(Char(s + 3, 23), 177);
      EXPECT_NE(Char(s + 3, 64), 177);
      EXPECT_TRUE(machine().CursorHidden());
    });
    WriteDef({"MAXDEFS=0", "DEF", "%File"});
    TheShell().ScreenRows = c.rows;
    LoadMenuFile(model, source, fileName, autoState, currentMenu, restoredEntry, watch);
    EXPECT_TRUE(looked) << c.rows;
  }
}

TEST_F(LoaderScreenTest, CountingTheMenusChangesTheNoticesSecondLine) {
  std::vector<std::string> lines;
  for (int j = 0; j < 11; ++j) lines.insert(lines.end(), {"DEF", "%M" + std::to_string(j)});
  WriteDef(lines);
  bool looked = false;
  WatchingReporter watch([&] {
    if (looked) return;
    looked = true;
    EXPECT_EQ(Text(10, 24, 37), "No MAXDEFS.  Manually Parsing Menu...");
    EXPECT_EQ(Attr(10, 24), 15 + 16 * 3);
  });
  TheShell().ScreenRows = 25;
  LoadMenuFile(model, source, fileName, autoState, currentMenu, restoredEntry, watch);
  EXPECT_TRUE(looked);
}

TEST_F(LoaderScreenTest, TheScreenComesBackAfterTheLoad) {
  PatternScreen(25);
  const std::vector<uint16_t> before = Screen(25);
  ASSERT_TRUE(Load({"DEF", "%File", "%List"}));
  EXPECT_EQ(Screen(25), before);

  drives().Write('C', "TEST.DEF", "");  // unreadable: the error stays pending for the caller
  ASSERT_TRUE(LoadWritten());
  EXPECT_EQ(DosErrorNumber(), kErrInputPastEnd);
  EXPECT_EQ(Screen(25), before);
}

TEST_F(LoaderScreenTest, TheShellShowsEachMessageInABoxAndGoesOn) {
  std::vector<std::string> seen;
  host().WhenIdle([&] {
    seen.push_back(ScreenText(25));
    host().Key(CharKey('\r'));
  });
  EXPECT_EQ(LoadInShell({"MAXDEFS=0", "DEF", "%File", "%List"}), -1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].find("VALUE ERROR: MAXDEFS"), std::string::npos) << seen[0];
  EXPECT_NE(seen[0].find("Your MAXDEFS= Statement Makes no Sense... Ignoring."), std::string::npos);
  EXPECT_NE(seen[0].find("< OK >"), std::string::npos);
  EXPECT_EQ(model.Titles(1, 0), "List");
}

TEST_F(LoaderScreenTest, ABarTooWideEndsWithItsTextScreenAndNoStaleBatchFile) {
  drives().Write('C', "TEMPVELM.BAT", "C:\\SHELL\r\n");
  // A menu file the shell cannot use is a failure, as a fatal error is.
  EXPECT_EQ(LoadInShell({"DEF", "%" + std::string(40, 'A'), "DEF", "%" + std::string(19, 'B')}), 99);
  EXPECT_EQ(machine().exitCode, 99);
  EXPECT_EQ(Row(1), "DEF file=TEST.DEF");
  EXPECT_EQ(Row(4), "permitted is 58, and you have  59  in your file.");
  EXPECT_EQ(Row(7), std::string(40, 'A'));
  EXPECT_EQ(Row(11), "Fatal error.... Edit the file and type VELMORA to re-enter system.");
  EXPECT_EQ(machine().CursorRow(), 12);
  // An old TEMPVELM.BAT must never run again.
  EXPECT_FALSE(FileExists("TEMPVELM.BAT"));
}

TEST_F(LoaderScreenTest, NoDefLineEndsOnAClearedScreenAfterItsBox) {
  int boxes = 0;
  host().WhenIdle([&] {
    ++boxes;
    EXPECT_NE(ScreenText(25).find("NO DEF Declarations found"), std::string::npos);
    host().Key(CharKey('\r'));
  });
  EXPECT_EQ(LoadInShell({"%File"}), 99);
  EXPECT_EQ(machine().exitCode, 99);
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(ScreenText(25), std::string(25, '\n'));
}

TEST_F(LoaderScreenTest, AnAutomaticEntrySavesTheSwitchedOnResumeToTheRunsConfigurationFile) {
  TheShell().ConfigFileName = "C:\\VELMORA.CNF";
  TheSettings().ResumeEnabled = 0;
  TheSettings().BlankMinutes = 7;
  EXPECT_EQ(LoadInShell({"!AUTO!", "+date", "DEF", "%File"}), -1);
  TheSettings() = Settings{};
  std::string distrust;
  ASSERT_EQ(ReadSettingsFile("C:\\VELMORA.CNF", distrust), ConfigStatus::Done);
  EXPECT_EQ(TheSettings().ResumeEnabled, -1);
  EXPECT_EQ(TheSettings().BlankMinutes, 7);
}

TEST_F(LoaderScreenTest, AMissingFileEndsThroughTheFatalExitWhenTheDialogIsCancelled) {
  fileName = "NOPE.DEF";
  std::string dialog;
  Steps({[&] {
           dialog = ScreenText(25);
           host().Key(CharKey(27));
         },
         // The fatal exit explains itself from SYSTEM.HLP; there is none here, so a box says so.
         [&] { host().Key(CharKey('\r')); }});
  try {
    LoadMenuFile(model, source, fileName, autoState, currentMenu, restoredEntry);
    ADD_FAILURE() << "the load returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitCode, 99);
  }
  EXPECT_NE(dialog.find("NOPE.DEF Menu File Not Found/Error. Enter File to Load:"), std::string::npos)
      << dialog;
  ASSERT_GE(host().Tunes().size(), 2u);
  EXPECT_NEAR(host().Tunes()[0].hz[0], 1600, 2);  // tune 5: the file is missing
  EXPECT_NEAR(host().Tunes().back().hz[0], 400, 2);  // tune 3: the end
}

TEST_F(LoaderScreenTest, AFileChosenInTheDialogIsLoadedAndTheDirectoryComesBack) {
  drives().Write('C', "MENUS/OTHER.DEF", "DEF\r\n%Other\r\n");
  fileName = "nope.def";
  // The user goes to another directory first, then names the file there.
  Steps({[&] { host().Keys("C:\\MENUS\\\r"); }, [&] { host().Keys("OTHER.DEF\r"); }});
  EXPECT_EQ(LoadInShell({}), -1);
  EXPECT_EQ(model.Titles(0, 0), "Other");
  EXPECT_EQ(fileName, "C:\\MENUS\\OTHER.DEF");  // the resume file names it for the next start
  EXPECT_EQ(CurrentDir(""), "\\");
}

}  // namespace
}  // namespace velmora
