// velmora --batch on real batch files: parameters, echo, transfer and call, the internal
// commands, the errorlevel and Ctrl+C.
#include "launcher/launcher_run.h"

namespace velmora::launchertest {
namespace {

using BatchPlayTest = LauncherTest;

// Ten parameters are one more than %1 to %9 can name. The first shift moves "a,b;c=d" into %0 and
// brings "m" into %9; after the second nothing is left for %9, so it prints as empty.
TEST_F(BatchPlayTest, ParametersShiftAndPercentSigns) {
  WriteBatch("ARGS.BAT", {"@echo off",
                          "echo 0=%0 1=%1 9=%9 [%2%3] 100%%",
                          "shift",
                          "echo 0=%0 1=%1 9=%9",
                          "shift",
                          "echo 9=%9 lone % dropped"});
  // The command line's words are the parameters as they are; the tenth waits for shift.
  const RunResult r =
      Batch("ARGS.BAT", {"a,b;c=d", "e", "f", "g", "h", "i", "j", "k", "l", "m"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // %2%3 joins "e" and "f" into [ef], and 100%% keeps one percent sign. The lone % vanishes but
  // the blanks on both sides of it stay, hence two blanks before "dropped".
  EXPECT_EQ(r.out,
            "0=ARGS.BAT 1=a,b;c=d 9=l [ef] 100%\n"
            "0=a,b;c=d 1=e 9=m\n"
            "9= lone  dropped\n");
}

// Whether a line is shown depends on the echo state when it is read: "echo off" still appears,
// while "echo on" does not. After that the label and the @ line add nothing, so the output ends
// with "dot".
TEST_F(BatchPlayTest, EchoOnShowsEachLineAfterThePromptUnlessHidden) {
  WriteBatch("SHOW.BAT", {"echo first %1", "@echo hidden", "echo", "echo off", "echo",
                          "echo   two blanks kept", "echo.", "echo.dot", "rem nothing",
                          "echo on", ":label", "@rem quiet"});
  const RunResult r = Batch("SHOW.BAT", {"x"});
  EXPECT_EQ(r.out,
            "\nC:\\>echo first x\nfirst x\n"
            "hidden\n"
            "\nC:\\>echo\nECHO is on\n"
            "\nC:\\>echo off\n"
            "ECHO is off\n"
            "  two blanks kept\n"
            "\n"
            "dot\n");
}

// The file's bytes are code page 437: \xDA \xC4 \xBF are the corner, line and corner of a box.
TEST_F(BatchPlayTest, EchoTextShowsThePcCharacters) {
  WriteFile("BOX.BAT", "@echo \xDA\xC4\xBF \x1B[31m\r\n");
  // A UTF-8 terminal gets the box pieces; the escape character shows as its PC symbol, so
  // no escape sequence reaches the terminal.
  EXPECT_EQ(Batch("BOX.BAT").out, "\u250C\u2500\u2510 \u2190[31m\n");
  // Replaces the fixture's UTF-8 locale for the next run, so the same bytes must come out as plain
  // ASCII lookalikes.
  env_["LC_ALL"] = "C";
  EXPECT_EQ(Batch("BOX.BAT").out, "+-+ <[31m\n");
}

TEST_F(BatchPlayTest, AUtf8FileIsShownAsUtf8AndItsCommandsGetItsBytes) {
  // The shell writes its batch files in UTF-8; an answer comes in the call line.
  WriteBatch("UTF.BAT",
             {"@echo caf\u00E9 \u2500 \u20AC %1 \u009B[31m", "@printf '%%s\\n' \u00E9%1"});
  const RunResult r = Batch("UTF.BAT", {"ren\u00E9"});
  // A C1 control code would start an escape sequence: it shows as the stand-in.
  EXPECT_EQ(r.out, "caf\u00E9 \u2500 \u20AC ren\u00E9 \u25A0[31m\n\u00E9ren\u00E9\n");
  // Only the launcher's own echo is reduced to ASCII, with # where no lookalike serves. The second
  // line comes from the host's printf, whose bytes pass through unchanged in either locale.
  env_["LC_ALL"] = "C";
  EXPECT_EQ(Batch("UTF.BAT", {"ren\u00E9"}).out, "cafe - # rene #[31m\n\u00E9ren\u00E9\n");
}

// OUT.TXT must append to the out.txt made before it, whatever the case. The single key "k" answers
// the pause, whose prompt goes to nul.
TEST_F(BatchPlayTest, InternalCommandsPrintIntoARedirection) {
  WriteBatch("OUT.BAT", {"@echo off", "echo first %1 > out.txt", "echo second>>OUT.TXT",
                         "echo hidden > nul", "pause > nul", "cd > where.txt", "echo shown > con",
                         "echo \xC4 >> out.txt", "echo lost > nodir\\x.txt"});
  // The answer's ">" is text; only the batch file's own ">" redirects.
  const RunResult r = Batch("OUT.BAT", {"a>b"}, "k");
  EXPECT_EQ(r.out, "shown \n");  // the blank before the ">" is text, as in DOS
  // A redirection that can't be opened drops the command's text as well: "lost" shows up neither
  // here nor in the output.
  EXPECT_EQ(r.err, "File creation error\n");
  // A file gets the batch file's own characters, code page 437.
  EXPECT_EQ(ReadFile("out.txt"), "first a>b \nsecond\n\xC4 \n");
  EXPECT_EQ(ReadFile("where.txt"), "C:\\\n");
  // The exact list also proves that nul and con were taken as devices and left no files behind.
  EXPECT_EQ(Names(), (std::vector<std::string>{"OUT.BAT", "out.txt", "where.txt"}));
}

// A batch file named without call replaces the running one, so "echo never" is not reached. With
// call the first file goes on, and its own echo off holds again although CALLED.BAT turned echo
// on.
TEST_F(BatchPlayTest, TransferEndsTheFirstFileAndCallReturns) {
  WriteBatch("FIRST.BAT", {"@echo off", "echo in first %1", "call sub\\called %1 more",
                           "echo back in first, echo still off", "C:\\SUB\\SECOND x|y z;w=v",
                           "echo never"});
  WriteBatch("SUB/CALLED.BAT", {"echo on", "@echo called with %1 %2"});
  WriteBatch("SUB/SECOND.BAT", {"@echo second: %0 [%1] [%2] [%3]"});
  const RunResult r = Batch("first", {"p"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Blank, semicolon and equals sign each part the words of "x|y z;w=v", so %3 is "w"; the | stays
  // inside %1 instead of making a pipe.
  EXPECT_EQ(r.out,
            "in first p\n"
            "called with p more\n"
            "back in first, echo still off\n"
            "second: C:\\SUB\\SECOND [x|y] [z] [w]\n");
}

// "if errorlevel N" holds when the last status is N or more: with 3, the test for 4 fails and the
// one for 3 succeeds. The ifs, echoes and gotos leave the 3 in place, so the bare exit hands it on
// as the launcher's own status.
TEST_F(BatchPlayTest, GotoIfExitAndTheErrorlevel) {
  WriteBatch("FLOW.BAT", {"@echo off", "sh -c \"exit 3\"", "if errorlevel 4 echo wrong: 4",
                          "if errorlevel 3 echo errorlevel 3",
                          "if not errorlevel 3 echo wrong: not 3", "if exist flow.bat echo exists",
                          "if not exist nothing.txt echo missing", "if exist sub\\nul echo directory",
                          "if %1==yes goto yes", "echo said no", "goto :end", ":yes", "echo said yes",
                          ":end", "exit", "echo not after exit"});
  // "if exist sub\nul" is the DOS way to ask for a directory, so one has to be there before the
  // run.
  fs::create_directory(Work() / "sub");
  RunResult r = Batch("FLOW.BAT", {"yes"});
  EXPECT_EQ(r.out, "errorlevel 3\nexists\nmissing\ndirectory\nsaid yes\n");
  EXPECT_EQ(r.exitCode, 3);
  r = Batch("FLOW.BAT", {"no"});
  EXPECT_EQ(r.out, "errorlevel 3\nexists\nmissing\ndirectory\nsaid no\n");

  // A goto without its label ends the batch file with status 1; the line after it isn't run.
  WriteBatch("LOST.BAT", {"@goto nowhere", "@echo not reached"});
  r = Batch("LOST.BAT");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Label not found\n");
  EXPECT_EQ(r.exitCode, 1);
}

// Names match in any case, and the host's shell sees the variable as GREETING. A value is data
// wherever it lands: quoted or not, it stays one word for printf, though it holds blanks and a
// command substitution.
TEST_F(BatchPlayTest, SetChangesTheEnvironmentOfTheLinesThatFollow) {
  WriteBatch("VARS.BAT", {"@echo off", "set Greeting=hello $(touch made) there",
                          "echo %greeting%", "printf '<%%s>\\n' %GREETING% \"%GREETING%\"",
                          "sh -c 'echo \"$GREETING\"'", "set GREETING=", "echo [%GREETING%]"});
  const RunResult r = Batch("VARS.BAT");
  EXPECT_EQ(r.out,
            "hello $(touch made) there\n"
            "<hello $(touch made) there>\n"
            "<hello $(touch made) there>\n"
            "hello $(touch made) there\n"
            "[]\n");
  // The file would exist if any of the lines had run the substitution.
  EXPECT_FALSE(fs::exists(Work() / "made"));
}

// Each drive keeps its own directory: "cd c:\" given on D: moves only C:, so the following "c:"
// lands in the root and not in Docs. A host path is accepted by cd too and here leads back to D:.
TEST_F(BatchPlayTest, CdAndDrivesMoveTheLinesThatFollow) {
  fs::create_directories(Work() / "Docs" / "letters");
  fs::create_directories(dir_ / "other");
  env_["VELMDRIVES"] = "C=" + Work().string() + ";D=" + (dir_ / "other").string();
  WriteBatch("MOVE.BAT", {"@echo off", "cd docs\\LETTERS", "pwd", "cd", "cd ..", "pwd", "d:",
                          "pwd", "cd c:\\", "c:", "pwd", "cd " + (dir_ / "other").string(), "pwd",
                          "cd \\nothing", "e:"});
  const RunResult r = Batch("MOVE.BAT");
  // Resolved first, since the temporary directory may lie behind a symbolic link.
  const std::string work = fs::canonical(Work()).string();
  const std::string other = fs::canonical(dir_ / "other").string();
  EXPECT_EQ(r.out, work + "/Docs/letters\nC:\\DOCS\\LETTERS\n" + work + "/Docs\n" + other + "\n" +
                       work + "\n" + other + "\n");
  EXPECT_EQ(r.err, "Invalid directory\nInvalid drive\n");
}

// The if passes the 7 on untouched; then false sets 1, and the last command's status wins.
TEST_F(BatchPlayTest, ACommandsExitStatusIsTheErrorlevelTheLauncherEndsWith) {
  WriteBatch("LAST.BAT", {"@sh -c \"exit 7\"", "@if errorlevel 7 echo seven", "@false"});
  const RunResult r = Batch("LAST.BAT");
  EXPECT_EQ(r.out, "seven\n");
  EXPECT_EQ(r.exitCode, 1);  // false's status
}

// $$ is the shell that runs the line, so the command dies of the interrupt and the launcher asks.
// Keys other than Y and N are passed over: of "x?n" only the n counts, shown as a capital.
TEST_F(BatchPlayTest, CtrlCInACommandAsksWhetherToTerminate) {
  WriteBatch("STOP.BAT", {"@echo off", "echo before", "kill -INT $$", "echo after"});
  RunResult r = Batch("STOP.BAT", {}, "x?n");
  EXPECT_EQ(r.out, "before\n\nTerminate batch job (Y/N)? N\nafter\n");
  EXPECT_EQ(r.exitCode, 128 + 2);  // the interrupted command's status
  r = Batch("STOP.BAT", {}, "y");
  EXPECT_EQ(r.out, "before\n\nTerminate batch job (Y/N)? Y\n");
  EXPECT_EQ(r.exitCode, 130);
}

// With only goto running there is no child to be interrupted, so the launcher has to notice the
// signal between lines. If it did not, this test would hang, as Run waits without a time limit.
TEST_F(BatchPlayTest, CtrlCBetweenCommandsStopsALoopOfInternalCommands) {
  // The background job interrupts the launcher itself ($PPID) while it loops on goto.
  WriteBatch("LOOP.BAT", {"@echo off", "(sleep 0.3; kill -INT $PPID) &", ":again", "goto again"});
  const RunResult r = Batch("LOOP.BAT", {}, "y");
  EXPECT_EQ(r.out, "\nTerminate batch job (Y/N)? Y\n");
  EXPECT_EQ(r.exitCode, 130);
}

TEST_F(BatchPlayTest, PauseWaitsForAKey) {
  WriteBatch("WAIT.BAT", {"@pause", "@echo went on"});
  // The key itself is not echoed; only a line end follows the prompt.
  EXPECT_EQ(Batch("WAIT.BAT", {}, "k").out, "Press any key to continue . . .\nwent on\n");
}

TEST_F(BatchPlayTest, NoInternalCommandReachesTheHost) {
  // A program on PATH under each command's name tells on any line the interpreter passes on.
  const fs::path bin = dir_ / "bin";
  fs::create_directories(bin);
  const std::vector<std::string> names = {"rem",  "echo", "echo.", "cd",   "cd..", "chdir", "set",
                                          "cls",  "goto", "if",    "call", "shift", "pause"};
  for (const std::string& name : names) {
    std::ofstream(bin / name) << "#!/bin/sh\necho " << name << " >> \"" << (dir_ / "leaked").string()
                              << "\"\n";
    // Without the execute bit the decoys could not run, and the test would pass without proving
    // anything.
    fs::permissions(bin / name, fs::perms::owner_all);
  }
  // The decoys come first, so they win over real programs such as echo.
  env_["PATH"] = bin.string() + ":/usr/bin:/bin";
  fs::create_directories(Work() / "sub");
  WriteBatch("SUB.BAT", {"@shift"});
  // The directory changes end in the root again, where "call sub" has to find SUB.BAT beside the
  // directory of the same name.
  WriteBatch("ALL.BAT", {"@echo off", "REM a remark", "rem", "echo.", "Echo.text", "cd sub",
                         "cd..", "chdir sub", "CHDIR\\", "cd\\", "set NAME=value", "Set",
                         "cls", "goto next", ":next", "if a==a rem", "if not a==b cls", "call sub",
                         "shift", "pause", "c:", "C:"});
  const RunResult r = Batch("ALL.BAT", {"one"}, "k");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(fs::exists(dir_ / "leaked")) << ReadFile("../leaked");
}

TEST_F(BatchPlayTest, LinesEndWithCrLfOrLfAndCtrlZEndsTheText) {
  // The third line has no line end before the Ctrl+Z and must still run.
  WriteFile("MIXED.BAT", "@echo one\n@echo two\r\n@echo three\x1A@echo gone\r\n");
  EXPECT_EQ(Batch("mixed").out, "one\ntwo\nthree\n");
}

}  // namespace
}  // namespace velmora::launchertest
