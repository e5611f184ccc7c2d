// velmora around a menu shell: a fake shell script writes the batch files as the real one does,
// and the launcher plays them, starts the shell again on MENU and ends after the farewell.
#include <sys/stat.h>

#include "launcher/launcher_run.h"

namespace velmora::launchertest {
namespace {

// The fake shell: run n logs its words, then runs the shell code of step n, which writes the
// batch files (owner-only, under a new name renamed into place, as the shell does) into $TMPDIR2
// or the current directory.
class MenuLoopTest : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    env_["STATE"] = dir_.string();
  }

  // step[n] is the shell code of run n + 1; "write NAME LINE..." helpers are defined for it.
  void FakeShell(const std::vector<std::string>& steps) {
    std::string script =
        "#!/bin/sh\n"
        "umask 077\n"
        "n=$(cat \"$STATE/count\" 2>/dev/null || echo 0); n=$((n + 1)); echo $n >\"$STATE/count\"\n"
        "echo \"run $n:$(printf ' %s' \"$@\")\" >>\"$STATE/log\"\n"
        "write() { f=$1; shift; printf '%s\\r\\n' \"$@\" >\"$f.new\" && mv \"$f.new\" \"$f\"; }\n"
        "case $n in\n";
    for (size_t i = 0; i < steps.size(); ++i)
      script += std::to_string(i + 1) + ") " + steps[i] + " ;;\n";
    script += "esac\n";
    shell_ = dir_ / "fake-shell";
    std::ofstream(shell_) << script;
    fs::permissions(shell_, fs::perms::owner_all);
  }

  RunResult Launch(const std::vector<std::string>& words = {}, const std::string& input = "") {
    std::vector<std::string> args = {"--shell", shell_.string()};
    args.insert(args.end(), words.begin(), words.end());
    return Run(args, input);
  }

  std::string Log() const {
    std::ifstream in(dir_ / "log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path shell_;
};

// The farewell batch file as the shell writes it when the user leaves.
const std::string kFarewell =
    "write SHELL.BAT 'echo off' 'echo Type VELMORA or MENU [ENTER] to restart the menu shell.';"
    " write TEMPVELM.BAT SHELL";

TEST_F(MenuLoopTest, MenuStartsTheShellAgainAndTheFarewellEndsTheLauncher) {
  FakeShell({"write SHELL.BAT '@echo off' 'echo editing %1' 'MENU IGNOREAUTO' 'echo never';"
             " write TEMPVELM.BAT 'SHELL  LETTER.TXT'",
             "write SHELL.BAT '@echo second' velmora; write TEMPVELM.BAT SHELL",
             kFarewell});
  const RunResult r = Launch({"DEBUG", "NOFILL"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The first run gets the launcher's words, each later one the words after MENU.
  EXPECT_EQ(Log(), "run 1: DEBUG NOFILL\nrun 2: IGNOREAUTO\nrun 3: \n");
  EXPECT_EQ(r.out,
            "editing LETTER.TXT\n"
            "second\n"
            "Type VELMORA or MENU [ENTER] to restart the menu shell.\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(MenuLoopTest, AnswersReachTheCommandAsLiteralWordsAndCreateNothing) {
  // The shell doubles an answer's "%" in TEMPVELM.BAT: 100%% is the answer 100%. The tenth
  // answer comes after a shift.
  FakeShell({"write SHELL.BAT \"@printf '<%%s>\\\\n' %1 %2 %3 %4 %5 %6 %7 %8 %9\" @shift \"@printf '<%%s>\\n' %9\";"
             " write TEMPVELM.BAT 'SHELL  $(touch${IFS}made) `touch${IFS}made` a|touch${IFS}made"
             " a>made * ~ ;touch${IFS}made&&touch${IFS}made $HOME it'\\''s 100%%'"});
  const RunResult r = Launch();
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "<$(touch${IFS}made)>\n<`touch${IFS}made`>\n<a|touch${IFS}made>\n<a>made>\n<*>\n<~>\n"
            "<touch${IFS}made&&touch${IFS}made>\n<$HOME>\n<it's>\n<100%>\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"SHELL.BAT", "TEMPVELM.BAT"}));
}

TEST_F(MenuLoopTest, AnAnswerThatIsADosPathReachesTheCommandAsItsHostPath) {
  WriteFile("Docs/Letter.txt", "Dear reader\n");
  FakeShell({"write SHELL.BAT '@cat %1'; write TEMPVELM.BAT 'SHELL  C:\\DOCS\\LETTER.TXT'"});
  const RunResult r = Launch();
  EXPECT_EQ(r.out, "Dear reader\n") << r.err;
}

TEST_F(MenuLoopTest, PathTwoComesFromThePathsFileOrTheEnvironment) {
  fs::create_directories(Work() / "tmp");
  FakeShell({"cd tmp && write SHELL.BAT '@echo from %0' && write TEMPVELM.BAT 'C:\\TMP\\SHELL'"});
  WriteFile("PATHS.USR", "' the temporary files\r\nvelmtmp = c:\\tmp ' scratch\r\n");
  RunResult r = Launch();
  EXPECT_EQ(r.out, "from C:\\TMP\\SHELL\n") << r.err;

  fs::remove(Work() / "PATHS.USR");
  fs::remove(dir_ / "count");
  env_["VELMTMP"] = "C:\\TMP";
  r = Launch();
  EXPECT_EQ(r.out, "from C:\\TMP\\SHELL\n") << r.err;
}

TEST_F(MenuLoopTest, APathsFileTheLauncherCannotReadStopsIt) {
  // The shell read it; by the time the launcher looks, it has grown past 50 lines.
  std::string lines;
  for (int n = 0; n < 51; ++n) lines += "' comment\r\n";
  FakeShell({"write SHELL.BAT '@touch ran'; write TEMPVELM.BAT SHELL; printf \"" + lines +
             "\" >PATHS.USR"});
  const RunResult r = Launch();
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err,
            "velmora: the program paths cannot be read (PATHS.USR): TEMPVELM.BAT is not played\n");
  EXPECT_FALSE(fs::exists(Work() / "ran"));
}

// The launcher finds path 2 through the paths file as the shell does, under the same rule: one
// someone else could have written (here made so after the shell read it) names no batch file.
TEST_F(MenuLoopTest, APathsFileOthersCouldHaveWrittenStopsIt) {
  std::vector<std::pair<const char*, const char*>> cases = {
      {"writable by the group", "chmod g+w PATHS.USR"},
      {"writable by all", "chmod o+w PATHS.USR"},
  };
  if (geteuid() == 0) cases.push_back({"another user's", "chown 65534 PATHS.USR"});
  for (const auto& [what, change] : cases) {
    SCOPED_TRACE(what);
    fs::remove(dir_ / "count");
    fs::remove(Work() / "ran");
    WriteFile("PATHS.USR", "VELMTMP=C:\\\r\n");
    fs::permissions(Work() / "PATHS.USR", fs::perms(0644));
    FakeShell({std::string("write SHELL.BAT '@touch ran'; write TEMPVELM.BAT SHELL; ") + change});
    const RunResult r = Launch();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "velmora: the program paths cannot be read (PATHS.USR): TEMPVELM.BAT is not played\n");
    EXPECT_FALSE(fs::exists(Work() / "ran"));
  }
}

TEST_F(MenuLoopTest, BatchFilesOthersMayWriteAreRefusedAndNothingRuns) {
  struct Case {
    const char* what;
    std::string step;
    const char* named;
  };
  const std::vector<Case> cases = {
      {"TEMPVELM.BAT writable by the group",
       "write SHELL.BAT '@touch ran'; write TEMPVELM.BAT SHELL; chmod g+w TEMPVELM.BAT",
       "TEMPVELM.BAT is not played: others may write to it"},
      {"TEMPVELM.BAT writable by all",
       "write SHELL.BAT '@touch ran'; write TEMPVELM.BAT SHELL; chmod o+w TEMPVELM.BAT",
       "TEMPVELM.BAT is not played: others may write to it"},
      {"SHELL.BAT writable by the group",
       "write SHELL.BAT '@touch ran'; write TEMPVELM.BAT '@touch ran0' SHELL; chmod g+w SHELL.BAT",
       "SHELL.BAT is not played: others may write to it"},
      {"TEMPVELM.BAT a symbolic link",
       "write REAL.BAT '@touch ran'; ln -s REAL.BAT TEMPVELM.BAT",
       "TEMPVELM.BAT is not played: it is a symbolic link"},
      {"TEMPVELM.BAT a pipe", "mkfifo TEMPVELM.BAT",
       "TEMPVELM.BAT is not played: it is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto& e : fs::directory_iterator(Work())) fs::remove(e.path());
    fs::remove(dir_ / "count");
    FakeShell({c.step});
    const RunResult r = Launch();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(fs::canonical(Work()).string() + "/" + c.named), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(Work() / "ran"));
    // Only the lines before the transfer to the refused file have run.
    EXPECT_EQ(fs::exists(Work() / "ran0"), std::string(c.what).rfind("SHELL.BAT", 0) == 0);
  }
}

TEST_F(MenuLoopTest, ABatchFileOfAnotherUserIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  FakeShell({"write SHELL.BAT '@touch ran'; write TEMPVELM.BAT SHELL; chown 65534 TEMPVELM.BAT"});
  const RunResult r = Launch();
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("TEMPVELM.BAT is not played: it belongs to another user"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(Work() / "ran"));
}

TEST_F(MenuLoopTest, TheShellsFailureOrSignalEndsTheLauncherAndNothingIsPlayed) {
  FakeShell({"write SHELL.BAT '@touch ran'; write TEMPVELM.BAT SHELL; exit 53"});
  RunResult r = Launch();
  EXPECT_EQ(r.exitCode, 53);
  EXPECT_FALSE(fs::exists(Work() / "ran"));

  fs::remove(dir_ / "count");
  FakeShell({"write SHELL.BAT '@touch ran'; write TEMPVELM.BAT SHELL; kill -TERM $$"});
  r = Launch();
  EXPECT_EQ(r.exitCode, 128 + SIGTERM);
  EXPECT_EQ(r.err, "velmora: velmora-shell was killed by signal 15 (Terminated)\n");
  EXPECT_FALSE(fs::exists(Work() / "ran"));
}

TEST_F(MenuLoopTest, ABatchFileTheShellDidNotWriteThisRunIsNotPlayedAgain) {
  // The shell ended with 0 without choosing an entry (an orderly stop): the last entry's
  // batch files are still there and must not run a second time.
  WriteBatch("SHELL.BAT", {"@touch ran"});
  WriteBatch("TEMPVELM.BAT", {"SHELL"});
  FakeShell({"true"});
  const RunResult r = Launch();
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(fs::exists(Work() / "ran"));
}

TEST_F(MenuLoopTest, TheShellBesideTheLauncherRunsNeverOneOnPath) {
  fs::create_directories(dir_ / "bin");
  std::ofstream(dir_ / "bin" / "velmora-shell") << "#!/bin/sh\ntouch \"$STATE/impostor\"\n";
  fs::permissions(dir_ / "bin" / "velmora-shell", fs::perms::owner_all);
  env_["PATH"] = (dir_ / "bin").string() + ":/usr/bin:/bin";
  // The real shell beside the launcher refuses to run without a terminal.
  // (So under sshd without a terminal no menu starts: the shell's one line and its status.)
  const RunResult r = Run({});
  EXPECT_EQ(r.exitCode, 125);
  EXPECT_NE(r.err.find("velmora-shell: standard input and output must be a terminal"), std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "impostor"));
}

TEST_F(MenuLoopTest, HelpVersionAndUnknownOptions) {
  RunResult r = Run({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  for (const char* part : {"Usage: velmora", "--batch FILE", "VELMTMP", "VELMDRIVES", "Exit status"})
    EXPECT_NE(r.out.find(part), std::string::npos) << part;
  r = Run({"--version"});
  EXPECT_EQ(r.out, "velmora (Velmora) 2.40\n");
  r = Run({"--colour"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "velmora: unknown option --colour (see velmora --help)\n");
  // As a login shell: a command ssh hands over is refused, not run.
  r = Run({"-c", "touch made"});
  EXPECT_EQ(r.exitCode, 126);
  EXPECT_EQ(r.err, "velmora: this account runs the menus only: a command given with -c is not run\n");
  EXPECT_FALSE(fs::exists(Work() / "made"));
  r = Run({"--batch"});
  EXPECT_EQ(r.exitCode, 2);
  r = Run({"--batch", "NOFILE"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "velmora: NOFILE: no such batch file\n");
}

TEST_F(MenuLoopTest, OptionMistakesAreNamedWithStatus2) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"--shell"}, "velmora: --shell needs a program\n"},
      {{"--shell="}, "velmora: --shell needs a program\n"},
      {{"-x"}, "velmora: unknown option -x (see velmora --help)\n"},
      {{"--help=me"}, "velmora: unknown option --help=me (see velmora --help)\n"},
      {{"--shell", "x", "--nope", "DEBUG"}, "velmora: unknown option --nope (see velmora --help)\n"},
  };
  for (const Case& c : cases) {
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args[0];
    EXPECT_EQ(r.err, c.err) << c.args[0];
  }
}

TEST_F(MenuLoopTest, BatchModeReportsAMenuLineInsteadOfStartingTheShell) {
  WriteBatch("TRY.BAT", {"@echo trying", "@sh -c \"exit 4\"", "@MENU", "@echo never"});
  const RunResult r = Batch("TRY.BAT");
  EXPECT_EQ(r.out, "trying\n");
  EXPECT_EQ(r.err, "velmora: a MENU line: the menu shell would start again here\n");
  EXPECT_EQ(r.exitCode, 4);
}

}  // namespace
}  // namespace velmora::launchertest
