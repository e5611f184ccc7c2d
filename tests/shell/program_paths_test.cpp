// ReadPaths: PATHS.USR lines, the environment, the backslash rules, the fatal cases, DEBUG's test.
#include "shell/read_paths.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/dos_services.h"
#include "console/mouse.h"
#include "console/sound.h"
#include "dialogic/engine.h"
#include "platform/keys.h"
#include "platform/program_end.h"
#include "runwide/shell_state.h"
#include "shell/startup.h"
#include "support/boxes_test.h"
#include "support/temp_drives.h"
#include "support/untrusted_files.h"

namespace velmora {
namespace {

// Runs ReadPaths against a PATHS.USR on a temporary drive C, or against environment variables when
// that file is absent, and compares the six resulting paths. The base fixture clears the variables
// around each test and offers Read for runs that return. Where ReadPaths ends the program it first
// waits in a window, so the fatal fixtures register their key presses before the call and then
// catch ProgramEnd for the exit code. The last fixture turns DEBUG on and picks each report off
// the screen while the path test waits for a key.
constexpr const char* kVariables[] = {"VELMORA", "VELMTMP", "VELMDEF",
                                      "VELMHLP", "VELMCNF", "VELMDFT"};

class ProgramPathsTest : public BoxesTest {
 protected:
  // The variables belong to the whole process. One left over from the calling shell or an earlier
  // test would be read by each test that writes no paths file.
  void SetUp() override {
    BoxesTest::SetUp();
    for (const char* name : kVariables) unsetenv(name);
  }
  void TearDown() override {
    for (const char* name : kVariables) unsetenv(name);
    BoxesTest::TearDown();
  }

  // Each line gets CR LF, the last one too. An empty vector makes a file of zero bytes, which is a
  // fatal case and not the same as having no file.
  void WritePathsFile(const std::vector<std::string>& fileLines) {
    std::string bytes;
    for (const std::string& line : fileLines) bytes += line + "\r\n";
    drives().Write('C', "PATHS.USR", bytes);
  }
  // Paths 1 to 6 after ReadPaths without DEBUG.
  std::vector<std::string> Read() {
    ProgramPaths paths;
    // A leftover value that ReadPaths has to clear. If it survived, the cases that expect path 3
    // to be empty would fail.
    paths[3] = "stale";
    ReadPaths(paths, 0);
    // Slot 0 is left out, so indexes in the result are one below the path numbers: element 2 is
    // path 3, the definitions path.
    return {paths.path.begin() + 1, paths.path.end()};
  }
  std::string Screen() const {
    std::string out;
    // Every row is followed by a newline, blank rows included, so a blank screen reads as 25
    // newlines.
    for (int row = 1; row <= 25; ++row) out += Row(row) + "\n";
    return out;
  }
};

using Paths = std::vector<std::string>;

TEST_F(ProgramPathsTest, PathsFileLines) {
  struct Case {
    const char* name;
    std::vector<std::string> file;
    Paths expected;  // paths 1 to 6
  };
  const std::string m = "D:\\MENU\\";
  const Case cases[] = {
      {"the master path alone sets paths 1 to 5", {"VELMORA=D:\\MENU"}, {m, m, m, m, m, ""}},
      {"upper-cased, comment and blanks removed",
       {"velmtmp = d:\\tmp ' scratch"},
       {"", "D:\\TMP\\", "", "", "", ""}},
      {"a comment line naming a path", {"'VELMORA=D:\\MENU", "  ' VELMTMP=D:\\X"}, Paths(6)},
      {"a later line wins",
       {"VELMHLP=D:\\ONE", "VELMHLP=D:\\TWO"},
       {"", "", "", "D:\\TWO\\", "", ""}},
      {"a trailing backslash is not doubled",
       {"VELMORA=D:\\MENU\\", "VELMCNF=C:\\"},
       {m, m, m, m, "C:\\", ""}},
      {"the start-up menu file takes no backslash",
       {"VELMDFT = sales.def"},
       {"", "", "", "", "", "SALES.DEF"}},
      {"other names and blank lines change nothing",
       {"", "PATH=C:\\DOS", "VELMOTHER=X", "MENU VELMORA=D:\\X", "   "},
       Paths(6)},
      {"without = the whole line is the value",
       {"VELMDEF D:\\DEFS"},
       {"", "", "VELMDEF D:\\DEFS\\", "", "", ""}},
      {"the first = counts", {"VELMTMP==D:\\T"}, {"", "=D:\\T\\", "", "", "", ""}},
      {"a name with nothing after = stays empty and takes the master",
       {"VELMORA=D:\\MENU", "VELMDEF="},
       {m, m, m, m, m, ""}},
      {"exactly 50 lines are read",
       [] {
         // 49 comment lines and one setting make 50. The setting comes last, so a reader that
         // stopped a line early would leave path 2 empty.
         std::vector<std::string> lines(49, "' filler");
         lines.push_back("VELMTMP=D:\\LAST");
         return lines;
       }(),
       {"", "D:\\LAST\\", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    // The file is rewritten for each case and Read starts from a new ProgramPaths, so no case sees
    // the settings of the one before.
    WritePathsFile(c.file);
    EXPECT_EQ(Read(), c.expected) << c.name;
  }
}

TEST_F(ProgramPathsTest, PathsFileLinesEndedByLfAlone) {
  // Three line endings in one file: LF alone, CR LF, and none at the end of the file. If LF alone
  // did not end a line, the first two settings would run together.
  drives().Write('C', "PATHS.USR", "VELMORA=D:\\MENU\nVELMTMP=D:\\TMP\r\nVELMDFT=SALES.DEF");
  const std::string m = "D:\\MENU\\";
  EXPECT_EQ(Read(), (Paths{m, "D:\\TMP\\", m, m, m, "SALES.DEF"}));
}

TEST_F(ProgramPathsTest, EnvironmentValuesAreTakenAsGiven) {
  EXPECT_EQ(Read(), Paths(6)) << "no file and no variables: every path empty";

  setenv("VELMORA", "D:\\Menu", 1);
  setenv("VELMTMP", "d:\\tmp\\", 1);
  setenv("VELMDFT", "Sales.Def", 1);
  // The letter case stays as given, unlike in the paths file, and only a missing backslash is
  // added. The master path fills paths 3 to 5; path 6 gets neither backslash nor master.
  EXPECT_EQ(Read(), (Paths{"D:\\Menu\\", "d:\\tmp\\", "D:\\Menu\\", "D:\\Menu\\", "D:\\Menu\\",
                           "Sales.Def"}));

  // With a paths file the environment is not consulted at all.
  WritePathsFile({"VELMHLP=D:\\HELP"});
  EXPECT_EQ(Read(), (Paths{"", "", "", "D:\\HELP\\", "", ""}));
}

TEST_F(ProgramPathsTest, HostFoldersBecomeTheDosPathsOfTheirDrives) {
  drives().MakeDir('D', "Menus");
  drives().MakeDir('D', "shared menus");
  const std::string menus = drives().Host('D', "Menus").string();
  const std::string shared = drives().Host('D', "shared menus").string();
  // In the paths file, whose lines are upper-cased, a host path keeps its letter case.
  drives().Write('D', "Menus/Main.def", "DEF\r\n%Main\r\n");
  // The help folder is written with a slash at its end and must still come out ending in a
  // backslash. The folder that does not exist shows what happens to a path that lies on none of
  // the drives.
  WritePathsFile({"VELMDEF=" + menus, "velmhlp = " + shared + "/",
                  "VELMCNF=" + drives().Host('D').string(), "VELMTMP=/no/such/folder",
                  "VELMDFT=" + menus + "/Main.def"});
  const Paths fromFile = Read();
  EXPECT_EQ(fromFile[2], "D:\\MENUS\\");
  // "shared menus" has a blank and more than eight characters, so it cannot be a DOS name itself.
  // Only the start of the alias is compared, which leaves its exact form open.
  EXPECT_EQ(fromFile[3].substr(0, 5), "D:\\SH") << fromFile[3];  // the folder's DOS alias
  EXPECT_EQ(fromFile[3].back(), '\\');
  EXPECT_EQ(fromFile[4], "D:\\") << "a drive's own folder is its root";
  // The lower case survives although the line is otherwise upper-cased, and the backslash rule
  // still applies to the host path.
  EXPECT_EQ(fromFile[1], "/no/such/folder\\") << "outside every drive: left as written";
  EXPECT_EQ(fromFile[5], "D:\\MENUS\\MAIN.DEF") << "the start-up menu file: its DOS name";

  drives().Write('C', "PATHS.USR", "");
  // The file has to be gone, not merely empty: an empty one ends the run, and one with settings
  // keeps the environment from being read.
  std::filesystem::remove(drives().Host('C', "PATHS.USR"));
  setenv("VELMORA", menus.c_str(), 1);
  EXPECT_EQ(Read(), (Paths{"D:\\MENUS\\", "D:\\MENUS\\", "D:\\MENUS\\", "D:\\MENUS\\", "D:\\MENUS\\", ""}));
}

class PathsFatalTest : public ProgramPathsTest {
 protected:
  // ReadPaths that ends the program: the exit code, and the screen of the topic window.
  int ReadFatal() {
    // The window takes its text from this help topic: the heading after % and the line below it
    // are what the tests look for in topicScreen.
    drives().Write('C', "SYSTEM.HLP",
                   "%PATHS.USR Fatal Error\r\nPATHS.USR could not be used.\r\n###\r\n");
    // Registered before the call because ReadPaths waits inside the window. The screen is copied
    // before Enter closes it.
    host().WhenIdle([&] {
      topicScreen = Screen();
      host().Key(CharKey('\r'));
    });
    try {
      ProgramPaths paths;
      ReadPaths(paths, 0);
    } catch (const ProgramEnd& end) {
      return end.exitCode;
    }
    // Reached only when ReadPaths returns instead of ending the program.
    return -1;
  }
  std::string topicScreen;
};

TEST_F(PathsFatalTest, MoreThan50LinesEndTheRun) {
  // 51 is the first count over the limit. Each line is a valid setting by itself, so only their
  // number can end the run.
  WritePathsFile(std::vector<std::string>(51, "VELMORA=D:\\MENU"));
  EXPECT_EQ(ReadFatal(), 99);
  EXPECT_NE(topicScreen.find("PATHS.USR Fatal Error"), std::string::npos) << topicScreen;
  EXPECT_NE(topicScreen.find("PATHS.USR could not be used."), std::string::npos) << topicScreen;
  EXPECT_EQ(Screen(), std::string(25, '\n')) << "no error pending: no detail line";
}

TEST_F(PathsFatalTest, AnEmptyPathsFileEndsTheRunWithTheReadError) {
  drives().Write('C', "PATHS.USR", "");
  EXPECT_EQ(ReadFatal(), kErrInputPastEnd);
  // With an error pending, the line left on the screen joins the topic's name and the error's text
  // with " *> ".
  EXPECT_EQ(Row(2), "%PATHS.USR Fatal Error *> Input past end");
}

TEST_F(PathsFatalTest, AHugePathsFileEndsTheRunOutOfStringSpace) {
  drives().Write('C', "PATHS.USR", "VELMORA=D:\\MENU\r\n");
  // The file grows without its bytes being written, so on file systems with sparse files it takes
  // hardly any disk space. 3,000,000,000 is also above 2,147,483,647, the largest signed 32-bit
  // number, so a size kept in such an integer would not hold it.
  std::filesystem::resize_file(drives().Host('C', "PATHS.USR"), 3'000'000'000u);
  EXPECT_EQ(ReadFatal(), kErrOutOfStringSpace);
  EXPECT_EQ(Row(2), "%PATHS.USR Fatal Error *> Out of string space");
}

// A planted paths file would choose the menus, and so the commands: it is refused with a box
// naming it and why, then the run ends as for a paths file that cannot be read.
class UntrustedPathsFileTest : public PathsFatalTest {
 protected:
  void ExpectRefused(const UntrustedWay& way) {
    drives().Write('C', "SYSTEM.HLP",
                   "%PATHS.USR Fatal Error\r\nPATHS.USR could not be used.\r\n###\r\n");
    drives().Write('C', "PATHS.USR", "VELMDEF=D:\\THEIRS\r\n");
    // Applied after the write, since it acts on the file that is already there.
    way.apply(drives().Host('C', "PATHS.USR"));
    std::string refusalScreen;
    host().WhenIdle([&] {
      refusalScreen = Screen();
      host().Key(CharKey('\r'));
      // The second wait is registered from inside the first, so the refusal box and the topic
      // window that follows it are each copied and answered on their own.
      host().WhenIdle([&] {
        topicScreen = Screen();
        host().Key(CharKey('\r'));
      });
    });
    // Declared outside the try block so that the paths can still be looked at after the throw.
    ProgramPaths paths;
    int exitCode = -1;
    try {
      ReadPaths(paths, 0);
    } catch (const ProgramEnd& end) {
      exitCode = end.exitCode;
    }
    EXPECT_EQ(exitCode, kErrAccessDenied) << way.name;
    EXPECT_NE(refusalScreen.find("FILE NOT TRUSTED: PATHS.USR"), std::string::npos)
        << way.name << "\n" << refusalScreen;
    EXPECT_NE(refusalScreen.find(std::string("Not used: ") + way.reason), std::string::npos)
        << way.name << "\n" << refusalScreen;
    EXPECT_NE(topicScreen.find("PATHS.USR could not be used."), std::string::npos)
        << way.name << "\n" << topicScreen;
    EXPECT_EQ(Row(2), "%PATHS.USR Fatal Error *> Access denied") << way.name;
    EXPECT_EQ(paths[kPathDefinitions], "") << way.name << ": nothing of the file is taken";
  }
};

TEST_F(UntrustedPathsFileTest, APathsFileOthersMayWriteIsRefused) {
  for (const UntrustedWay& way : kWritableByOthers) {
    // Each way starts from a newly created file, free of what the last one did to it. In the first
    // round there is nothing to remove, and remove then returns false without throwing.
    std::filesystem::remove(drives().Host('C', "PATHS.USR"));
    ExpectRefused(way);
  }
}

TEST_F(UntrustedPathsFileTest, AnotherUsersPathsFileIsRefused) {
  // Giving a file to another user takes root rights, so the test is skipped without them.
  SKIP_UNLESS_ROOT();
  ExpectRefused(kOwnedByAnotherUser);
}

// Starts the shell in a folder without a configuration file and declines to create one: the
// start has read the paths by the time it asks.
std::string StartMenuAtTheConfigurationQuestion(HeadlessBackend& host) {
  std::string menuFile;
  // The menu file name is read while the shell waits at its question, after the paths have been
  // taken; then Esc declines.
  host.WhenIdle([&] {
    menuFile = TheShell().MenuFileName;
    host.Key(CharKey(27));
  });
  try {
    ShellMain("");
    ADD_FAILURE() << "the shell started without a configuration file";
  } catch (const ProgramEnd& end) {
    // Declining ends the program with exit code 1, which tells this end apart from the fatal paths
    // file cases.
    EXPECT_EQ(end.exitCode, 1);
  }
  return menuFile;
}

TEST_F(ProgramPathsTest, StartUpTakesThePathsAndTheStartMenu) {
  WritePathsFile({"VELMORA=D:\\MENU", "VELMDFT=SALES.DEF"});
  EXPECT_EQ(StartMenuAtTheConfigurationQuestion(host()), "SALES.DEF");
  // VELMHLP is not in the file, so the help path comes from the master path.
  EXPECT_EQ(TheProgramPaths()[kPathHelp], "D:\\MENU\\");
}

TEST_F(ProgramPathsTest, StartUpKeepsTheDefaultMenuWithoutPath6) {
  EXPECT_EQ(StartMenuAtTheConfigurationQuestion(host()), "VELMORA.DEF");
}

// --- the DEBUG path test ---

class PathTestScreenTest : public ProgramPathsTest {
 protected:
  struct Report {
    std::string description, pathLine, status, result;
    int tunesBefore = 0;
  };
  // Runs ReadPaths with DEBUG; at each wait records the report just printed, then a key.
  void RunPathTest() {
    WaitAndRecord();
    ProgramPaths paths;
    ReadPaths(paths, -1);
    EXPECT_TRUE(host().ScriptDone());
  }
  void WaitAndRecord() {
    host().WhenIdle([this] {
      screens.push_back(Screen());
      // Reports are numbered from 1. Looking for the number that is due next finds the new report
      // even while earlier ones are still on the screen.
      const int n = int(reports.size()) + 1;
      int row = 1;
      const std::string number = "Path Number: " + std::to_string(n) + "  and status is:";
      while (row <= 25 && Row(row) != number) ++row;
      Report r;
      if (row <= 25) {
        // The other lines are found by their distance from the number line. In the first report
        // that line is row 5, so the description is row 4, the path row 7, the status row 8 and
        // the result row 9. If the number line is not found, the fields stay empty and the
        // comparisons fail.
        r.description = Row(row - 1);
        r.pathLine = Row(row + 2);
        r.status = Row(row + 3);
        r.result = Row(row + 4);
      }
      r.tunesBefore = int(host().Tunes().size());
      reports.push_back(r);
      host().Keys("x");
      // The callback registers itself again for each of the five folder paths. Path 6 is a file
      // name and gets no report.
      if (reports.size() < 5) WaitAndRecord();
    });
  }
  std::vector<Report> reports;
  std::vector<std::string> screens;
};

TEST_F(PathTestScreenTest, ReportsEachPathAndLeavesNoProbeBehind) {
  drives().MakeDir('C', "MENU");
  drives().MakeDir('D', "CNF");
  WritePathsFile({
      "VELMORA=C:\\MENU",    // writable
      "VELMTMP=A:\\",        // a drive without a disk
      "VELMDEF=C:\\NOSUCH",  // a directory that does not exist
      "VELMCNF=D:\\CNF\\",   // writable; path 4 takes the master
  });
  RunPathTest();
  ASSERT_EQ(reports.size(), 5u);

  EXPECT_EQ(screens[0].substr(0, screens[0].find('\n')), "Checking PATH validity....");
  EXPECT_EQ(reports[0].pathLine, " Path is C:\\MENU\\ (If BLANK then it is the default path)");
  const std::string ok = "     Path can be opened for write access: valid path";
  const std::string refused = "     Cannot CREATE file in path. (Needed for 2,5 only.)";
  struct Expected {
    std::string status, result;
  };
  const Expected expected[] = {
      {ok, "     No errors"},
      {refused, "     ERROR: Drive not ready"},
      {refused, "     ERROR: Path not found"},
      {ok, "     No errors"},
      {ok, "     No errors"},
  };
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(reports[size_t(n)].status, expected[n].status) << "path " << n + 1;
    EXPECT_EQ(reports[size_t(n)].result, expected[n].result) << "path " << n + 1;
  }
  EXPECT_EQ(reports[0].description,
            "Master path used to set all others if unset (BLANK means default DOS path)");
  EXPECT_EQ(reports[1].description,
            "The temp batch files and resume file paths.  Write access REQUIRED");

  // Tune 6 after each failure, before its report waits.
  EXPECT_EQ(reports[0].tunesBefore, 0);
  // Path 2 is the first to fail, so one tune has been played when its report waits; path 3 makes
  // it two, and paths 4 and 5 add none.
  EXPECT_EQ(reports[1].tunesBefore, 1);
  EXPECT_EQ(reports[2].tunesBefore, 2);
  EXPECT_EQ(reports[4].tunesBefore, 2);
  const std::vector<int> failedTune = host().Tunes()[0].hz;
  // Playing tune 6 directly gives the notes to compare with, so they need not be listed here. The
  // earlier tune was copied first, because this call adds to the list.
  PlaySound(6);
  EXPECT_EQ(host().Tunes().back().hz, failedTune);

  // MENU was probed for paths 1 and 4 and CNF for path 5; each probe file must be deleted again.
  EXPECT_FALSE(std::filesystem::exists(drives().Host('C', "MENU/VPROBE$$.TMP")));
  EXPECT_FALSE(std::filesystem::exists(drives().Host('D', "CNF/VPROBE$$.TMP")));
}

TEST_F(PathTestScreenTest, TheFirstReportLineByLine) {
  RunPathTest();  // no paths at all: every probe goes into the current directory
  ASSERT_EQ(reports.size(), 5u);
  const std::vector<std::string> expected = {
      "Checking PATH validity....",
      std::string(80, '='),
      " TESTING SYSTEM ACTIVE:",
      "Master path used to set all others if unset (BLANK means default DOS path)",
      "Path Number: 1  and status is:",
      std::string(80, '-'),
      " Path is  (If BLANK then it is the default path)",
      "     Path can be opened for write access: valid path",
      "     No errors",
      std::string(80, '='),
      "",
      " PRESS ANY KEY TO CONTINUE",
      "",
  };
  std::string first;
  for (const std::string& line : expected) first += line + "\n";
  // Only as many characters as the expected text has are compared, so the rows below the report do
  // not matter.
  EXPECT_EQ(screens[0].substr(0, first.size()), first);
  // The current directory takes the probe for every path.
  for (const Report& r : reports) EXPECT_EQ(r.result, "     No errors");
}

TEST_F(PathTestScreenTest, FileNotFoundIsABadMasterPathOnlyForPath1) {
  // A dangling link where the probe goes makes the create fail with "File not found".
  for (const char* dir : {"MENU", "TMP"}) {
    drives().MakeDir('C', dir);
    std::filesystem::create_symlink(drives().Host('C', "gone"),
                                    drives().Host('C', std::string(dir) + "/VPROBE$$.TMP"));
  }
  WritePathsFile({"VELMORA=C:\\MENU", "VELMTMP=C:\\TMP"});
  RunPathTest();
  ASSERT_EQ(reports.size(), 5u);
  // Paths 1 and 3 are the same folder and fail in the same way, so the wording depends on the
  // path's number and not on the folder.
  EXPECT_EQ(reports[0].result, "     ERROR: Bad MASTER Path");
  EXPECT_EQ(reports[1].result, "     ERROR: File not found");
  // Path 3 took the master path: the same failure, in its own words.
  EXPECT_EQ(reports[2].result, "     ERROR: File not found");
}

}  // namespace
}  // namespace velmora
