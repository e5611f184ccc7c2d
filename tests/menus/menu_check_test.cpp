// velmora-check's core: what it prints for a file's messages, notes and ends, and its status.
#include "menus/menu_check.h"

#include <gtest/gtest.h>

#include <sstream>

#include "loader_fixture.h"
#include "runwide/settings.h"
#include "support/untrusted_files.h"

namespace velmora {
namespace {

class MenuCheckTest : public LoaderTest {
 protected:
  // Writes the lines as C:\TEST.DEF and returns the status of the check. CheckMenuFile takes two
  // names: the first is opened on the test drive, the second stands in front of the printed lines.
  int Check(const std::vector<std::string>& lines, int rows = 25) {
    WriteDef(lines);
    // Several tests call this more than once; without the reset, text from an earlier call would
    // still be found in out.
    out.str("");
    return CheckMenuFile("TEST.DEF", "menus/test.def", rows, out);
  }
  std::ostringstream out;
};

TEST_F(MenuCheckTest, ACleanFileGivesTheSummaryAndStatusZero) {
  // "File" and "Edit" take 4 + 4 = 8 columns of the bar. A bar title is no entry, and the
  // separator is counted apart but still fills a row: the longer menu has 3 rows, and 3 + 6 = 9.
  EXPECT_EQ(Check({"DEF", "%File", "%List", "%-", "%Copy", "DEF", "%Edit", "%Letter"}), 0);
  EXPECT_EQ(out.str(),
            "menus/test.def: menu 1 \"File\": 2 entries, 1 separator\n"
            "menus/test.def: menu 2 \"Edit\": 1 entry\n"
            "menus/test.def: 2 menus, 3 entries, menu bar 8 of 58 columns, 9 of 25 screen rows "
            "needed\n");
}

TEST_F(MenuCheckTest, EachMessageWithItsLineAndStatusOne) {
  std::vector<std::string> lines = {"DEF", "%File"};
  for (int k = 1; k <= 20; ++k) lines.push_back("%E" + std::to_string(k));
  EXPECT_EQ(Check(lines), 1);
  EXPECT_EQ(out.str().substr(0, out.str().find('\n') + 1),
            "menus/test.def:22: ERROR: TEST.DEF: Too many %TITLEs MAX=(#Screen rows - 6 or  19) "
            "Truncating\n");
  // The same file fits a screen of 50 rows.
  EXPECT_EQ(Check(lines, 50), 0);
}

TEST_F(MenuCheckTest, PasswordsInPlainTextOrUnusableHashesAreWarnedAbout) {
  const std::string hash = "$y$j9T$F5Jx5fExrKuPp53xLKQ..1$XAMs.8CddJv9ch4T0AAy2W.KvNfmuPEmQ/Zpy.dXN90";
  EXPECT_EQ(Check({"DEF", "%File", "%Plain", "PASS=Open Sesame", "+A", "%Hashed", "pass=" + hash, "+B",
                   "%Weak", "PASS=$1$saltsalt$sXxA/npjPJ7ngd9BoIdov1", "+C", "%Cut",
                   "PASS=" + hash.substr(0, 40), "+D", "%Empty", "PASS=", "+E"}),
            0);
  const std::string text = out.str();
  EXPECT_NE(text.find("menus/test.def:4: warning: PASS= holds its password in plain text"), std::string::npos)
      << text;
  EXPECT_NE(text.find("menus/test.def:10: warning: PASS= holds a hash of an old, weak method"), std::string::npos)
      << text;
  EXPECT_NE(text.find("menus/test.def:13: warning: PASS= holds no hash that this system's crypt can check"),
            std::string::npos)
      << text;
  // Only those three.
  size_t warnings = 0;
  for (size_t at = text.find("warning:"); at != std::string::npos; at = text.find("warning:", at + 1)) ++warnings;
  EXPECT_EQ(warnings, 3u) << text;
}

TEST_F(MenuCheckTest, NotesDoNotChangeTheStatus) {
  EXPECT_EQ(Check({"!Help before any menu", "DEF", "%File", "HI=7"}), 0);
  EXPECT_NE(out.str().find("menus/test.def:1: note: "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("menus/test.def:4: note: HI=7 lies outside the title \"File\""),
            std::string::npos)
      << out.str();
}

TEST_F(MenuCheckTest, AFileMixingUtf8AndCodePageBytesIsNotedAtItsFirstCodePageByte) {
  EXPECT_EQ(Check({"DEF", "%Caf\u00E9", "%\xC4\xC4 Tools"}), 0);
  EXPECT_NE(out.str().find("menus/test.def:3: note: this line has bytes that are not UTF-8, though "
                           "the file holds UTF-8 characters: the file is read as code page 437"),
            std::string::npos)
      << out.str();
  // Read as code page: the UTF-8 letter is two PC characters, printed back in UTF-8.
  EXPECT_NE(out.str().find("menu 1 \"Caf\u251C\u2310\""), std::string::npos) << out.str();

  // A UTF-8 file and an old one with box pieces alone say nothing of it.
  for (const std::string& title : {"%Caf\u00E9", "%\xC9\xCD\xCD\xBB"}) {
    EXPECT_EQ(Check({"DEF", title}), 0);
    EXPECT_EQ(out.str().find("note"), std::string::npos) << out.str();
  }
  // Check empties out each time, so this sees the output for the last title alone: its four code
  // page bytes come out as box pieces in UTF-8.
  EXPECT_NE(out.str().find("menu 1 \"\u2554\u2550\u2550\u2557\""), std::string::npos) << out.str();
}

TEST_F(MenuCheckTest, TheEndsOfTheShell) {
  EXPECT_EQ(Check({"DEF", "%" + std::string(59, 'B')}), 1);
  EXPECT_NE(out.str().find("menus/test.def: the shell ends with this screen:\n    DEF file=TEST.DEF\n"),
            std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("    permitted is 58, and you have  59  in your file.\n"), std::string::npos);

  EXPECT_EQ(Check({"%File"}), 1);
  EXPECT_EQ(out.str(),
            "menus/test.def: ERROR: TEST.DEF: NO DEF Declarations found...... Invalid .DEF file.  "
            "Terminating.\n"
            "menus/test.def: the shell ends here.\n");

  // A file without a single byte ends with a read error, not with the message about missing DEF
  // lines that the file above gets.
  drives().Write('C', "TEST.DEF", "");
  out.str("");
  EXPECT_EQ(CheckMenuFile("TEST.DEF", "menus/test.def", 25, out), 1);
  EXPECT_EQ(out.str(), "menus/test.def: the shell ends: Error On Initialization: Input past end\n");

  out.str("");
  // Nobody can answer the question for another file here, so the check prints it and then ends as
  // the shell does when no file is chosen.
  EXPECT_EQ(CheckMenuFile("GONE.DEF", "gone.def", 25, out), 1);
  EXPECT_EQ(out.str(),
            "gone.def: the shell asks for another file: GONE.DEF Menu File Not Found/Error. Enter "
            "File to Load: (*.DEF)\n"
            "gone.def: the shell ends: Definition File Unspecified\n");
}

// The check loads the file as the shell would, so it refuses what the shell refuses.
TEST_F(MenuCheckTest, AFileTheShellWouldNotTrustIsReported) {
  // The lines themselves are sound, so the group's write permission added next is the one reason
  // for the refusal.
  WriteDef({"DEF", "%File", "%List"});
  AddMode(drives().Host('C', "TEST.DEF"), S_IWGRP);
  out.str("");
  EXPECT_EQ(CheckMenuFile("TEST.DEF", "menus/test.def", 25, out), 1);
  EXPECT_EQ(out.str(),
            "menus/test.def: FILE NOT TRUSTED: TEST.DEF: Not used: others may write to it\n"
            "menus/test.def: the shell ends: Error On Initialization: Access denied\n");
}

TEST_F(MenuCheckTest, EntriesWhoseSearchLandsOnAnotherLineAreNoted) {
  EXPECT_EQ(Check({"DEF", "%Files", "%Edit files", "+edit", "%Edit", "+vi", "%Files", "+ls",
                   "%COPY X", "%" + std::string(80, 'L'), "DEF", "%Tools", "%Copy ?"}),
            0);
  const std::string text = out.str();
  EXPECT_NE(text.find("menus/test.def:3: note: choosing \"Edit\" runs the lines after \"%Edit files\""),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("menus/test.def:2: note: the title \"Files\" is used more than once"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("menus/test.def:9: note: choosing \"Copy ?\" runs the lines after \"%COPY X\""),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("LLLL"), std::string::npos) << text;  // cut, but found by its start
  // "Edit files" reaches its own line first, so it gets no note; the later "%Edit" is too short to
  // match it.
  EXPECT_EQ(text.find("choosing \"Edit files\""), std::string::npos) << text;
}

TEST_F(MenuCheckTest, AnAutomaticEntryIsReportedAndNothingIsWritten) {
  TheSettings().ResumeEnabled = 0;  // the shell would switch it on and save the settings
  EXPECT_EQ(Check({"!AUTO!", "+date", "DEF", "%File"}), 0);
  EXPECT_NE(out.str().find("automatic entry"), std::string::npos);
  // Only the menu file is there afterwards: no configuration file, no batch file.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(drives().Host('C')))
    names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"TEST.DEF"});
}

}  // namespace
}  // namespace velmora
