// GoBatch: the action lines and their boxes, SHELL.BAT and TEMPVELM.BAT, the fatal paths.
#include "shell/go_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "box_script.h"
#include "console/dos_services.h"
#include "console/mouse.h"
#include "dialogic/engine.h"
#include "platform/keys.h"
#include "platform/program_end.h"
#include "runwide/text_file.h"
#include "support/boxes_test.h"
#include "support/temp_drives.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

const std::string kEsc = "\x1b";

// Runs GoBatch on menu lines given in the test and answers its boxes from a script. GoBatch
// changes autoState and menuFileName in place and they last from one Run to the next, so a test
// with several runs sets them again where it matters.
class GoBatchTest : public BoxesTest {
 protected:
  void SetUp() override {
    BoxesTest::SetUp();
    items = std::make_unique<DialogItems>();
    lines.assign(51, "");
    script = std::make_unique<BoxScript>(host());
    // Path 3, where an @ line looks for a bare file name. It is on D: so that a test can tell it
    // from the current directory on C:.
    paths[kPathDefinitions] = "D:\\MENUS\\";
    drives().MakeDir('D', "MENUS");
  }

  // Raw as the loader leaves it: the trimmed lines from index 1.
  static MenuSource Source(const std::vector<std::string>& raw) {
    MenuSource source;
    // Appending keeps what a new MenuSource already holds in Raw, and that is what puts the first
    // given line at index 1.
    source.Raw.insert(source.Raw.end(), raw.begin(), raw.end());
    return source;
  }

  // Runs the entry of the given title with the given answers to its boxes; returns the result.
  int Run(const std::vector<std::string>& raw, const std::string& title,
          const std::vector<std::string>& answers = {}, int mode = kGoBatchRun) {
    const MenuSource source = Source(raw);
    // The answers are queued first because GoBatch waits inside each box. Every call starts a new
    // list of screens, so Boxes() afterwards tells of this run alone.
    script->Answer(answers);
    // The results met in these tests: -1 a command is ready, 0 there is none, -2 another menu file
    // was chosen, -99 the run was abandoned.
    int result = 0;
    GoBatch(autoState, paths, menuFileName, source, title, result, mode, *items, lines);
    return result;
  }

  // Path 2 is empty unless a test sets it, and then both batch files land in the current directory
  // of C:.
  std::string ShellBat() { return drives().Read('C', "SHELL.BAT"); }
  std::string TempVelmBat() { return drives().Read('C', "TEMPVELM.BAT"); }
  // One screen for each answer, taken before its keys are sent: index 0 shows the box that the
  // first answer goes to.
  const std::vector<std::string>& Boxes() const { return script->screens; }

  ProgramPaths paths;
  int autoState = 0;
  std::string menuFileName = "VELMORA.DEF";
  std::unique_ptr<DialogItems> items;
  ListLines lines;
  std::unique_ptr<BoxScript> script;
};

// An entry runs from its % title to the next % line. Within it ? asks for a parameter and + gives
// a command, whose outer blanks are cut: "+  MENU  " becomes MENU.
const std::vector<std::string> kLetterMenu = {
    "DEF",       "%Files",      "%Edit a letter", "!Edit one letter", "?File to edit:", "+EDIT %1",
    "+  MENU  ", "%Next entry", "+NEXT",
};

TEST_F(GoBatchTest, APromptAndTwoCommandsGiveTheTwoBatchFiles) {
  EXPECT_EQ(Run(kLetterMenu, "Edit a letter", {"LETTER.TXT\r"}), -1);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(Shows(Boxes()[0], "File to edit:")) << Boxes()[0];
  // The commands keep their %1 unfilled. The answer travels as a parameter on the call line, which
  // is "SHELL " plus a blank and the text for each answer, hence the two blanks before LETTER.TXT.
  EXPECT_EQ(ShellBat(), "EDIT %1\r\nMENU\r\n");
  EXPECT_EQ(TempVelmBat(), "SHELL  LETTER.TXT\r\n");
  EXPECT_EQ(autoState, 0);
  // Path 2 may be shared: nobody else may read or change what the launcher will run.
  for (const char* name : {"SHELL.BAT", "TEMPVELM.BAT"}) {
    const fs::perms perms = fs::status(drives().Host('C', name)).permissions();
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none) << name;
  }
}

TEST_F(GoBatchTest, TheBatchFilesGoIntoPath2AndTheCallLineNamesIt) {
  drives().MakeDir('D', "TMP");
  paths[kPathTemporary] = "D:\\TMP\\";
  // The blanks around the answer are cut and the one inside is kept, so two words reach the batch
  // file as two parameters.
  EXPECT_EQ(Run(kLetterMenu, "Edit a letter", {"  two words  \r"}), -1);
  EXPECT_EQ(drives().Read('D', "TMP/SHELL.BAT"), "EDIT %1\r\nMENU\r\n");
  EXPECT_EQ(drives().Read('D', "TMP/TEMPVELM.BAT"), "D:\\TMP\\SHELL  two words\r\n");
  EXPECT_FALSE(fs::exists(drives().Host('C', "SHELL.BAT")));
}

TEST_F(GoBatchTest, AnAnswersPercentSignsReachTheCommandAsTyped) {
  // A batch file reads %% as one %, so each sign is doubled on the call line. Left single, %PATH%
  // would be replaced by the variable's value before the command saw it.
  EXPECT_EQ(Run(kLetterMenu, "Edit a letter", {"100% %1 %PATH%\r"}), -1);
  EXPECT_EQ(TempVelmBat(), "SHELL  100%% %%1 %%PATH%%\r\n");
}

TEST_F(GoBatchTest, TenAnswersAreKeptAndTheEleventhIsDropped) {
  std::vector<std::string> raw = {"%Many"}, answers;
  std::string expected = "SHELL ";
  for (int n = 1; n <= 11; ++n) {
    raw.push_back("?Answer " + std::to_string(n));
    answers.push_back("A" + std::to_string(n) + "\r");
    // Only the first ten answers are expected on the call line, " A1" to " A10".
    if (n <= 10) expected += " A" + std::to_string(n);
  }
  answers.push_back("\r");  // the truncation message
  raw.push_back("+RUN %1 %9");
  EXPECT_EQ(Run(raw, "Many", answers), -1);
  // Eleven prompts and one message: the eleventh question is still asked, and the error comes
  // after its answer.
  ASSERT_EQ(Boxes().size(), 12u);
  EXPECT_TRUE(Shows(Boxes()[10], "Answer 11")) << Boxes()[10];
  EXPECT_TRUE(Shows(Boxes()[11], "ERROR")) << Boxes()[11];
  EXPECT_TRUE(Shows(Boxes()[11], "Too Many ? Prompts... 10 Max. Truncating.")) << Boxes()[11];
  EXPECT_EQ(TempVelmBat(), expected + "\r\n");
  EXPECT_EQ(ShellBat(), "RUN %1 %9\r\n") << "the run goes on after the eleventh answer";
}

TEST_F(GoBatchTest, EmptyAnswersAreDroppedUnlessRequired) {
  const std::vector<std::string> raw = {
      "%Ask", "?First:", "REQUIRED", "?Second:", "NOTREQUIRED", "?Third:", "+COPY %1 %2",
  };
  // First and third left empty; the second refused once, then answered.
  EXPECT_EQ(Run(raw, "Ask", {"\r", "\r", "\r", "B\r", "\r"}), -1);
  // Three prompts make five boxes: First, Second, the refusal, Second again, Third. REQUIRED acts
  // on the prompts below it until NOTREQUIRED, so First may stay empty.
  ASSERT_EQ(Boxes().size(), 5u);
  EXPECT_TRUE(Shows(Boxes()[1], "Second:")) << Boxes()[1];
  EXPECT_TRUE(Shows(Boxes()[2], "Input Error")) << Boxes()[2];
  EXPECT_TRUE(Shows(Boxes()[2], "Non-blank input is required.")) << Boxes()[2];
  EXPECT_TRUE(Shows(Boxes()[3], "Second:")) << "asked again: " << Boxes()[3];
  EXPECT_TRUE(Shows(Boxes()[4], "Third:")) << "NOTREQUIRED lets an empty answer through";
  // A dropped answer leaves no gap: B was typed at the second prompt but arrives as %1, and %2
  // stays empty.
  EXPECT_EQ(TempVelmBat(), "SHELL  B\r\n") << "the empty answers left no parameter";

  // Every run starts with empty answers allowed.
  const std::vector<std::string> two = {"%Strict", "REQUIRED", "+STRICT", "%Loose", "?Any:", "+GO"};
  // Strict turns REQUIRED on and ends without asking anything. If that lasted into the next run,
  // the empty answer to Loose would be refused and a second box would appear.
  EXPECT_EQ(Run(two, "Strict"), -1);
  EXPECT_EQ(Run(two, "Loose", {"\r"}), -1);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(TempVelmBat(), "SHELL \r\n");
}

TEST_F(GoBatchTest, EachWayOfAbandoningKeepsTheOldCallLine) {
  // Each line is placed between +BEFORE and +AFTER, so the batch files show how far the run got.
  struct Case {
    const char* name;
    std::string line;
    std::vector<std::string> answers;
    int tunes;  // tune 2 for a failed password
  } cases[] = {
      {"Esc at a prompt", "?Name:", {"typed" + kEsc}, 0},
      {"No to a question", "YORN=Really go on?", {"n"}, 0},
      {"Esc at a question", "yorn=Really go on?", {kEsc}, 0},
      {"Esc in an OK box", "OKBOX=Read this", {kEsc}, 0},
      {"an ABORT line", "abort: not today", {}, 0},
      {"Esc at the password", "PASS=Secret", {kEsc}, 0},
      {"a wrong password", "PASS=Secret", {"secret\r", "\r"}, 1},
  };
  for (const Case& c : cases) {
    // Written anew for each case, as the call line that an abandoned run must leave alone.
    drives().Write('C', "TEMPVELM.BAT", "SHELL  OLD\r\n");
    // 0 is an entry chosen from the menu, -1 the automatic entry still due. Both must end at -88,
    // or the automatic entry would start again after being abandoned.
    for (int start : {0, -1}) {
      autoState = start;
      const std::string title = start == -1 ? "!AUTO!" : "Go";
      // The automatic entry is headed by the bare marker, without the % of a title.
      const std::vector<std::string> raw = {title == "Go" ? "%Go" : "!AUTO!", "+BEFORE", c.line,
                                            "+AFTER", "%Next"};
      // The host's list of tunes grows over all the runs, so only the difference belongs to this
      // case.
      const size_t tunesBefore = host().Tunes().size();
      EXPECT_EQ(Run(raw, title, c.answers), -99) << c.name;
      EXPECT_EQ(autoState, -88) << c.name << " from " << start;
      // SHELL.BAT already holds the commands met before the stop. What keeps them from counting as
      // a new command is that the call line is written only when the entry has been read to its
      // end.
      EXPECT_EQ(ShellBat(), "BEFORE\r\n") << c.name;
      EXPECT_EQ(TempVelmBat(), "SHELL  OLD\r\n") << c.name;
      EXPECT_EQ(host().Tunes().size() - tunesBefore, size_t(c.tunes)) << c.name;
      // The next case runs in the same test, so the dialog engine is put back to its starting
      // state first.
      ResetDialogEngine();
    }
  }
}

TEST_F(GoBatchTest, PasswordIsHiddenAndItsLetterCaseCounts) {
  const std::vector<std::string> raw = {"%Secret", "PASS=Open Sesame", "+SECRET"};
  // The text and its Enter are separate answers, which gives a screen in between with the password
  // typed but not yet sent. The last Enter closes the failure box.
  EXPECT_EQ(Run(raw, "Secret", {"Open sesame", "\r", "\r"}), -99);
  ASSERT_EQ(Boxes().size(), 3u);
  EXPECT_TRUE(Shows(Boxes()[0], "Enter Password to Continue:")) << Boxes()[0];
  // Typed, the password shows nowhere: drawn as blanks, or in its background colour.
  const std::string& typed = Boxes()[1];
  // Looks at every place where the start of the password can be read. If the field is drawn as
  // blanks there is none, and the loop has nothing to check.
  for (size_t at = typed.find("Open"); at != std::string::npos; at = typed.find("Open", at + 1)) {
    // Turns the offset in the text into a cell: the line ends before it give the row, the distance
    // from the last one gives the column. The first row has no line end before it and is counted
    // from 0.
    const size_t row = size_t(std::count(typed.begin(), typed.begin() + long(at), '\n'));
    const size_t col = at - (row == 0 ? 0 : typed.rfind('\n', at) + 1);
    for (size_t n = 0; n < 4; ++n) {
      // The cells lie 80 to a row with the attribute in the high byte; row 2, column 5, both
      // counted from 0, is cell 165.
      const int attr = script->cells[1][row * 80 + col + n] >> 8;
      // The text is hidden when the foreground, the low four bits, equals the background, bits 4
      // to 6. 0x11 passes with 1 and 1; 0x1F fails with 15 and 1.
      EXPECT_EQ(attr & 0x0F, (attr >> 4) & 0x07) << "row " << row + 1 << " column " << col + n + 1;
    }
  }
  EXPECT_TRUE(Shows(Boxes()[2], "Password Validation Failure Recorded")) << Boxes()[2];

  EXPECT_EQ(Run(raw, "Secret", {"Open Sesame\r"}), -1);
  EXPECT_EQ(ShellBat(), "SECRET\r\n");
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(GoBatchTest, AHashedPasswordOpensOnWhatWasHashedOnly) {
  // crypt(3) hashes of "Open Sesame" and, in UTF-8, "s\u00e9same" (typed, the PC's 0x82).
  const std::string yescrypt = "$y$j9T$F5Jx5fExrKuPp53xLKQ..1$XAMs.8CddJv9ch4T0AAy2W.KvNfmuPEmQ/Zpy.dXN90";
  const std::string sha512 =
      "$6$rounds=1000$pepperpepper$V9HyNTTe4s2cSMJMdVBMsZIjaC7ytX/Jq56ZTtXK2ViTC9pcPL11xFnisZpRepFdV6klZtawADe7Q5vdyFw4N.";
  // Typing the stored hash itself must fail, though a plain comparison of line and answer would
  // accept it. The 0x82 case passes only if the answer is turned from code page 437 into UTF-8
  // before it is hashed.
  struct Case {
    std::string line;
    std::vector<std::string> answers;
    int result;
  } cases[] = {
      {"PASS=" + yescrypt, {"Open Sesame\r"}, -1},
      {"PASS=" + yescrypt, {"Open sesame\r", "\r"}, -99},
      {"PASS=" + yescrypt, {yescrypt + "\r", "\r"}, -99},
      {"pass=" + sha512, {"s\x82same\r"}, -1},
      {"pass=" + sha512, {"sesame\r", "\r"}, -99},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run({"%Secret", c.line, "+SECRET"}, "Secret", c.answers), c.result) << c.line << " " << c.answers[0];
    if (c.result == -99) {
      EXPECT_TRUE(Shows(Boxes().back(), "Password Validation Failure Recorded")) << Boxes().back();
    }
    ResetDialogEngine();
  }
}

TEST_F(GoBatchTest, AnAtLineSwitchesToAnExistingMenuFileAndStops) {
  drives().Write('D', "MENUS/OTHER.DEF", "DEF\r\n%Other\r\n");
  drives().Write('C', "TEMPVELM.BAT", "SHELL  OLD\r\n");
  // The prompt and the command after the @ line prove that the entry ends there: no box opens and
  // AFTER is not written.
  const std::vector<std::string> raw = {"%Other menu", "+BEFORE", "@OTHER.DEF", "?Never asked",
                                        "+AFTER"};
  EXPECT_EQ(Run(raw, "Other menu"), -2);
  // The new name goes back through the caller's string as the line gave it, without the directory
  // of path 3.
  EXPECT_EQ(menuFileName, "OTHER.DEF");
  EXPECT_EQ(ShellBat(), "BEFORE\r\n");
  EXPECT_EQ(TempVelmBat(), "SHELL  OLD\r\n");
  EXPECT_TRUE(Boxes().empty());

  // A full DOS path is used as it stands, path 3 or not.
  drives().Write('D', "ELSE/TOOLS.DEF", "DEF\r\n%Tools\r\n");
  EXPECT_EQ(Run({"%Tools menu", "@D:\\ELSE\\TOOLS.DEF"}, "Tools menu"), -2);
  EXPECT_EQ(menuFileName, "D:\\ELSE\\TOOLS.DEF");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(GoBatchTest, AnAtLineToAMissingFileReportsItAndGivesNoCommand) {
  drives().Write('C', "OTHER.DEF", "DEF\r\n");  // in the current directory, not in path 3
  const std::vector<std::string> raw = {"%Other menu", "+BEFORE", "@OTHER.DEF", "+AFTER"};
  // The entry stops at the missing file as well, but with 0 and the old menu name, and without a
  // call line.
  EXPECT_EQ(Run(raw, "Other menu", {"\r"}), 0);
  EXPECT_EQ(menuFileName, "VELMORA.DEF");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(Shows(Boxes()[0], "ERROR: FILE NOT FOUND")) << Boxes()[0];
  EXPECT_TRUE(Shows(Boxes()[0], " FILE=OTHER.DEF      ")) << Boxes()[0];
  EXPECT_EQ(ShellBat(), "BEFORE\r\n");
  EXPECT_FALSE(fs::exists(drives().Host('C', "TEMPVELM.BAT")));

  // A name with a wildcard is no file, though it matches one in path 3.
  drives().Write('D', "MENUS/THIRD.DEF", "DEF\r\n%Third\r\n");
  // Two of these patterns match THIRD.DEF and the last matches any file with an extension, so a
  // plain directory search would succeed and leave the pattern as the menu's name.
  for (const char* line : {"@*.DEF", "@THIRD.DE?", "@*.*"}) {
    EXPECT_EQ(Run({"%Other menu", line}, "Other menu", {"\r"}), 0) << line;
    EXPECT_EQ(menuFileName, "VELMORA.DEF") << line;
    ASSERT_EQ(Boxes().size(), 1u) << line;
    EXPECT_TRUE(Shows(Boxes()[0], "ERROR: FILE NOT FOUND")) << Boxes()[0];
  }

  // From the automatic entry the same line must not leave it due again.
  autoState = -1;
  EXPECT_EQ(Run({"!AUTO!", "@OTHER.DEF"}, "!AUTO!", {"\r"}), 0);
  EXPECT_EQ(autoState, -88);
}

TEST_F(GoBatchTest, TheKeySearchTakesTheFirstTitleThatContainsTheText) {
  // The search goes down the lines for % followed by the title and takes the first line that
  // contains it. "Edit" therefore stops at "%Edit files", before the exact "%Edit" further down.
  const std::vector<std::string> raw = {
      "DEF",   "%Main", "%Edit files", "+EDITFILES", "%Edit",
      "+EDIT", "DEF",   "%Second",     "%Last",      "+LAST",
  };
  struct Case {
    const char* title;
    int autoState;
    std::string shellBat;
  } cases[] = {
      {"Edit", 0, "EDITFILES\r\n"},        // %Edit files holds %Edit
      {"EDIT FILES", 0, "EDITFILES\r\n"},  // letter case is ignored
      {"Last", 0, "LAST\r\n"},
      {"Main", 0, ""},  // a bar title: the next "%" line ends it at once
  };
  for (const Case& c : cases) {
    autoState = c.autoState;
    // The result is not looked at: each entry has its own command, so SHELL.BAT tells which one
    // was found.
    Run(raw, c.title);
    EXPECT_EQ(ShellBat(), c.shellBat) << c.title;
  }
}

TEST_F(GoBatchTest, TheAutomaticEntryIsFoundByItsMarker) {
  // The marker is searched for without a % in front. The title "%!AUTO!" is there to catch a
  // search that treats it like other titles, which would give WRONG.
  const std::vector<std::string> raw = {"!AUTO!", "+STARTUP", "DEF", "%Main", "%!AUTO!", "+WRONG"};
  autoState = -1;
  EXPECT_EQ(Run(raw, "!AUTO!"), -1);
  EXPECT_EQ(ShellBat(), "STARTUP\r\n");
  EXPECT_EQ(autoState, -1) << "the resume file turns it into -99";
}

TEST_F(GoBatchTest, AnEntryOfActionLinesOnlyGivesNoCommand) {
  const std::vector<std::string> raw = {"%Look", "OKBOX=Nothing to run", "YORN=Fine?",
                                        "okbox=", "?"};
  EXPECT_EQ(Run(raw, "Look", {"\r", "y"}), 0);
  ASSERT_EQ(Boxes().size(), 2u) << "an empty OKBOX= and a bare ? show nothing";
  EXPECT_TRUE(Shows(Boxes()[0], "Velmora v2.40")) << Boxes()[0];
  EXPECT_TRUE(Shows(Boxes()[0], "Nothing to run")) << Boxes()[0];
  EXPECT_TRUE(Shows(Boxes()[1], "Fine?")) << Boxes()[1];
  // Both files are written even without a command: an empty SHELL.BAT and a call line without
  // parameters. Only the result 0 says that there is nothing to run.
  EXPECT_EQ(ShellBat(), "");
  EXPECT_EQ(TempVelmBat(), "SHELL \r\n");
  EXPECT_EQ(autoState, 0);

  // An automatic entry without a command would be due again at once: it is done for this run.
  autoState = -1;
  EXPECT_EQ(Run({"!AUTO!", "OKBOX=Welcome"}, "!AUTO!", {"\r"}), 0);
  EXPECT_EQ(autoState, -88);
}

TEST_F(GoBatchTest, KeywordsIgnoreLetterCaseButMustBeWhole) {
  // Okay, Ab, PASSWORD, Yes and a LOADFILE without "=" only resemble keywords and must pass as
  // comments. "notrequired please" does count, since the word is whole, and & gives a command as +
  // does.
  const std::vector<std::string> raw = {
      "%Words",         "Okay, a comment", "Ab initio",     "PASSWORD here",      "Yes and no",
      "LOADFILE list",  "required",        "?Must answer:", "notrequired please", "?May skip:",
      "&AND %1",        "comment",
  };
  // The first Enter is refused at "Must answer:", the second closes the refusal, X is accepted,
  // and the last leaves "May skip:" empty.
  EXPECT_EQ(Run(raw, "Words", {"\r", "\r", "X\r", "\r"}), -1);
  ASSERT_EQ(Boxes().size(), 4u);
  EXPECT_TRUE(Shows(Boxes()[1], "Non-blank input is required.")) << Boxes()[1];
  EXPECT_TRUE(Shows(Boxes()[3], "May skip:")) << Boxes()[3];
  EXPECT_EQ(ShellBat(), "AND %1\r\n");
  EXPECT_EQ(TempVelmBat(), "SHELL  X\r\n");
}

class ScrollBoxTest : public GoBatchTest {
 protected:
  void SetUp() override {
    GoBatchTest::SetUp();
    // The help file's heading carries a %, which the SCROLLBOX= line leaves out; GoBatch's lookup
    // adds it.
    drives().Write('C', "HELP.TXT", "%Topic\r\nThe topic's own text.\r\n###\r\n");
  }
};

TEST_F(ScrollBoxTest, SyntaxErrorsAbandonTheRun) {
  // A missing file name or a missing comma sounds a tune under ".DEF ERROR". An empty heading or a
  // missing file has its own title and stays silent.
  struct Case {
    std::string line;
    std::string title, text;
    int tunes;
  } cases[] = {
      {"SCROLLBOX=,Topic", ".DEF ERROR", "Syntax is: SCROLLBOX=HelpFile,HeaderString", 1},
      {"SCROLLBOX=HELP.TXT", ".DEF ERROR", "Syntax is: SCROLLBOX=HelpFile,HeaderString", 1},
      {"SCROLLBOX=HELP.TXT,", "ERROR: Heading nonexistant!",
       "Syntax is: SCROLLBOX=HelpFile,HeaderString", 0},
      {"scrollbox=MISSING.HLP,Topic", "File Not Found/Disk Error", "SCROLLBOX=MISSING.HLP", 0},
  };
  for (const Case& c : cases) {
    autoState = 0;
    const size_t tunesBefore = host().Tunes().size();
    // The single Enter only closes the message; the run is then abandoned just as if Esc had been
    // pressed.
    EXPECT_EQ(Run({"%Help", "+BEFORE", c.line, "+AFTER"}, "Help", {"\r"}), -99) << c.line;
    ASSERT_EQ(Boxes().size(), 1u) << c.line;
    EXPECT_TRUE(Shows(Boxes()[0], c.title)) << c.line << "\n" << Boxes()[0];
    EXPECT_TRUE(Shows(Boxes()[0], c.text)) << c.line << "\n" << Boxes()[0];
    EXPECT_EQ(host().Tunes().size() - tunesBefore, size_t(c.tunes)) << c.line;
    EXPECT_EQ(autoState, -88) << c.line;
    EXPECT_EQ(ShellBat(), "BEFORE\r\n") << c.line;
  }
}

TEST_F(ScrollBoxTest, TheTopicIsShownOrReportedAndTheRunGoesOn) {
  EXPECT_EQ(Run({"%Help", "SCROLLBOX=HELP.TXT,Topic", "SCROLLBOX=HELP.TXT,Nothing", "+AFTER"},
                "Help", {"\r", "\r"}),
            -1);
  // A heading that the file lacks is reported but does not stop the entry, unlike a missing file:
  // AFTER is still written.
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_TRUE(Shows(Boxes()[0], "The topic's own text.")) << Boxes()[0];
  EXPECT_TRUE(Shows(Boxes()[1], "HELP NOT FOUND: HELP.TXT")) << Boxes()[1];
  EXPECT_TRUE(Shows(Boxes()[1], "No defined help available for: %Nothing")) << Boxes()[1];
  EXPECT_EQ(ShellBat(), "AFTER\r\n");
}

TEST_F(GoBatchTest, CommandsAndAnswersReachTheHostInUtf8) {
  // A UTF-8 file, read as the loader reads it: its titles and prompts are code page 437 on the
  // screen, its command lines go out as the file holds them, even characters the PC lacks.
  MenuSource source =
      Source({"DEF", "%Caf\u00E9", "?Your name:", "+echo caf\u00E9 \u20AC %1 \u65E5"});
  // Raw is converted in place for the screen, while Written is there for the lines as the file
  // holds them. The euro sign and the Japanese character could not survive in Raw, as code page
  // 437 has neither.
  ASSERT_TRUE(DecodeShownLines(source.Raw.data(), int(source.Raw.size()), source.Written).utf8);
  script->Answer({"Ren\x82\r"});  // typed on the PC keyboard: code page 437
  int result = 0;
  // Called directly because Run builds a source of its own, without Written. The title is given in
  // code page 437 to match the converted Raw.
  GoBatch(autoState, paths, menuFileName, source, "Caf\x82", result, kGoBatchRun, *items, lines);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(ShellBat(), "echo caf\u00E9 \u20AC %1 \u65E5\r\n");
  EXPECT_EQ(TempVelmBat(), "SHELL  Ren\u00E9\r\n");

  // A code page file's characters are converted.
  EXPECT_EQ(Run({"%Box", "+echo \xDA\xC4\xBF caf\x82"}, "Box"), -1);
  // This source never went through DecodeShownLines, so its bytes are taken as code page 437:
  // 0xDA, 0xC4 and 0xBF come out as a corner, a line and a corner.
  EXPECT_EQ(ShellBat(), "echo \u250C\u2500\u2510 caf\u00E9\r\n");
}

TEST_F(GoBatchTest, LeavingToDosWritesTheFarewell) {
  drives().Write('C', "TEMPVELM.BAT", "SHELL  OLD\r\n");
  // In this mode no entry is looked up, so the empty menu and title do not end in the "Match Not
  // Found" error.
  Run({}, "", {}, kGoBatchFarewell);
  std::string separator = "echo ";
  for (int i = 0; i < 68; ++i) separator += "\u2500";  // the PC's line, in UTF-8 for the host
  separator += "\r\n";
  EXPECT_EQ(ShellBat(), "echo off\r\ncls\r\n" + separator +
                            "echo.\r\n"
                            "echo   Velmora Menu System v2.40\r\n"
                            "echo.\r\n"
                            "echo     Type VELMORA or MENU [ENTER] to restart the menu shell.\r\n"
                            "echo.\r\n" +
                            separator);
  // The old call line has to be replaced, or its command would be called again in place of the
  // farewell.
  EXPECT_EQ(TempVelmBat(), "SHELL \r\n");
}

TEST_F(GoBatchTest, AnEntryMissingFromRawEndsWithTheSupportScreen) {
  int exitCode = -1;
  try {
    // No title in the menu contains this text. GoBatch then ends the program by throwing, and
    // exitCode would stay -1 if it returned.
    Run(kLetterMenu, "Print a letter");
  } catch (const ProgramEnd& end) {
    exitCode = end.exitCode;
  }
  EXPECT_EQ(exitCode, 1);
  EXPECT_EQ(machine().exitCode, 1);
  // The message has 87 characters and wraps at column 80, in the middle of "correct.", so the two
  // rows are joined without a blank.
  EXPECT_EQ(
      Row(1) + Row(2),
      "Fatal error.  Raw$() in GoBatch(): Match Not Found.  Try RESAVING .DEF file to correct.");
  EXPECT_EQ(Row(3), "Note conditions and call for tech support ASAP");
  EXPECT_EQ(Row(5), " Velmora Technical Support");
  // The title is searched for before SHELL.BAT is created, so a failed search leaves no file
  // behind.
  EXPECT_FALSE(fs::exists(drives().Host('C', "SHELL.BAT")));
}

TEST_F(GoBatchTest, BatchFilesThatCannotBeWrittenEndTheProgram) {
  struct Case {
    const char* name;
    const char* path2;
    std::string message;
  } cases[] = {
      {"path 2 missing", "C:\\NOSUCH\\", "%Shell.BAT Creation Error"},
      {"TEMPVELM.BAT a directory", "C:\\TMP\\", "%TempVelm.BAT Creation Error"},
  };
  // A directory of that name blocks TEMPVELM.BAT, while SHELL.BAT can still be created beside it.
  // That is how the second of the two errors is reached.
  drives().MakeDir('C', "TMP/TEMPVELM.BAT");
  for (const Case& c : cases) {
    paths[kPathTemporary] = c.path2;
    int exitCode = -1;
    try {
      Run(kLetterMenu, "Next entry", {"\r"});  // the SYSTEM.HLP box
    } catch (const ProgramEnd& end) {
      exitCode = end.exitCode;
    }
    // The code depends on the DOS error behind the failure, so the test asks only that the program
    // ended and did not report success.
    EXPECT_NE(exitCode, -1) << c.name;
    EXPECT_NE(exitCode, 0) << c.name;
    // Only the start of the row is compared, because the text of the DOS error follows the
    // message.
    EXPECT_EQ(Row(2).substr(0, c.message.size()), c.message) << c.name;
    ResetDialogEngine();
  }
  // SHELL.BAT is complete before the call line is tried, so the second case leaves it behind.
  EXPECT_EQ(drives().Read('C', "TMP/SHELL.BAT"), "NEXT\r\n");
}

class LoadFileTest : public GoBatchTest {
 protected:
  void SetUp() override {
    GoBatchTest::SetUp();
    // The report is on D: while the tests run from C:, so a change of drive by the dialog can be
    // noticed.
    drives().Write('D', "REPORT.TXT", "report");
  }
  int RunLoad(const std::string& line, const std::vector<std::string>& answers) {
    return Run({"DEF", "%Files", "%Type a file", line, "+TYPE %1", "+MENU"}, "Type a file", answers);
  }
};

TEST_F(LoadFileTest, TheChosenFileIsTheAnswerAndTheDirectoryIsPutBack) {
  EXPECT_EQ(RunLoad("LOADFILE=D:\\*.TXT,Pick a report", {"report\r"}), -1);
  // Only "report" was typed, but the answer is the full path with its drive, so the command can
  // find the file from C:.
  EXPECT_EQ(TempVelmBat(), "SHELL  D:\\REPORT.TXT\r\n");
  EXPECT_TRUE(Shows(Boxes()[0], " Pick a report ")) << Boxes()[0];
  EXPECT_EQ(CurrentDrive(), 'C');  // the dialog showed D:, the run goes on where it was
}

TEST_F(LoadFileTest, AltNUnderRequiredOpensTheDialogAgainOnTheLinesOwnPattern) {
  drives().Write('D', "DOCS/NOTE.TXT", "note");
  std::vector<std::string> screens;
  // Each step runs when the program next waits with nothing left to read; the Esc keys at the
  // end only matter when the second dialog cannot find the note.
  std::vector<std::function<void()>> steps = {
      [&] { host().Key(AltKey('n')); },
      [&] {
        // The screen is kept before the key is sent, since Enter closes the refusal box.
        screens.push_back(BoxScript::ScreenText());
        host().Keys("\r");
      },
      [&] {
        screens.push_back(BoxScript::ScreenText());
        host().Keys("note\r");
      },
      [&] { host().Keys(kEsc); },
      [&] { host().Keys(kEsc); },
  };
  size_t next = 0;
  // An idle hook serves once, so this one sets itself again after each step until the steps run
  // out. It and the steps are used by reference and must outlive the GoBatch call below.
  std::function<void()> hook = [&] {
    if (next >= steps.size()) return;
    steps[next++]();
    host().Pause(200'000);
    host().WhenIdle(hook);
  };
  host().WhenIdle(hook);
  const MenuSource source = Source({"DEF", "%Files", "%Type a note", "REQUIRED",
                                    "LOADFILE=D:\\DOCS\\*.TXT", "+TYPE %1", "+MENU"});
  int result = 0;
  GoBatch(autoState, paths, menuFileName, source, "Type a note", result, kGoBatchRun, *items, lines);
  EXPECT_EQ(result, -1);
  // Alt+N left the dialog without a file, which REQUIRED refused. The two screens are that refusal
  // and the dialog opened for the second time.
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_TRUE(Shows(screens[0], "Non-blank input is required.")) << screens[0];
  // The second dialog must start from the pattern on the line again, or typing "note" would not
  // find the file in DOCS.
  EXPECT_TRUE(Shows(screens[1], "D:\\DOCS\\*.TXT")) << screens[1];
  EXPECT_EQ(TempVelmBat(), "SHELL  D:\\DOCS\\NOTE.TXT\r\n");
}

TEST_F(LoadFileTest, TitlesAndSpecifications) {
  // No comma: the standard title; a comma right after the "=" is part of the file pattern.
  EXPECT_EQ(RunLoad("LOADFILE=D:\\*.TXT", {"\x1b"}), -99);
  EXPECT_TRUE(Shows(Boxes()[0], " Velmora File Load Dialog ")) << Boxes()[0];
  // Such a pattern names no drive: the dialog reports it, then waits on its name field.
  EXPECT_EQ(RunLoad("LOADFILE=,D:\\*.TXT", {"\x1b", "\x1b"}), -99);
  // The comma shows up as part of the pattern, so it was not taken as the start of a title.
  EXPECT_TRUE(Shows(Boxes()[0], ",D:\\*.TXT")) << Boxes()[0];
}

TEST_F(LoadFileTest, ErrorsAndCancelAbandonTheRun) {
  drives().Write('C', "TEMPVELM.BAT", "old\r\n");
  // An empty pattern opens no dialog: the message is the first box, and closing it abandons the
  // run.
  EXPECT_EQ(RunLoad("LOADFILE=", {"\r"}), -99);
  EXPECT_TRUE(Shows(Boxes()[0], "Syntax error: LOADBOX must be followed by a path.")) << Boxes()[0];
  // Esc in the dialog abandons the whole entry, whereas Alt+N only gives an empty answer. The old
  // call line stays in both runs here.
  EXPECT_EQ(RunLoad("loadfile=*.*", {"\x1b"}), -99);
  EXPECT_EQ(autoState, -88);
  EXPECT_EQ(TempVelmBat(), "old\r\n");
}

}  // namespace
}  // namespace velmora
