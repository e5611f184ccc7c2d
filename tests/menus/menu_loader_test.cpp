// The menu loader's rules: menu count, menus, titles, help lines, hot letters, the title line,
// the automatic entry, the resumed position and the limits with their messages.
#include <gtest/gtest.h>

#include "console/dos_services.h"
#include "console/text_utils.h"
#include "loader_fixture.h"
#include "runwide/config_file.h"
#include "runwide/program_paths.h"
#include "runwide/settings.h"
#include "support/untrusted_files.h"

namespace velmora {
namespace {

using Texts = std::vector<std::string>;

const std::string kValueError = "Your MAXDEFS= Statement Makes no Sense... Ignoring.";
const std::string kInstruction = "Highlight Option, Press [ENTER] or Click with Mouse to Select";

// Raw[0] stays empty, so that an index into Raw is also the line's number in messages. The blank
// line keeps its place as an empty text; dropping it would shift the numbers after it.
TEST_F(LoaderTest, RawHoldsTheTrimmedLinesFromIndexOne) {
  ASSERT_TRUE(Load({"  DEF  ", "", "%File ", "   +ls -l   "}));
  EXPECT_EQ(source.Raw, (Texts{"", "DEF", "", "%File", "+ls -l"}));
  EXPECT_EQ(model.MenuCount, 1);
  // 25 screen rows less 6 leave 19 entries; entry 0 holds the bar title and is not among them.
  EXPECT_EQ(model.EntryLimit, 19);
  EXPECT_EQ(Menu(0), Texts{"File"});
  EXPECT_TRUE(report.messages.empty());
}

TEST_F(LoaderTest, LinesEndedByLfAloneLoadAsCrLfLinesDo) {
  // As a Unix editor writes the file, mixed with CR LF, and with no end on the last line.
  for (const char* bytes : {"DEF\n%File\n%List\n+ls -l\n", "DEF\r\n%File\n%List\r\n+ls -l"}) {
    drives().Write('C', "TEST.DEF", bytes);
    ASSERT_TRUE(LoadWritten());
    EXPECT_EQ(source.Raw, (Texts{"", "DEF", "%File", "%List", "+ls -l"}));
    EXPECT_EQ(model.MenuCount, 1);
    EXPECT_EQ(Menu(0), (Texts{"File", "List"}));
    EXPECT_TRUE(report.messages.empty());
  }
}

TEST_F(LoaderTest, MenuCountFromTheDeclarationOrByCounting) {
  struct Case {
    const char* name;
    std::string first;  // line 1
    int menus;
    bool valueError;
  } cases[] = {
      {"three declared, two written", "MAXDEFS=3", 3, false},
      {"only columns 9 and 10 are read", "MAXDEFS=100", 10, false},
      {"a blank before the digit", "MAXDEFS= 5", 5, false},
      {"zero", "MAXDEFS=0", 2, true},
      {"eleven", "MAXDEFS=11", 2, true},
      {"a letter", "MAXDEFS=A", 2, true},
      {"a negative count", "MAXDEFS=-1", 2, true},
      {"lower case is a comment", "maxdefs=3", 2, false},
      {"none", "' my menus", 2, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Load({c.first, "DEF", "%File", "%List", "DEF", "%Edit"})) << c.name;
    EXPECT_EQ(model.MenuCount, c.menus) << c.name;
    EXPECT_EQ(Menu(0), (Texts{"File", "List"})) << c.name;
    EXPECT_EQ(Menu(1), Texts{"Edit"}) << c.name;
    EXPECT_EQ(report.Texts(), c.valueError ? Texts{kValueError} : Texts{}) << c.name;
    if (c.valueError) {
      EXPECT_EQ(report.messages[0].title, "VALUE ERROR: MAXDEFS") << c.name;
      EXPECT_EQ(report.messages[0].line, 1) << c.name;
    }
  }
  // The declared menus beyond the written ones are empty.
  ASSERT_TRUE(Load({"MAXDEFS=3", "DEF", "%File", "DEF", "%Edit"}));
  EXPECT_EQ(model.Titles(0, 2), "");
  EXPECT_EQ(model.Titles(1, 2), "");
}

TEST_F(LoaderTest, TheValueErrorPlaysTheSyntaxTune) {
  ASSERT_TRUE(Load({"MAXDEFS=0", "DEF", "%File"}));
  ASSERT_EQ(host().Tunes().size(), 1u);
  EXPECT_EQ(host().Tunes()[0].hz, std::vector<int>{200});
}

TEST_F(LoaderTest, ADeclarationOnLineTwoIsAComment) {
  ASSERT_TRUE(Load({"DEF", "MAXDEFS=5", "%File"}));
  EXPECT_EQ(model.MenuCount, 1);
  EXPECT_TRUE(report.messages.empty());
}

// The test is on the first three letters, in upper case: DEFINE, DEF2 and DEFAULT open menus.
// "def" and "Def" are passed over, so the titles after them land in the menu that is still open,
// here the first.
TEST_F(LoaderTest, OnlyDefInUpperCaseOpensAMenuAndMoreLettersMayFollow) {
  ASSERT_TRUE(Load({"DEFINE files", "%File", "%List", "def", "%Gone", "Def", "%Also gone",
                    "DEF2", "%Edit", "DEFAULT", "%Tools"}));
  EXPECT_EQ(model.MenuCount, 3);
  EXPECT_EQ(Menu(0), (Texts{"File", "List", "Gone", "Also gone"}));
  EXPECT_EQ(Menu(1), Texts{"Edit"});
  EXPECT_EQ(Menu(2), Texts{"Tools"});
}

TEST_F(LoaderTest, MoreDefLinesThanDeclaredStopTheParse) {
  ASSERT_TRUE(Load({"MAXDEFS=2", "DEF", "%File", "DEF", "%Edit", "DEF", "%Tools", "$Late title",
                    "DEF", "%More"}));
  EXPECT_EQ(report.Texts(),
            (Texts{"Too many DEF nest Declarations [MAX=10] Truncating at DEF=1",
                   "MAXDEF statement in use... you may have forgotten to change it."}));
  EXPECT_EQ(report.messages[0].title, kErrorTest);
  EXPECT_EQ(report.messages[0].line, 6);
  EXPECT_EQ(report.messages[1].line, 1);
  // Nothing after the third DEF line is parsed.
  EXPECT_EQ(Menu(1), Texts{"Edit"});
  EXPECT_EQ(model.TitleLine, "");
}

TEST_F(LoaderTest, ElevenDefLinesWithoutADeclaration) {
  std::vector<std::string> lines;
  for (int j = 1; j <= 11; ++j) {
    lines.push_back("DEF");
    lines.push_back("%M" + std::to_string(j));
  }
  ASSERT_TRUE(Load(lines));
  EXPECT_EQ(model.MenuCount, 10);
  EXPECT_EQ(report.Texts(), (Texts{"Too many DEF Declarations [MAX=10] Truncating.",
                                   "Too many DEF nest Declarations [MAX=10] Truncating at DEF=9"}));
  EXPECT_EQ(report.messages[0].line, 21);
  EXPECT_EQ(report.messages[1].line, 21);
  EXPECT_EQ(model.Titles(0, 9), "M10");
}

TEST_F(LoaderTest, NoDefLineEndsTheProgramOnAClearedScreen) {
  EXPECT_FALSE(Load({"%File", "+ls"}));
  EXPECT_EQ(report.Texts(),
            Texts{"NO DEF Declarations found...... Invalid .DEF file.  Terminating."});
  EXPECT_EQ(report.messages[0].title, kErrorTest);
  EXPECT_TRUE(report.stopped);
  EXPECT_TRUE(report.stopScreen.empty());
}

// The bar title takes slot 0, so on 25 rows the entries have slots 1 to 19. E20 then overwrites
// E19 in slot 19, and the help and HI lines after it apply to E20. Both menus overflow, but the
// message comes once, for the first.
TEST_F(LoaderTest, TitlesBeyondTheEntryLimitReplaceTheLastSlotWithOneMessagePerLoad) {
  struct Case {
    int rows;
    std::string text;
  } cases[] = {
      {25, "Too many %TITLEs MAX=(#Screen rows - 6 or  19) Truncating"},
      {50, "Too many %TITLEs MAX=(#Screen rows - 6 or  44) Truncating"},
  };
  for (const Case& c : cases) {
    const int limit = c.rows - 6;
    std::vector<std::string> lines;
    for (int j = 0; j < 2; ++j) {
      lines.push_back("DEF");
      lines.push_back("%Bar" + std::to_string(j));
      for (int k = 1; k <= limit + 1; ++k) lines.push_back("%E" + std::to_string(k));
      lines.push_back("!Help of the last");
      lines.push_back("HI=1");
    }
    ASSERT_TRUE(Load(lines, c.rows));
    EXPECT_EQ(model.EntryLimit, limit);
    EXPECT_EQ(report.Texts(), Texts{c.text});
    EXPECT_EQ(report.messages[0].line, limit + 3);  // the first title beyond the limit
    for (int j = 0; j < 2; ++j) {
      EXPECT_EQ(int(Menu(j).size()), limit + 1);
      EXPECT_EQ(model.Titles(limit, j), "E" + std::to_string(limit + 1));
      EXPECT_EQ(model.Titles(limit - 1, j), "E" + std::to_string(limit - 1));
      EXPECT_EQ(TrimText(model.HelpTexts(limit, j)), "Help of the last");
      EXPECT_EQ(model.HiWords(limit, j), 256);
    }
    EXPECT_EQ(model.RowsNeeded, c.rows);
  }
}

// Empty titles use up slots 2 and 3, so "Copy" goes to slot 4. Menu() stops at the first empty
// slot and shows two titles, but the rows are reckoned from the highest slot used: 4 + 6 = 10.
TEST_F(LoaderTest, AnEmptyTitleEndsTheVisibleEntriesButLaterTitlesTakeTheirSlots) {
  ASSERT_TRUE(Load({"DEF", "%File", "%List", "%", "% ", "%Copy"}));
  EXPECT_EQ(Menu(0), (Texts{"File", "List"}));
  EXPECT_EQ(model.Titles(3, 0), "");  // "% " is trimmed to "%"
  EXPECT_EQ(model.Titles(4, 0), "Copy");
  EXPECT_EQ(model.RowsNeeded, 4 + 6);
}

// A line loses the blanks at its two ends before the % is taken off, so blanks right after the %
// are inside the line and stay. The title of 80 characters keeps its first 76.
TEST_F(LoaderTest, TitlesKeepBlanksAfterThePercentAndAreCutTo76) {
  ASSERT_TRUE(Load({"DEF", "%  Files", "%" + std::string(80, 'x'), "%-"}));
  EXPECT_EQ(model.Titles(0, 0), "  Files");
  EXPECT_EQ(model.Titles(1, 0), std::string(76, 'x'));
  EXPECT_EQ(model.Titles(2, 0), kSeparatorTitle);
}

// The lengths of the bar titles are added up: 30 + 28 = 58 still fits, 30 + 29 = 59 ends the
// program.
TEST_F(LoaderTest, BarTitlesOf58ColumnsLoadAnd59EndTheProgram) {
  const std::string a(30, 'A');
  ASSERT_TRUE(Load({"DEF", "%" + a, "DEF", "%" + std::string(28, 'B')}));
  EXPECT_FALSE(report.stopped);

  EXPECT_FALSE(Load({"DEF", "%" + a, "DEF", "%" + std::string(29, 'B')}));
  ASSERT_TRUE(report.stopped);
  EXPECT_EQ(report.stopScreen,
            (Texts{"DEF file=TEST.DEF",
                   "The total length of the strings comprising the top menu bar, that is",
                   "those immediately following all DEF statemtents, is too large.  The maximum",
                   "permitted is 58, and you have  59  in your file.",
                   " Your currently defined titles are:", "", a, std::string(29, 'B'),
                   "  1) Shorten one or more of these MAIN titles to compensate",
                   "  2) Consolidate two or more selections",
                   "Fatal error.... Edit the file and type VELMORA to re-enter system."}));
}

// Texts are trimmed, then fitted to 80 columns. "abc" leaves 77 blanks, 38 before and 39 after,
// the odd one on the right. With 78 there is one blank on each side; 79 and 80 pass unchanged, so
// a text of 79 comes out one short of the full width.
TEST_F(LoaderTest, HelpAndTitleLineTextsAreCentredOrCut) {
  struct Case {
    const char* name;
    std::string text;  // after the "!" or "$"
    std::string shown;
  } cases[] = {
      {"short: centred", "abc", std::string(38, ' ') + "abc" + std::string(39, ' ')},
      {"78: one blank each side", std::string(78, 'h'), " " + std::string(78, 'h') + " "},
      {"79: as it is", std::string(79, 'h'), std::string(79, 'h')},
      {"80: as it is", std::string(80, 'h'), std::string(80, 'h')},
      {"81: cut", std::string(81, 'h'), std::string(80, 'h')},
      {"blanks around", "   abc   ", std::string(38, ' ') + "abc" + std::string(39, ' ')},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Load({"DEF", "%File", "!" + c.text, "$" + c.text})) << c.name;
    EXPECT_EQ(model.HelpTexts(0, 0), c.shown) << c.name;
    EXPECT_EQ(model.TitleLine, c.shown) << c.name;
  }
}

TEST_F(LoaderTest, EmptyHelpAndTitleLines) {
  ASSERT_TRUE(Load({"DEF", "%File", "!Files", "!   ", "$Mine", "$"}));
  EXPECT_EQ(TrimText(model.HelpTexts(0, 0)), "Files");  // an empty "!" changes nothing
  EXPECT_EQ(model.TitleLine, kInstruction);              // the last "$" wins, not centred
  // The default text is 61 characters and not padded, so code that uses TitleLine cannot count on
  // 80.
  EXPECT_EQ(model.TitleLine.size(), 61u);
  ASSERT_TRUE(Load({"DEF", "%File"}));
  EXPECT_EQ(model.TitleLine, "");
}

// Both spellings with the closing ! are kept out of the help texts, so "Files" survives them,
// though only the upper-case one is a marker. "!AUTOMATIC" lacks the closing ! and is ordinary
// help.
TEST_F(LoaderTest, TheAutoMarkerIsNeverAHelpLine) {
  ASSERT_TRUE(Load({"DEF", "%File", "!Files", "!AUTO!", "!auto!", "%List", "!AUTOMATIC"}));
  EXPECT_EQ(TrimText(model.HelpTexts(0, 0)), "Files");
  EXPECT_EQ(TrimText(model.HelpTexts(1, 0)), "AUTOMATIC");
}

// The offset counts from 0 and is stored times 256, so HI=2 gives 512. "Edit letter" has 11
// characters: 10 is the last, while 11 lies outside and gives 0 and a note. Two columns are read,
// which makes 10 of HI=101.
TEST_F(LoaderTest, HotLetterOffsets) {
  struct Case {
    const char* name;
    std::string line;
    int16_t word;
    bool note;
  } cases[] = {
      {"a digit", "HI=2", 2 * 256, false},
      {"a digit and a letter", "HI=1x", 1 * 256, false},
      {"a blank and a digit", "HI= 3", 3 * 256, false},
      {"two digits: the last character", "HI=10", 10 * 256, false},
      {"only columns 4 and 5", "HI=101", 10 * 256, false},
      {"past the title: its first letter", "HI=11", 0, true},
      {"negative: its first letter", "HI=-1", 0, true},
      {"lower case is a comment", "hi=2", 0, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Load({"DEF", "%File", "%Edit letter", c.line})) << c.name;
    EXPECT_EQ(model.HiWords(1, 0), c.word) << c.name;
    EXPECT_EQ(model.HiWords(0, 0), 0) << c.name;
    EXPECT_EQ(report.notes.size(), c.note ? 1u : 0u) << c.name;
    EXPECT_TRUE(report.messages.empty()) << c.name;
  }
}

// Nineteen entries fill the slots, so the %E line overwrites the last one. Offset 6 fits the seven
// characters of Entry19 but not the single one of E, so the range has to hold for the title that
// is finally in the slot.
TEST_F(LoaderTest, AHotLetterOutsideAReplacedTitleFallsBackToTheFirst) {
  std::vector<std::string> lines = {"DEF", "%Bar"};
  for (int k = 1; k <= 19; ++k) lines.push_back("%Entry" + std::to_string(k));
  lines.push_back("HI=6");  // the "1" of Entry19
  lines.push_back("%E");    // replaces Entry19; the hot letter stays behind
  ASSERT_TRUE(Load(lines));
  EXPECT_EQ(model.Titles(19, 0), "E");
  EXPECT_EQ(model.HiWords(19, 0), 0);
}

TEST_F(LoaderTest, LinesWithoutASlotAreNotedAndChangeNothing) {
  ASSERT_TRUE(Load({"%Stray", "!Stray help", "HI=1", "DEF", "!Before the bar title", "HI=1",
                    "%File"}));
  EXPECT_EQ(Menu(0), Texts{"File"});
  EXPECT_EQ(model.HelpTexts(0, 0), "");
  EXPECT_EQ(model.HiWords(0, 0), 0);
  EXPECT_TRUE(report.messages.empty());
  std::vector<int> noted;
  for (const auto& n : report.notes) noted.push_back(n.line);
  EXPECT_EQ(noted, (std::vector<int>{1, 2, 3, 5, 6}));
}

// On return autoState is -1 if the marker was found and 0 if not. An incoming -99 suppresses the
// marker for this load and comes back as 0, so a further load would find it again; -88 does not
// stop the search.
TEST_F(LoaderTest, TheAutomaticEntryMarker) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int autoStateIn;
    int autoStateOut;
  } cases[] = {
      {"upper case", {"!AUTO!", "+date", "DEF", "%File"}, 0, -1},
      {"lower case is no marker", {"!auto!", "+date", "DEF", "%File"}, 0, 0},
      {"a lower-case line before the marker is passed over",
       {"!Auto!", "DEF", "%File", "!AUTO!"}, 0, -1},
      {"the marker inside a line does not count", {"DEF", "%File", "+echo !AUTO!"}, 0, 0},
      {"suppressed for this load", {"!AUTO!", "DEF", "%File"}, -99, 0},
      {"abandoned earlier, found again", {"!AUTO!", "DEF", "%File"}, -88, -1},
  };
  for (const Case& c : cases) {
    // A found marker sets this to -1, so it is put back before each case; otherwise a later case
    // without a marker would fail.
    TheSettings().ResumeEnabled = 0;
    autoState = c.autoStateIn;
    ASSERT_TRUE(Load(c.lines)) << c.name;
    EXPECT_EQ(autoState, c.autoStateOut) << c.name;
    // Only a found marker switches resume on, so the next start can skip the automatic entry.
    EXPECT_EQ(TheSettings().ResumeEnabled, c.autoStateOut == -1 ? -1 : 0) << c.name;
  }
}

// The loader asks the reporter to save, and the recording one writes the file named here.
// BlankMinutes shows that the other settings are saved along with the switch.
TEST_F(LoaderTest, TheSwitchedOnResumeIsSavedToTheConfigurationFile) {
  TheShell().ConfigFileName = "C:\\VELMORA.CNF";
  TheSettings().ResumeEnabled = 0;
  TheSettings().BlankMinutes = 7;
  ASSERT_TRUE(Load({"!AUTO!", "+date", "DEF", "%File"}));
  TheSettings() = Settings{};
  TheSettings().ResumeEnabled = 0;
  std::string distrust;
  ReadSettingsFile("C:\\VELMORA.CNF", distrust);
  EXPECT_EQ(TheSettings().ResumeEnabled, -1);
  EXPECT_EQ(TheSettings().BlankMinutes, 7);
}

// The range is the number of menus and the entry limit, not the titles present: entry 18 of "Edit"
// is accepted though that menu has only its bar title. Outside it, both values are reset together,
// to menu 0 and entry 1.
TEST_F(LoaderTest, AResumedPositionOutsideTheFileFallsBackToTheFirstEntry) {
  struct Case {
    const char* name;
    int menu, entry;
    bool outside;
  } cases[] = {
      {"inside", 1, 18, false},
      {"menu beyond the last", 2, 1, true},
      {"the last entry of a full menu", 0, 19, false},
      {"entry beyond the limit", 0, 20, true},
      {"negative menu", -1, 1, true},
      {"negative entry", 0, -3, true},
  };
  for (const Case& c : cases) {
    currentMenu = c.menu;
    restoredEntry = c.entry;
    ASSERT_TRUE(Load({"DEF", "%File", "DEF", "%Edit"})) << c.name;
    if (c.outside) {
      EXPECT_EQ(report.Texts(), Texts{"Cannot Resume.  Definition Out of Range."}) << c.name;
      EXPECT_EQ(report.messages[0].title, "ERROR ON RESUME") << c.name;
      EXPECT_EQ(currentMenu, 0) << c.name;
      EXPECT_EQ(restoredEntry, 1) << c.name;
    } else {
      EXPECT_TRUE(report.messages.empty()) << c.name;
      EXPECT_EQ(currentMenu, c.menu) << c.name;
      EXPECT_EQ(restoredEntry, c.entry) << c.name;
    }
  }
}

// The longest menu decides: three entries and 6 more rows give 9, and a bar title alone gives 6.
TEST_F(LoaderTest, RowsNeeded) {
  ASSERT_TRUE(Load({"DEF", "%File", "%A", "%B", "DEF", "%Edit", "%A", "%B", "%C"}));
  EXPECT_EQ(model.RowsNeeded, 3 + 6);
  ASSERT_TRUE(Load({"DEF", "%File"}));
  EXPECT_EQ(model.RowsNeeded, 6);
  // A declared count without any DEF line: no menu is parsed.
  ASSERT_TRUE(Load({"MAXDEFS=2", "%File"}));
  // With a declared count, a file without DEF lines does not end the program: it loads as two
  // menus without titles.
  EXPECT_EQ(model.MenuCount, 2);
  EXPECT_EQ(model.RowsNeeded, 0);
  EXPECT_EQ(model.Titles(0, 0), "");
}

TEST_F(LoaderTest, AReloadStartsFromEmptyTables) {
  // This first load fills the tables that the second must empty; a leftover help text, hot letter
  // or title would otherwise show in the new menu.
  ASSERT_TRUE(Load({"$Title", "DEF", "%File", "!Help", "HI=1", "%List", "DEF", "%Edit"}));
  ASSERT_TRUE(Load({"DEF", "%File"}));
  EXPECT_EQ(model.MenuCount, 1);
  EXPECT_EQ(model.TitleLine, "");
  EXPECT_EQ(model.HelpTexts(0, 0), "");
  EXPECT_EQ(model.HiWords(0, 0), 0);
  EXPECT_EQ(model.Titles(1, 0), "");
  EXPECT_EQ(source.LineCount(), 2);
}

// The file is in C:\MENUS and not in the root, so the load succeeds through the path alone. The
// name is put into upper case in the caller's variable.
TEST_F(LoaderTest, TheNameIsUpperCasedAndReadFromPathThree) {
  drives().MakeDir('C', "MENUS");
  TheProgramPaths()[kPathDefinitions] = "c:\\menus\\";
  WriteDef({"DEF", "%Here"}, "MENUS/TEST.DEF");
  fileName = "test.def";
  ASSERT_TRUE(LoadWritten());
  EXPECT_EQ(fileName, "TEST.DEF");
  EXPECT_EQ(Menu(0), Texts{"Here"});
}

TEST_F(LoaderTest, AMissingFileAsksForAnotherOne) {
  fileName = "nope.def";
  EXPECT_FALSE(LoadWritten());
  ASSERT_EQ(report.asked.size(), 1u);
  EXPECT_EQ(report.asked[0].title, "NOPE.DEF Menu File Not Found/Error. Enter File to Load:");
  EXPECT_EQ(report.asked[0].text, "*.DEF");
  EXPECT_EQ(report.fatal, "Definition File Unspecified");
  ASSERT_GE(host().Tunes().size(), 1u);
  ASSERT_EQ(host().Tunes()[0].hz.size(), 1u);
  EXPECT_NEAR(host().Tunes()[0].hz[0], 1600, 2);  // tune 5

  // A chosen file that exists is loaded in its place and is the run's menu file from now on.
  WriteDef({"DEF", "%Other"}, "OTHER.DEF");
  answer = "C:\\OTHER.DEF";
  ASSERT_TRUE(LoadWritten());
  EXPECT_EQ(fileName, "C:\\OTHER.DEF");
  EXPECT_EQ(Menu(0), Texts{"Other"});
  // ... and loads as it is, whatever path 3 says.
  TheProgramPaths()[kPathDefinitions] = "C:\\ELSEWHERE\\";
  ASSERT_TRUE(LoadWritten());
  EXPECT_EQ(Menu(0), Texts{"Other"});
  TheProgramPaths()[kPathDefinitions] = "";

  // A name with a wildcard names no file, though it matches some.
  fileName = "*.DEF";
  EXPECT_TRUE(LoadWritten());
  // LoadWritten starts a new report, so the one question counted here was asked in this load; the
  // answer is still C:\OTHER.DEF, which is why the load succeeds.
  EXPECT_EQ(report.asked.size(), 1u);

  fileName = "nope.def";
  answer = "ALSO.DEF";  // chosen, but not there
  EXPECT_FALSE(LoadWritten());
  EXPECT_EQ(report.fatal, "Definition File Unspecified");
}

// An empty file makes the loader return normally, with no message. The caller learns of the
// failure from DosErrorNumber and has to look at it before it uses the model.
TEST_F(LoaderTest, AnUnreadableFileReturnsWithTheErrorPending) {
  drives().Write('C', "TEST.DEF", "");
  EXPECT_TRUE(LoadWritten());
  EXPECT_EQ(DosErrorNumber(), kErrInputPastEnd);
  EXPECT_TRUE(report.messages.empty());
}

// The menus hold the commands that run: a file someone else could have written is refused with
// a message naming it and why, and nothing of it is loaded. The file picked when the named one
// is missing meets the same rule.
class UntrustedMenuFileTest : public LoaderTest {
 protected:
  // Takes one way of making a file untrusted through both routes. In each, the load returns
  // normally with access denied pending and a single message naming the refused file.
  void ExpectRefused(const UntrustedWay& way) {
    struct Case {
      const char* name;
      const char* planted;
      const char* chosen;  // the answer to the missing-file dialog
    } cases[] = {
        {"the named file", "TEST.DEF", ""},
        {"the file chosen for a missing one", "OTHER.DEF", "OTHER.DEF"},
    };
    for (const Case& c : cases) {
      const std::string what = std::string(c.name) + ", " + way.name;
      fileName = "TEST.DEF";
      answer = c.chosen;
      // In the second case TEST.DEF has to be missing, or the dialog that leads to OTHER.DEF would
      // not come up.
      std::filesystem::remove(drives().Host('C', "TEST.DEF"));
      WriteDef({"DEF", "%Theirs", "%Run it", "rm -rf ~"}, c.planted);
      way.apply(drives().Host('C', c.planted));
      EXPECT_TRUE(LoadWritten()) << what;
      EXPECT_EQ(DosErrorNumber(), kErrAccessDenied) << what;
      ASSERT_EQ(report.messages.size(), 1u) << what;
      EXPECT_EQ(report.messages[0].title, std::string("FILE NOT TRUSTED: ") + c.planted) << what;
      EXPECT_EQ(report.messages[0].text, std::string("Not used: ") + way.reason) << what;
      EXPECT_EQ(model.MenuCount, 0) << what;
      EXPECT_EQ(source.LineCount(), 0) << what;
      // Removed so that the next case or way starts from a new file and not from one with changed
      // permissions or owner.
      std::filesystem::remove(drives().Host('C', c.planted));
    }
  }
};

TEST_F(UntrustedMenuFileTest, AMenuFileOthersMayWriteIsRefused) {
  for (const UntrustedWay& way : kWritableByOthers) ExpectRefused(way);
}

TEST_F(UntrustedMenuFileTest, AnotherUsersMenuFileIsRefused) {
  SKIP_UNLESS_ROOT();
  ExpectRefused(kOwnedByAnotherUser);
}

}  // namespace
}  // namespace velmora
