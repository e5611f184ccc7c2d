// The example menu: it loads without a message, every entry can be run and has its help.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "console/text_utils.h"
#include "help/autohelp.h"
#include "menus/find_entry_line.h"
#include "menus/loader_fixture.h"
#include "menus/menu_check.h"

namespace velmora {
namespace {

// Checks the shipped example menu and its help file against the real loader, menu checker, entry
// search and help lookup. SetUp() copies both files to C: and loads the menu, and a failure there
// stops the test before its body runs. The tests then read the loaded model and the raw source
// lines. EachEntry() drives the checks on single entries, giving each selectable one by menu and
// entry number so that its title can be followed into both files.
class ExampleMenuTest : public LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    for (const char* name : {"VELMORA.DEF", "VELMORA.HLP"}) {
      std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
      std::string bytes(std::istreambuf_iterator<char>(in), {});
      ASSERT_FALSE(bytes.empty()) << name;
      drives().Write('C', name, bytes);
    }
    fileName = "VELMORA.DEF";
    ASSERT_TRUE(LoadWritten());
    ASSERT_TRUE(report.messages.empty());
  }
  // Calls f(menu, entry) for each entry that can be chosen.
  template <class F>
  void EachEntry(F f) {
    // Menus count from 0 and entries from 1. The first empty title ends a menu, and separators are
    // passed over because they cannot be chosen.
    for (int j = 0; j < model.MenuCount; ++j)
      for (int k = 1; k <= model.EntryLimit && !model.Titles(k, j).empty(); ++k)
        if (model.Titles(k, j) != kSeparatorTitle) f(j, k);
  }
};

TEST_F(ExampleMenuTest, VelmoraCheckFindsNothingToReport) {
  std::ostringstream out;
  EXPECT_EQ(CheckMenuFile("VELMORA.DEF", "VELMORA.DEF", 25, out), 0) << out.str();
  EXPECT_EQ(out.str().find("ERROR"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("note:"), std::string::npos) << out.str();
  // An exact count: adding a menu to the example means changing this text too.
  EXPECT_NE(out.str().find("3 menus"), std::string::npos) << out.str();
}

TEST_F(ExampleMenuTest, EveryLineEndsWithCrLf) {
  const std::string bytes = drives().Read('C', "VELMORA.DEF");
  size_t lineNumber = 1;
  for (size_t at = 0; (at = bytes.find('\n', at)) != std::string::npos; ++at, ++lineNumber)
    ASSERT_TRUE(at > 0 && bytes[at - 1] == '\r') << "line " << lineNumber;
  // The loop checks the line feeds it finds, so a last line without one would slip past it.
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

TEST_F(ExampleMenuTest, ShowsTheFeaturesOfTheFormat) {
  EXPECT_GE(model.MenuCount, 3);
  EXPECT_FALSE(model.TitleLine.empty());
  bool separator = false;
  for (int j = 0; j < model.MenuCount; ++j)
    for (int k = 1; k <= model.EntryLimit; ++k) separator |= model.Titles(k, j) == kSeparatorTitle;
  EXPECT_TRUE(separator);
  std::set<std::string> kinds;
  // A kind counts when a line starts with it, and the set keeps it once however often it occurs.
  // All eight in the list must turn up.
  for (const std::string& line : source.Raw) {
    for (const char* kind : {"?", "+", "REQUIRED", "OKBOX=", "YORN=", "SCROLLBOX=", "HI=", "!"})
      if (line.rfind(kind, 0) == 0) kinds.insert(kind);
  }
  EXPECT_EQ(kinds.size(), 8u);
}

TEST_F(ExampleMenuTest, EveryEntryIsFoundByItsTitleAndComesBackToTheMenus) {
  EachEntry([&](int j, int k) {
    const std::string title = model.Titles(k, j);
    // GoBatch runs the lines after the first line holding "%" and the title, in any case.
    int count = source.LineCount();
    FindEntryLine(source.Raw, 1, count, "%" + title);
    ASSERT_GE(count, 0) << title;
    const int at = 1 + count;
    // The search accepts a line that merely contains the text: for an entry "Edit", an earlier
    // "%Edit file" would be found first and the wrong lines run.
    EXPECT_EQ(source.Raw[size_t(at)], "%" + title) << title << ": found an earlier line";
    // The entry's lines reach up to the next one starting with "%", and the last "+" command among
    // them must lead back to the menus.
    std::string lastCommand;
    for (int i = at + 1; i <= source.LineCount() && source.Raw[size_t(i)].rfind('%', 0) != 0; ++i)
      if (source.Raw[size_t(i)].rfind('+', 0) == 0) lastCommand = source.Raw[size_t(i)];
    EXPECT_EQ(lastCommand, "+MENU") << title;
  });
}

TEST_F(ExampleMenuTest, EveryEntryHasAHelpLineAHotLetterOfItsOwnAndAHelpTopic) {
  // Keyed by menu and letter, so two menus may share a letter but one menu may not use it twice.
  std::set<std::pair<int, char>> hotLetters;
  EachEntry([&](int j, int k) {
    const std::string title = model.Titles(k, j);
    EXPECT_FALSE(model.HelpTexts(k, j).empty()) << title;
    // The high byte of the word is the letter's offset in the title: 0x0200 gives 2, the third
    // character. Upper case makes "e" and "E" clash.
    const char hot = char(std::toupper(title[size_t(model.HiWords(k, j) >> 8)]));
    EXPECT_TRUE(hotLetters.insert({j, hot}).second) << title << ": hot letter " << hot << " twice";

    // F1 looks up "%" and the title; the first occurrence must be the topic's own line.
    auto items = std::make_unique<DialogItems>();
    ListLines lines(51);
    int firstLine = 1, status = -1;
    AutoHelp(25, firstLine, "VELMORA.HLP", "%" + title, 0, 1, status, *items, lines);
    EXPECT_EQ(status, HelpFound) << title;
    EXPECT_EQ(TrimText((*items)[1][1].Caption.Trimmed()), title) << title;
    const std::string help = drives().Read('C', "VELMORA.HLP");
    // Starts one byte before the topic to include the line end there; that line feed, "%", CR and
    // LF are the 4 added to the title's length. A topic therefore cannot stand on the file's first
    // line.
    EXPECT_EQ(help.substr(help.find("%" + title) - 1, title.size() + 4), "\n%" + title + "\r\n")
        << title;
  });
}

TEST_F(ExampleMenuTest, TheScrollBoxTopicExists) {
  auto items = std::make_unique<DialogItems>();
  ListLines lines(51);
  int firstLine = 1, status = -1;
  AutoHelp(25, firstLine, "VELMORA.HLP", "%Writing your own menus", 0, 1, status, *items, lines);
  EXPECT_EQ(status, HelpFound);
  // Reaching the limit would mean that the text may have been cut.
  EXPECT_LT((*items)[1][2].LastLine, kHelpMaxLines);  // shown whole
}

}  // namespace
}  // namespace velmora
