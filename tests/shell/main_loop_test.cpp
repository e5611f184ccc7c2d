// The main loop on a real menu file: leaving, help, reloading, chosen entries, key-line clicks.
#include "shell/main_loop.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/dos_services.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "dialogic/engine.h"
#include "menus/menu_loader.h"
#include "platform/keys.h"
#include "platform/program_end.h"
#include "runwide/settings.h"
#include "runwide/shell_state.h"
#include "shell/loop_state.h"
#include "shell/screen_painting.h"
#include "shell/settings_file.h"
#include "shell/shell_load_reporter.h"
#include "shell/startup.h"
#include "support/screen_steps.h"
#include "support/temp_drives.h"
#include "support/untrusted_files.h"

namespace velmora {
namespace {

// Used twice: as the pause before the first step and as the value the step runner is built with.
constexpr int64_t kSettleMicros = 300'000;

// CR LF lines, as an editor on the original system writes them.
std::string Lines(const std::vector<std::string>& lines) {
  // The last line gets its CR LF too, so {"DEF", "%Files"} becomes "DEF\r\n%Files\r\n"; an empty
  // list gives an empty string.
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The tests count on this order: the loop starts on "List files", one Down reaches "No commands",
// which has neither a "+" nor an "@" line, and two reach "Other menu", whose "@" line names the
// second file.
const std::string kMainMenu = Lines({
    "DEF",
    "%Files",
    "%List files",
    "!Shows the files of the current folder",
    "+ls",
    "%No commands",
    "%Other menu",
    "@OTHER.DEF",
    "DEF",
    "%Tools",
    "%Date",
    "+date",
});
// "Elsewhere" does not occur in the main menu file, so the screen tells which of the two files is
// loaded.
const std::string kOtherMenu = Lines({
    "DEF",
    "%Elsewhere",
    "%Back home",
    "@VELMORA.DEF",
    "DEF",
    "%Second",
    "%Nothing here",
});
// The topic is headed by the entry's title with its "%", the form in which the no-match box quotes
// a title too.
const std::string kHelpFile = Lines({"%List files", "Lists the files of the folder.", "###"});

const KeyStroke kEsc = CharKey(27);
const KeyStroke kEnter = CharKey('\r');
const KeyStroke kDown = ExtendedKey(scan::kDown);
const KeyStroke kF1 = ExtendedKey(scan::kF1);
const KeyStroke kF2 = ExtendedKey(scan::kF2);
const KeyStroke kF9 = ExtendedKey(scan::kF9);

// A test queues its steps first and then calls Run, which blocks until the loop ends; the steps
// play while the loop waits for input. Some step therefore has to make the loop return, and flags
// set by steps are checked after Run.
class MainLoopTest : public DrivesTest {
 protected:
  void SetUp() override {
    // The base class comes first because the files below are written to its drives.
    DrivesTest::SetUp();
    ResetDialogEngine();
    drives().Write('C', "VELMORA.DEF", kMainMenu);
    drives().Write('C', "OTHER.DEF", kOtherMenu);
    drives().Write('C', "VELMORA.HLP", kHelpFile);
    ApplyDisplaySettings();
    MouseShow();
  }
  void TearDown() override {
    ResetDialogEngine();
    DrivesTest::TearDown();
  }

  // Loads the menu file and paints the screen as start-up does, then runs the loop.
  int Run(const std::string& menuFile = "VELMORA.DEF") {
    // Settings and menu files must be in place before this call: the blank delay is worked out
    // here from BlankMinutes, 1 minute giving 60, and the menu file is read here.
    ShellState& shell = TheShell();
    shell.MenuFileName = menuFile;
    shell.BlankDelay = TheSettings().BlankMinutes * 60;
    shell.ScreenSave.resize(80 * shell.ScreenRows + 3);
    // Loading comes before painting, as DrawScreen shows the menus that this call fills in.
    LoadMenuFile(TheLoop().Menus, TheLoop().Source, shell.MenuFileName, shell.AutoState, TheLoop().CurrentMenu,
                 TheLoop().RestoredEntry);
    DrawScreen(kDrawMenus);
    host().Pause(kSettleMicros);  // the first step looks at the menus once they are up
    // Queued steps begin to play from here, so none is spent on a wait during loading or painting.
    steps_.Start(host());
    return MainLoop();
  }

  // Steps run one after the other, each the next time the program waits with nothing to read.
  void Then(std::function<void()> step) { steps_.Then(std::move(step)); }
  // The next step types these keys.
  void ThenKeys(std::vector<KeyStroke> keys) {
    // The keys are copied into the step, which runs after this function has returned.
    Then([this, keys] {
      for (const KeyStroke& k : keys) host().Key(k);
    });
  }

  // Rows are joined with line breaks, so a text is found within one row, not across two. Row drops
  // trailing blanks; blanks at the end of a searched text match when something, such as a box
  // frame, follows them.
  std::string Screen() const {
    std::string text;
    for (int row = 1; row <= 25; ++row) text += Row(row) + "\n";
    return text;
  }
  bool Shows(const std::string& text) const { return Screen().find(text) != std::string::npos; }
  // Nowhere on the screen, or only in the colour of its background.
  bool Invisible(const std::string& text) const {
    // The search moves on by one cell after each hit, so overlapping occurrences are checked as
    // well; one readable cell is enough for false.
    for (int row = 1; row <= 25; ++row) {
      const std::string line = Row(row);
      for (size_t at = line.find(text); at != std::string::npos; at = line.find(text, at + 1))
        for (size_t i = 0; i < text.size(); ++i) {
          // String positions count from 0 and screen columns from 1: a text found at 4 starts in
          // column 5.
          const uint8_t attr = Attr(row, int(at + i) + 1);
          // The low four bits are the foreground, bits 4 to 6 the background. 0x33 compares 3 with
          // 3 and is hidden; 0x07 compares 7 with 0 and is readable.
          if ((attr & 0x0F) != ((attr >> 4) & 0x07)) return false;
        }
    }
    return true;
  }
  // The next step records whether the screen shows the text now.
  void ThenLookFor(const std::string& text, bool& seen) {
    // The text is copied but the flag is held by reference, so `seen` must live until Run returns.
    // It keeps its first value if the step is never reached.
    Then([this, text, &seen] { seen = Shows(text); });
  }

 private:
  ScreenSteps steps_{kSettleMicros};
};

TEST_F(MainLoopTest, EscLeavesAtOnceWithoutAPassword) {
  ThenKeys({kEsc});
  EXPECT_EQ(Run(), kLeaveToDos);
}

TEST_F(MainLoopTest, ExitPasswordMadeOfBlanksAsksNothing) {
  // The setting is padded to 50 characters; blanks alone count as no password.
  TheSettings().ExitPassword = std::string(50, ' ');
  bool asked = false;
  ThenKeys({kEsc});
  // Reached only when a box waits for an answer.
  Then([&] {
    asked = Shows("Enter Password");
    host().Key(kEnter);
  });
  EXPECT_EQ(Run(), kLeaveToDos);
  EXPECT_FALSE(asked);
}

TEST_F(MainLoopTest, ExitPasswordIsAskedUntilItMatches) {
  // 2 blanks, 6 letters and 42 blanks make 50. The blanks on both sides must not count, since
  // plain "secret" is accepted further down.
  TheSettings().ExitPassword = "  secret" + std::string(42, ' ');
  bool prompt = false, backInMenus = false, hidden = false;
  ThenKeys({kEsc});
  Then([&] {
    prompt = Shows("  Enter Password to Exit to DOS:");
    // No Enter yet: the typed text must still stand in the field when the next step checks its
    // colours.
    host().Keys("wrong");
  });
  Then([&] {
    hidden = Invisible("wrong");
    host().Key(kEnter);
  });
  Then([&] {
    // A wrong answer goes back to the menus instead of asking again at once, so it takes another
    // Esc to get the box back.
    backInMenus = !Shows("Enter Password") && Shows("List files");
    host().Key(kEsc);
  });
  // The right text counts whichever key closes the box.
  Then([&] {
    host().Keys("secret");
    host().Key(kEsc);
  });
  EXPECT_EQ(Run(), kLeaveToDos);
  EXPECT_TRUE(prompt);
  EXPECT_TRUE(hidden) << "the typed password is not shown";
  EXPECT_TRUE(backInMenus);
}

TEST_F(MainLoopTest, TheLongestPasswordTheOptionsTakeCanBeTyped) {
  // If the field took fewer letters than this limit, the typed text would not match and the loop
  // would not leave.
  const std::string password(kPasswordMaxLength, 'p');
  TheSettings().ExitPassword = password + std::string(50 - kPasswordMaxLength, ' ');
  ThenKeys({kEsc});
  Then([&] {
    host().Keys(password);
    host().Key(kEnter);
  });
  EXPECT_EQ(Run(), kLeaveToDos);
}

TEST_F(MainLoopTest, F1ShowsTheEntrysHelpTopic) {
  bool shown = false, gone = false;
  ThenKeys({kF1});
  ThenLookFor("Lists the files of the folder.", shown);
  ThenKeys({kEsc});
  Then([&] {
    // The first Esc may close only the help window; this step then finds the menus back and sends
    // the Esc that leaves.
    gone = !Shows("Lists the files of the folder.") && Shows("List files");
    host().Key(kEsc);
  });
  EXPECT_EQ(Run(), kLeaveToDos);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(gone);
}

TEST_F(MainLoopTest, F1WithoutATopicNamesTheTrimmedTitle) {
  // Replaces the file SetUp wrote, in time because Run loads it later. The help file has a topic
  // for "%List files" alone, so this title finds none; the box quotes it without its outer blanks.
  drives().Write('C', "VELMORA.DEF", Lines({"DEF", "%Files", "%  Padded title  ", "+ls"}));
  bool title = false, text = false;
  ThenKeys({kF1});
  Then([&] {
    title = Shows("HELP NOT FOUND: VELMORA.HLP");
    text = Shows("No Help Match for: %Padded title");
    host().Key(kEnter);
  });
  ThenKeys({kEsc});
  EXPECT_EQ(Run(), kLeaveToDos);
  EXPECT_TRUE(title) << Screen();
  EXPECT_TRUE(text) << Screen();
}

TEST_F(MainLoopTest, F1WithoutAHelpFileGivesTheSameBox) {
  // With the file gone, even the title that has a topic in it gets the no-match box, and the menus
  // go on after Enter.
  std::filesystem::remove(drives().Host('C', "VELMORA.HLP"));
  bool box = false;
  ThenKeys({kF1});
  Then([&] {
    box = Shows("No Help Match for: %List files");
    host().Key(kEnter);
  });
  ThenKeys({kEsc});
  EXPECT_EQ(Run(), kLeaveToDos);
  EXPECT_TRUE(box);
}

TEST_F(MainLoopTest, AnEntryWithoutCommandsNamesTheFileToEdit) {
  bool title = false, text = false;
  // One Down selects the entry with no command and no file to switch to. The box does not end the
  // loop: after Enter the menus take the Esc.
  ThenKeys({kDown, kEnter});
  Then([&] {
    title = Shows("ERROR: EDIT VELMORA.DEF FILE");
    text = Shows("     Selection=No commands     ");
    host().Key(kEnter);
  });
  ThenKeys({kEsc});
  EXPECT_EQ(Run(), kLeaveToDos);
  EXPECT_TRUE(title) << Screen();
  EXPECT_TRUE(text) << Screen();
}

TEST_F(MainLoopTest, AChosenEntryWithCommandsEndsTheLoopWithItsBatchFiles) {
  ThenKeys({kEnter});
  // The loop does not run the command itself; it leaves the batch files behind and returns
  // kRunEntry.
  EXPECT_EQ(Run(), kRunEntry);
  EXPECT_NE(drives().Read('C', "SHELL.BAT").find("ls"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(drives().Host('C', "TEMPVELM.BAT")));
}

// What a menu file and its help file show: the bar, the first entry and its F1 topic.
struct ShownFiles {
  const char* name;
  std::string menu, help;
  std::string bar, entry, helpText;  // as the screen holds them: code page 437
};

// In the UTF-8 case the accented letters become single bytes, such as 82 for the e with an acute
// accent, while the long dash and the euro sign are not in code page 437 and show as FE. The
// second case's bytes are not valid UTF-8 and must pass unchanged. The expected entry is split
// before its last "e" because the hex escape would take that letter as another digit.
TEST_F(MainLoopTest, Utf8FilesShowThePcCharactersAndCodePageFilesLookAsTheyDid) {
  const ShownFiles cases[] = {
      {"UTF-8", Lines({"DEF", "%Caf\u00E9", "%Cr\u00E8me br\u00FBl\u00E9e", "+ls"}),
       Lines({"' Sucre \u2014 UTF-8", "%Cr\u00E8me br\u00FBl\u00E9e",
              "Tr\u00E8s bon \u2014 5 \u20AC", "###"}),
       "Caf\x82",
       "Cr\x8Ame br\x96l\x82"
       "e",
       "Tr\x8As bon \xFE 5 \xFE"},
      {"code page 437 with box pieces",
       Lines({"DEF", "%Caf\x82", "%\xC4\xC4 Tools \xC4\xC4", "+ls"}),
       Lines({"%\xC4\xC4 Tools \xC4\xC4", "\xC9\xCD\xCD\xBB \xB3 \x82t\x82", "###"}), "Caf\x82",
       "\xC4\xC4 Tools \xC4\xC4", "\xC9\xCD\xCD\xBB \xB3 \x82t\x82"},
  };
  for (const ShownFiles& c : cases) {
    drives().Write('C', "VELMORA.DEF", c.menu);
    drives().Write('C', "VELMORA.HLP", c.help);
    bool bar = false, entry = false, help = false;
    ThenLookFor(c.bar, bar);
    ThenLookFor(c.entry, entry);
    ThenKeys({kF1});
    ThenLookFor(c.helpText, help);
    ThenKeys({kEsc});
    ThenKeys({kEsc});
    EXPECT_EQ(Run(), kLeaveToDos) << c.name;
    // The flag accepts the text anywhere on the screen, so row 1 is checked as well; the bar still
    // stands there after Run.
    EXPECT_TRUE(bar && Row(1).find(c.bar) != std::string::npos) << c.name << "\n" << Screen();
    EXPECT_TRUE(entry) << c.name;
    EXPECT_TRUE(help) << c.name;
    // Gives the next case a fresh fixture. The pair ends with SetUp, so the framework's own
    // TearDown still has one to take down.
    TearDown();
    SetUp();
  }
}

TEST_F(MainLoopTest, TheAutomaticEntryRunsBeforeAnyKey) {
  drives().Write('C', "VELMORA.DEF",
                 Lines({"!AUTO!", "+echo started", "DEF", "%Files", "%List files", "+ls"}));
  // No step is queued, so the loop has to return without a key.
  EXPECT_EQ(Run(), kRunEntry);
  EXPECT_NE(drives().Read('C', "SHELL.BAT").find("echo started"), std::string::npos);
}

TEST_F(MainLoopTest, AnAutomaticEntryWithoutCommandsComplainsOnce) {
  drives().Write('C', "VELMORA.DEF", Lines({"!AUTO!", "DEF", "%Files", "%List files", "+ls"}));
  // `again` starts as true, so the test fails if the second step is never reached.
  bool box = false, again = true;
  Then([&] {
    box = Shows("     Selection=!AUTO!     ");
    host().Key(kEnter);
  });
  Then([&] {
    again = Shows("Selection=!AUTO!");
    host().Key(kEsc);
  });
  EXPECT_EQ(Run(), kLeaveToDos);
  EXPECT_TRUE(box) << Screen();
  EXPECT_FALSE(again) << "the menus take over after the first box";
}

TEST_F(MainLoopTest, AnEntryThatSwitchesFilesLoadsTheOtherAtItsTop) {
  bool other = false;
  ThenKeys({kDown, kDown, kEnter});
  ThenLookFor("Elsewhere", other);
  ThenKeys({kEsc});
  EXPECT_EQ(Run(), kLeaveToDos);
  EXPECT_TRUE(other) << Screen();
  EXPECT_EQ(TheShell().MenuFileName, "OTHER.DEF");
  // Menus count from 0 and entries from 1. The selection stood on entry 3 before the switch, so 1
  // shows that it was reset.
  EXPECT_EQ(TheLoop().CurrentMenu, 0);
  EXPECT_EQ(TheLoop().CurrentEntry, 1);
}

TEST_F(MainLoopTest, F9GoesBackToTheMainMenuFile) {
  bool main = false;
  // Leaves the first menu before F9; otherwise the check for menu 0 would pass even if the old
  // position were kept.
  ThenKeys({ExtendedKey(scan::kRight)});
  ThenKeys({kF9});
  ThenLookFor("List files", main);
  ThenKeys({kEsc});
  EXPECT_EQ(Run("OTHER.DEF"), kLeaveToDos);
  EXPECT_TRUE(main) << Screen();
  EXPECT_EQ(TheShell().MenuFileName, "VELMORA.DEF");
  EXPECT_EQ(TheLoop().CurrentMenu, 0);
  EXPECT_EQ(TheLoop().CurrentEntry, 1);
  EXPECT_FALSE(Shows("Elsewhere"));
}

TEST_F(MainLoopTest, F9FromAMenuTheMainFileLacksIsNoResumeError) {
  // Left wraps from the first menu to the third, index 2, while the main file has only menus 0 and
  // 1.
  drives().Write('C', "OTHER.DEF",
                 Lines({"DEF", "%One", "%a", "DEF", "%Two", "%b", "DEF", "%Three", "%c"}));
  bool error = true, main = false;
  ThenKeys({ExtendedKey(scan::kLeft)});  // to the third menu
  ThenKeys({kF9});
  Then([&] {
    error = Shows("ERROR ON RESUME");
    main = Shows("List files");
    // If the error box is up, Enter closes it and the Esc queued below leaves; if not, this Esc
    // leaves. The loop ends either way and the checks can report.
    host().Key(error ? kEnter : kEsc);
  });
  ThenKeys({kEsc});
  EXPECT_EQ(Run("OTHER.DEF"), kLeaveToDos);
  EXPECT_FALSE(error) << Screen();
  EXPECT_TRUE(main) << Screen();
}

// Another menu file is read as the first one is: one someone else could have written is refused
// with its box, and the run ends through the fatal exit; no batch file is left to play.
class UntrustedReloadTest : public MainLoopTest {
 protected:
  // `start` is loaded as usual; `planted` then becomes writable for its group, and `keys` make the
  // running loop load it.
  void ExpectRefused(const std::string& start, const std::string& planted,
                     const std::vector<KeyStroke>& keys) {
    std::string refusal;
    Then([&] {
      // Planted once the start has loaded the user's own file.
      AddMode(drives().Host('C', planted), S_IWGRP);
      for (const KeyStroke& k : keys) host().Key(k);
    });
    Then([&] {
      // The text is kept now because Enter closes the box before the checks run.
      refusal = Screen();
      host().Key(kEnter);
    });
    ThenKeys({kEnter});  // the fatal exit's help window
    // Stays -1 if Run returns normally, so a refusal that does not throw ProgramEnd fails the
    // check below.
    int exitCode = -1;
    try {
      Run(start);
    } catch (const ProgramEnd& end) {
      exitCode = end.exitCode;
    }
    EXPECT_EQ(exitCode, kErrAccessDenied);
    EXPECT_NE(refusal.find("FILE NOT TRUSTED: " + planted), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("Not used: others may write to it"), std::string::npos) << refusal;
    // The launcher plays only TEMPVELM.BAT, which calls SHELL.BAT.
    EXPECT_FALSE(std::filesystem::exists(drives().Host('C', "TEMPVELM.BAT")));
  }
};

TEST_F(UntrustedReloadTest, AnAtLineToAFileOthersMayWriteEndsTheRun) {
  ExpectRefused("VELMORA.DEF", "OTHER.DEF", {kDown, kDown, kEnter});
}

TEST_F(UntrustedReloadTest, F9ToAFileOthersMayWriteEndsTheRun) {
  // F9 loads the main menu file, so here that is the planted one and the run starts from the
  // other.
  ExpectRefused("OTHER.DEF", "VELMORA.DEF", {kF9});
}

TEST_F(MainLoopTest, KeyLineClicksActLikeTheirKeys) {
  bool help = false, stillMenus = false;
  // ALT+HiLite and the clock are no keys: nothing happens.
  Then([&] {
    host().Click(25, 64);
    host().Click(25, 20);
  });
  Then([&] {
    stillMenus = Shows("List files") && !Shows("HELP NOT FOUND");
    host().Click(25, 43);  // F1=Help
  });
  ThenLookFor("Lists the files of the folder.", help);
  ThenKeys({kEsc});
  Then([&] { host().Click(25, 75); });  // ESC=Exit
  EXPECT_EQ(Run(), kLeaveToDos);
  EXPECT_TRUE(stillMenus);
  EXPECT_TRUE(help);
}

TEST_F(MainLoopTest, ClickOnTheProductNameReloadsTheMainMenuFile) {
  bool main = false;
  // The run starts from the other file, so "List files" on the screen shows that the click loaded
  // the main one.
  Then([&] { host().Click(25, 5); });
  ThenLookFor("List files", main);
  ThenKeys({kEsc});
  EXPECT_EQ(Run("OTHER.DEF"), kLeaveToDos);
  EXPECT_TRUE(main) << Screen();
  EXPECT_EQ(TheShell().MenuFileName, "VELMORA.DEF");
}

TEST_F(MainLoopTest, F2WithoutAnOptionsPasswordAsksNothing) {
  TheSettings().OptionsPassword = std::string(50, ' ');
  SaveSettings(TheShell().ConfigFileName);  // ESC in the set-up screen reads it again
  // `asked` starts as true: the test passes only if the step ran and saw no password box.
  bool asked = true, setup = false, menus = false;
  ThenKeys({kF2});
  Then([&] {
    asked = Shows("Enter Password");
    setup = Shows("F10=Save & Exit, ESC=Quit without Save");
    host().Key(kEsc);
  });
  Then([&] {
    menus = Shows("List files");
    host().Key(kEsc);
  });
  EXPECT_EQ(Run(), kLeaveToDos);
  EXPECT_FALSE(asked);
  EXPECT_TRUE(setup);
  EXPECT_TRUE(menus);
}

TEST_F(MainLoopTest, F2AsksForTheOptionsPassword) {
  TheSettings().OptionsPassword = "opt" + std::string(47, ' ');
  bool asked = false, menus = false;
  ThenKeys({kF2});
  Then([&] {
    asked = Shows(" Enter Password to Modify Options:");
    // The "\r" closes the box within this step, so the next one sees what a wrong password leads
    // to.
    host().Keys("nope\r");
  });
  Then([&] {
    menus = !Shows("Enter Password") && Shows("List files");
    host().Key(kEsc);
  });
  EXPECT_EQ(Run(), kLeaveToDos);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(menus);
}

TEST_F(MainLoopTest, OptionsPasswordMatchesTheTrimmedSetting) {
  // Calls the check directly, without the main loop. Blanks around the stored password are
  // ignored, upper and lower case differ, and an empty one lets the user in.
  struct Case {
    const char* stored;
    const char* typed;
    bool allowed;
  } cases[] = {
      {"opt", "opt", true}, {"  opt  ", "opt", true}, {"opt", "OPT", false},
      {"opt", "", false},   {"", "", true},
  };
  for (const Case& c : cases) {
    ResetDialogEngine();
    TheSettings().OptionsPassword = c.stored;
    // The hook holds `c` by reference, which is enough because the check runs in the same turn of
    // the loop.
    host().WhenIdle([&] { host().Keys(std::string(c.typed) + "\r"); });
    EXPECT_EQ(CheckOptionsPassword(TheLoop().Items, TheLoop().Lines), c.allowed)
        << "stored '" << c.stored << "' typed '" << c.typed << "'";
  }
}

TEST_F(MainLoopTest, IdleScreenBlanksAndTheWakingKeyDoesNothing) {
  TheSettings().BlankMinutes = 1;
  bool blank = false;
  // One minute gives a delay of 60 seconds; 61 seconds, in microseconds, is just past it.
  Then([&] { host().Pause(61'000'000); });
  Then([&] {
    blank = !Shows("List files") && Shows("Screen Blanker Active.");
    host().Key(kEsc);  // only wakes the screen
  });
  Then([&] {
    EXPECT_TRUE(Shows("List files")) << "the menus are back";
    host().Key(kEsc);
  });
  EXPECT_EQ(Run(), kLeaveToDos);
  EXPECT_TRUE(blank) << Screen();
}

TEST_F(MainLoopTest, ASettledShellWakesOnlyForTheClocksMinute) {
  // A delay of 99 minutes keeps the blanker out of the ten-minute pause.
  TheSettings().BlankMinutes = 99;
  host().SetWallClock(1'800'000'000'000'000);  // on a minute's turn
  int waits = 0;
  Then([&] {
    // The waits so far are taken off at the end, so those of the start do not count.
    waits = host().Waits();
    // The pause begins shortly after a minute's turn, so its 600 seconds cross ten more turns, at
    // 60, 120 and so on up to 600.
    host().Pause(600'000'000);  // ten minutes at the menus, then Esc
    host().Key(kEsc);
  });
  EXPECT_EQ(Run(), kLeaveToDos);
  waits = host().Waits() - waits;
  EXPECT_EQ(waits, 11) << "ten turns of the minute, and the wait the Esc ends";
}

TEST_F(MainLoopTest, TheClockIsRepaintedWhenSomethingCoversIt) {
  bool repainted = false;
  Then([&] {
    // Covers columns 18 to 38 without telling the loop, which has to put the clock back by itself.
    WriteAt(std::string(21, 'X'), 25, 18, 7);
    host().Pause(11'000'000);
  });
  Then([&] {
    // Not one X may be left, so rewriting only some of the clock's cells is not enough.
    repainted = Text(25, 18, 21).find('X') == std::string::npos;
    host().Key(kEsc);
  });
  EXPECT_EQ(Run(), kLeaveToDos);
  EXPECT_TRUE(repainted);
}

}  // namespace
}  // namespace velmora
