// ConfigStartup: the completed file names, loading, and the first-use question answered both ways.
#include <filesystem>
#include <string>

#include "console/mouse.h"
#include "dialogic/engine.h"
#include "platform/keys.h"
#include "platform/program_end.h"
#include "runwide/program_paths.h"
#include "runwide/settings.h"
#include "shell/settings_file.h"
#include "support/boxes_test.h"
#include "support/temp_drives.h"

namespace velmora {
namespace {

// Runs ConfigStartup from bare file names to its three outcomes: an existing file is loaded, a
// missing one is created after a yes, or the program ends after a no. Answer() must be called
// before Start(), because the question is asked inside ConfigStartup and its key has to be waiting
// by then. Start() resets the three names on each call, since ConfigStartup completes them in
// place, and turns a ProgramEnd into its exit code. What the idle handler saw stays in the fixture
// for the checks that follow.
class ConfigStartupTest : public BoxesTest {
 protected:
  void SetUp() override {
    BoxesTest::SetUp();
    items = std::make_unique<DialogItems>();
    lines.assign(51, "");
  }

  // Runs ConfigStartup with the standard names; the exit code when it ends the program, else -1.
  int Start(const ProgramPaths& paths) {
    resumeName = "VELMRES.FIL";
    helpName = "VELMORA.HLP";
    configName = "VELMORA.CNF";
    try {
      ConfigStartup(paths, resumeName, helpName, configName, *items, lines);
    } catch (const ProgramEnd& end) {
      return end.exitCode;
    }
    return -1;
  }
  // Answers the question with the key, keeping what the screen showed while it was asked.
  void Answer(const KeyStroke& key) {
    host().WhenIdle([this, key] {
      for (int row = 1; row <= 25; ++row) questionScreen += Row(row) + "\n";
      // Row 5, column 5 lies outside the question box, so it shows the fill behind it.
      backgroundAttr = Attr(5, 5);
      backgroundChar = Char(5, 5);
      host().Key(key);
    });
  }
  std::string Screen() const {
    std::string text;
    for (int row = 1; row <= 25; ++row) text += Row(row) + "\n";
    return text;
  }

  std::unique_ptr<DialogItems> items;
  ListLines lines;
  std::string resumeName, helpName, configName;
  std::string questionScreen;
  int backgroundAttr = 0, backgroundChar = 0;
};

TEST_F(ConfigStartupTest, NamesTakeTheirPathsAndAnExistingFileIsLoaded) {
  // Just the configuration directory is made. D:\TMP and D:\HLP do not exist, as completing the
  // other two names needs no directory.
  drives().MakeDir('D', "CFG");
  Settings saved;
  saved.ColourNormal = 30;
  TheSettings() = saved;
  SaveSettings("D:\\CFG\\VELMORA.CNF");
  // Back to the defaults, so the 30 checked below must come from the file.
  TheSettings() = Settings{};

  ProgramPaths paths;
  paths[kPathTemporary] = "D:\\TMP\\";
  paths[kPathHelp] = "D:\\HLP\\";
  paths[kPathConfig] = "D:\\CFG\\";
  EXPECT_EQ(Start(paths), -1);
  EXPECT_EQ(resumeName, "D:\\TMP\\VELMRES.FIL");
  EXPECT_EQ(helpName, "D:\\HLP\\VELMORA.HLP");
  EXPECT_EQ(configName, "D:\\CFG\\VELMORA.CNF");
  EXPECT_EQ(TheSettings(), saved);
  // The question is preceded by a tune, so no tune means that it was not asked.
  EXPECT_EQ(host().Tunes().size(), 0u) << "no question";
}

TEST_F(ConfigStartupTest, YesCreatesTheFileWithTheDefaults) {
  struct Case {
    const char* name;
    Adapter adapter;
    KeyStroke key;
  } cases[] = {
      {"Enter on a colour display", Adapter::Vga, CharKey('\r')},
      {"Alt+Y on a monochrome display", Adapter::Mda, AltKey('y')},
  };
  for (const Case& c : cases) {
    Reset(c.adapter);
    TempDrives tree;
    ResetForBoxes();
    questionScreen.clear();
    // 16 + 34 characters fill the password field. The new file must start from the defaults and
    // not from what is in memory, so this text has to be gone afterwards.
    TheSettings().ExitPassword = "left from before" + std::string(34, ' ');
    Answer(c.key);
    EXPECT_EQ(Start(ProgramPaths{}), -1) << c.name;

    EXPECT_NE(questionScreen.find(" Velmora v2.40 Dialog "), std::string::npos) << questionScreen;
    EXPECT_NE(questionScreen.find("Velmora Configuration file does not exist. Initialize?"),
              std::string::npos)
        << questionScreen;
    // The same fill is expected on the monochrome display, although the settings created there
    // hold 7 and 177: the question comes before the display's own colours apply.
    EXPECT_EQ(backgroundAttr, 113) << c.name << ": asked over the fill in 113";
    EXPECT_EQ(backgroundChar, 176) << c.name;
    EXPECT_EQ(host().Tunes().size(), 1u) << c.name << ": tune 1 before the question";
    // Row() gives an empty string for a blank row, so a cleared screen is 25 line ends.
    EXPECT_EQ(Screen(), std::string(25, '\n')) << c.name << ": the screen is cleared";

    Settings expected;
    const bool mono = c.adapter == Adapter::Mda;
    expected.ColourHiliteBar = mono ? 7 : 11;
    expected.ColourHotKey = mono ? 127 : 113;
    expected.BackgroundColour = mono ? 7 : 1;
    expected.BackgroundChar = mono ? 177 : 176;
    EXPECT_EQ(TheSettings(), expected) << c.name;
    // Spelled out as numbers because expected is built from Settings itself: a changed default
    // would alter both sides of the comparison above.
    EXPECT_EQ(TheSettings().Reserved4, -1);
    EXPECT_EQ(TheSettings().BlankMinutes, 3);
    EXPECT_EQ(TheSettings().ExitPassword, std::string(50, ' '));

    const auto file = tree.Host('C', "VELMORA.CNF");
    ASSERT_TRUE(std::filesystem::exists(file)) << c.name;
    EXPECT_EQ(std::filesystem::file_size(file), 256u);
    TheSettings() = Settings{};
    // With no paths given the name stays bare, and it reaches the file on C: checked above.
    LoadSettings("VELMORA.CNF");
    EXPECT_EQ(TheSettings(), expected) << c.name << ": the file holds the same values";
  }
}

TEST_F(ConfigStartupTest, NoExplainsShowsSupportAndEndsWithCode1) {
  struct Case {
    const char* name;
    KeyStroke key;
  } cases[] = {
      {"No", AltKey('n')},
      {"Esc", CharKey(27)},
  };
  for (const Case& c : cases) {
    Reset(Adapter::Vga);
    TempDrives tree;
    ResetForBoxes();
    // A batch file left from an earlier run, which ending here must remove.
    tree.Write('C', "TEMPVELM.BAT", "SHELL old\r\n");
    // The directory exists, so the missing file at the end is due to the answer and not to a
    // failed write.
    tree.MakeDir('D', "CFG");
    ProgramPaths paths;
    paths[kPathConfig] = "D:\\CFG\\";
    Answer(c.key);
    EXPECT_EQ(Start(paths), 1) << c.name;
    EXPECT_EQ(machine().exitCode, 1) << c.name;
    EXPECT_EQ(Row(1), "Velmora v2.40 - Cannot start without .CNF file.") << c.name;
    // The completed name is shown, with the path taken from kPathConfig.
    EXPECT_EQ(Row(2), "Selecting <OK> would have created: D:\\CFG\\VELMORA.CNF") << c.name;
    EXPECT_EQ(Row(3), "This is normal for first-time installation.") << c.name;
    EXPECT_NE(Screen().find("Velmora Technical Support"), std::string::npos) << Screen();
    EXPECT_FALSE(std::filesystem::exists(tree.Host('C', "TEMPVELM.BAT"))) << c.name;
    EXPECT_FALSE(std::filesystem::exists(tree.Host('D', "CFG/VELMORA.CNF"))) << c.name;
  }
}

}  // namespace
}  // namespace velmora
