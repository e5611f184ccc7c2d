// The adapter and sound chosen from the environment for a run on the terminal.
#include "platform/terminal/terminal_environment.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Hands the environment values to ChooseAdapter and SoundWanted as plain strings, null meaning
// unset, so the process environment is not touched. A known adapter name wins over both NO_COLOR
// and the terminal's colours. Without one, a non-empty NO_COLOR or a terminal lacking colours
// gives Mda, and otherwise the choice is Vga.
TEST(TerminalEnvironmentTest, AdapterFromVelmadapterNoColorAndTheTerminal) {
  struct Case {
    const char* velmadapter;
    const char* noColor;
    bool colours;
    Adapter expected;
  };
  // Empty strings count as unset for both variables, and the lower-case "hercules" row shows that
  // case does not matter.
  const Case cases[] = {
      {nullptr, nullptr, true, Adapter::Vga},
      {nullptr, nullptr, false, Adapter::Mda},
      {nullptr, "1", true, Adapter::Mda},
      {nullptr, "", true, Adapter::Vga},
      {"", nullptr, true, Adapter::Vga},
      {"MDA", nullptr, true, Adapter::Mda},
      {"hercules", nullptr, true, Adapter::Hercules},
      {"CGA", nullptr, true, Adapter::Cga},
      {"EGA", nullptr, true, Adapter::Ega},
      {"EGAMONO", nullptr, true, Adapter::EgaMono},
      {"VGA", "1", false, Adapter::Vga},
      {"VGAMONO", nullptr, true, Adapter::VgaMono},
      {"MCGA", nullptr, true, Adapter::Mcga},
  };
  for (const Case& c : cases) {
    // Filled beforehand, so the check below proves that a successful choice clears an old warning.
    std::string warning = "stale";
    EXPECT_EQ(ChooseAdapter(c.velmadapter, c.noColor, c.colours, warning), c.expected)
        << (c.velmadapter ? c.velmadapter : "(unset)") << " NO_COLOR "
        << (c.noColor ? c.noColor : "(unset)") << " colours " << c.colours;
    EXPECT_EQ(warning, "");
  }
}

TEST(TerminalEnvironmentTest, UnknownAdapterKeepsTheDefaultAndNamesTheChoices) {
  std::string warning;
  EXPECT_EQ(ChooseAdapter("SVGA", nullptr, true, warning), Adapter::Vga);
  EXPECT_EQ(warning,
            "VELMADAPTER=SVGA names no adapter (use one of MDA, HERCULES, CGA, EGA, EGAMONO, VGA, "
            "VGAMONO, MCGA); using VGA");
  // The fallback for an unknown name still follows NO_COLOR, so the warning has to name MDA this
  // time.
  EXPECT_EQ(ChooseAdapter("SVGA", "1", true, warning), Adapter::Mda);
  EXPECT_NE(warning.find("using MDA"), std::string::npos) << warning;
}

TEST(TerminalEnvironmentTest, VelmsoundOffSilences) {
  EXPECT_TRUE(SoundWanted(nullptr));
  EXPECT_TRUE(SoundWanted("on"));
  EXPECT_FALSE(SoundWanted("off"));
  EXPECT_FALSE(SoundWanted("OFF"));
}

}  // namespace
}  // namespace velmora
