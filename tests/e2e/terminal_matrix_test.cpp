// velmora-shell on the example menu under each terminal type and locale a user may have: the
// same keys, sent as that terminal sends them, must show the same screens and write the same
// files. libvterm renders every case as xterm would; what differs is what the shell chose to
// send for that TERM and what it decoded from that terminal's keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "harness/pty_session.h"
#include "harness/temp_folder.h"
#include "harness/terminal_keys.h"

namespace velmora::e2e {
namespace {

namespace fs = std::filesystem;

const std::string kShell = std::string(VELMORA_BIN_DIR) + "/velmora-shell";
constexpr const char* kQuestion = "Velmora Configuration file does not exist. Initialize?";

// How the terminal shows colours, and so how its screen compares with xterm-256color's.
enum class Colours {
  k256,   // the same palette indexes
  k8,     // bright foregrounds as bold with the colour's dark index
  kNone,  // the monochrome path, as xterm-256color shows it with NO_COLOR set
};

struct Case {
  const char* name;
  const char* term;
  bool utf8;  // C.UTF-8, or LANG=C with no other locale variable
  Colours colours;
  bool noColor = false;  // NO_COLOR=1
};

// What every case is compared with: xterm-256color in UTF-8, in colour or monochrome.
const Case kReference = {"xterm_256color", "xterm-256color", true, Colours::k256};
const Case kMonochromeReference = {"xterm_256color_NO_COLOR", "xterm-256color", true,
                                   Colours::kNone, true};

const Case kCases[] = {
    kReference,
    {"xterm", "xterm", true, Colours::k8},
    {"screen_256color", "screen-256color", true, Colours::k256},
    {"tmux_256color", "tmux-256color", true, Colours::k256},
    {"linux", "linux", true, Colours::k8},
    {"rxvt_unicode_256color", "rxvt-unicode-256color", true, Colours::k256},
    {"putty_256color", "putty-256color", true, Colours::k256},
    {"vt220", "vt220", true, Colours::kNone},
    {"LangC_xterm_256color", "xterm-256color", false, Colours::k256},
    {"LangC_linux", "linux", false, Colours::k8},
};

using Screen = std::vector<std::vector<ScreenCell>>;

// One step of the key script: keys (terminfo capabilities, or text), then what shows that the
// shell acted on them; a named step's screen is kept for the comparison.
struct Key {
  const char* capability;  // nullptr: text instead
  const char* text = "";
};
enum class Sign {
  kLit,    // the menu entry with this title is the highlighted one
  kShows,  // the text is on the screen
  kGone,   // the text is gone from the screen
  kExit,   // the shell ends
};
constexpr const char* kSignWords[] = {"the entry lit", "the text", "no more", "the end"};
struct Step {
  std::vector<Key> keys;
  Sign sign;
  const char* text = "";
  const char* snapshot = nullptr;
};

Key Cap(const char* capability) {
  return {capability};
}
Key Text(const char* text) {
  return {nullptr, text};
}

const std::vector<Step> kScript = {
    {{}, Sign::kLit, "List files here", "Files menu"},
    {{Cap("kcud1")}, Sign::kLit, "Show a file"},
    {{Cap("kend")}, Sign::kLit, "Disk space"},
    {{Cap("kcuu1")}, Sign::kLit, "Pick a file to show"},
    {{Cap("khome")}, Sign::kLit, "List files here"},
    {{Cap("kcuf1")}, Sign::kLit, "Date and time", "System menu"},
    {{Cap("kf1")}, Sign::kShows, "Shows today's date and the time of day", "help window"},
    {{Text("\x1b")}, Sign::kGone, "Shows today's date and the time of day"},
    {{Cap("kf2")}, Sign::kShows, "F10=Save & Exit, ESC=Quit without Save", "options screen"},
    {{Text("\x1b")}, Sign::kLit, "Date and time"},
    {{Cap("kcub1")}, Sign::kLit, "List files here"},
    {{Cap("kcub1")}, Sign::kLit, "Say hello"},
    {{Cap("kcud1")}, Sign::kLit, "Two answers"},
    {{Text("\r")}, Sign::kShows, "First word:"},
    // Typed "abc", Home, Delete, End, "de", Backspace: "bcd".
    {{Text("abc"), Cap("khome"), Cap("kdch1"), Cap("kend"), Text("de"), Cap("kbs")},
     Sign::kShows,
     "bcd",
     "an answer typed"},
    {{Text("\r")}, Sign::kShows, "Second word:"},
    {{Text("w\r")}, Sign::kExit},
};

std::string Style(const ScreenCell& c) {
  return "fg " + std::to_string(c.fg) + " bg " + std::to_string(c.bg) + (c.bold ? " bold" : "") +
         (c.underline ? " underline" : "") + (c.reverse ? " reverse" : "") +
         (c.blink ? " blink" : "");
}

std::string Describe(const ScreenCell& c) {
  return "\"" + c.text + "\" " + Style(c);
}

// The entry is the highlighted one of the open menu: its title does not look like the frame of
// the box it is in (two columns to the left), as every other entry's does.
bool Lit(const PtySession& s, const std::string& title) {
  for (int row = 2; row <= s.Rows(); ++row) {
    const size_t at = s.Row(row).find(" " + title + " ");
    if (at == std::string::npos) continue;
    // Cells before the title hold one character each, some of them more than one byte.
    int col = 1;
    for (size_t bytes = 0; col <= s.Cols() && bytes <= at; ++col)
      bytes += s.Cell(row, col).text.size();
    if (col < 3) return false;  // col: the title's first cell
    return Style(s.Cell(row, col + 1)) != Style(s.Cell(row, col - 2));
  }
  return false;
}

struct ScriptRun {
  std::map<std::string, Screen> screens;
  std::map<std::string, std::string> files;  // what the folder holds when the shell has ended
  int exitStatus = -1;
};

Screen Capture(const PtySession& s) {
  Screen screen(size_t(s.Rows()));
  for (int row = 1; row <= s.Rows(); ++row)
    for (int col = 1; col <= s.Cols(); ++col) screen[size_t(row - 1)].push_back(s.Cell(row, col));
  return screen;
}

std::string RowText(const Screen& screen, int row) {
  std::string text;
  for (const ScreenCell& cell : screen[size_t(row - 1)]) text += cell.text;
  return text;
}

// Runs the key script in a fresh folder. Failures are reported against the case.
void RunScript(const Case& c, ScriptRun& run) {
  TempFolder folder("matrix");
  folder.CopyExamples({"VELMORA.DEF", "VELMORA.HLP", "SYSTEM.HLP"});
  folder.Write("VELMRES.FIL", "");  // nothing to resume, nothing to report
  SessionOptions options = folder.Options();
  options.env["TERM"] = c.term;
  if (c.noColor) options.env["NO_COLOR"] = "1";
  if (!c.utf8) {
    options.env["LANG"] = "C";
    options.unsetEnv.insert(options.unsetEnv.end(), {"LC_ALL", "LC_CTYPE", "LANGUAGE"});
  }
  std::map<std::string, std::string> keys;  // capability: bytes
  for (const Step& step : kScript)
    for (const Key& key : step.keys)
      if (key.capability != nullptr) keys[key.capability] = KeySequence(c.term, key.capability);

  PtySession s({kShell}, options);
  ASSERT_TRUE(s.WaitForText(kQuestion)) << s.Dump();
  s.Settle(50);
  s.Send("\r");
  for (const Step& step : kScript) {
    std::string sent;
    for (const Key& key : step.keys) {
      const std::string bytes = key.capability ? keys[key.capability] : key.text;
      s.Send(bytes);
      sent += key.capability ? std::string(key.capability) + " " : "\"" + bytes + "\" ";
    }
    bool seen = true;
    switch (step.sign) {
      case Sign::kLit:
        seen = s.WaitUntil([&] { return Lit(s, step.text); });
        break;
      case Sign::kShows:
        seen = s.WaitForText(step.text);
        break;
      case Sign::kGone:
        seen = s.WaitForTextGone(step.text);
        break;
      case Sign::kExit:
        seen = s.WaitForExit();
        break;
    }
    ASSERT_TRUE(seen) << c.name << ": after " << sent << "the screen does not show "
                      << kSignWords[int(step.sign)] << " \"" << step.text << "\"\n"
                      << s.Dump();
    if (step.sign == Sign::kExit) break;
    s.Settle(50);
    if (step.snapshot) run.screens[step.snapshot] = Capture(s);
  }
  run.exitStatus = s.ExitStatus();
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder.Path()))
    if (entry.is_regular_file())
      run.files[fs::relative(entry.path(), folder.Path()).string()] =
          folder.Read(fs::relative(entry.path(), folder.Path()).string());
}

// The reference for the case, run once per test program.
const ScriptRun& Reference(const Case& c) {
  static std::map<std::string, ScriptRun> runs;
  const Case& reference = c.colours == Colours::kNone ? kMonochromeReference : kReference;
  if (runs.count(reference.name) == 0) RunScript(reference, runs[reference.name]);
  return runs[reference.name];
}

// The clock on the key line shows the minute each run happened to reach.
bool ClockCell(const Screen& screen, int row, int col) {
  return RowText(screen, row).find("Velmora  v2.40") != std::string::npos && col >= 18 && col <= 38;
}

// What the cell of xterm-256color's screen should look like on this terminal, or nullopt where
// the terminal may draw it its own way.
std::optional<ScreenCell> Expected(const Case& c, const ScreenCell& reference) {
  const bool ascii = reference.text.size() == 1 && uint8_t(reference.text[0]) < 0x80;
  if (!c.utf8 && !ascii) return std::nullopt;  // a line-drawing or ASCII stand-in
  ScreenCell expected = reference;
  if (c.colours == Colours::k8 && expected.fg >= 8) {
    expected.fg -= 8;
    expected.bold = true;
  }
  return expected;
}

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class TerminalMatrix : public ::testing::TestWithParam<Case> {};

TEST_P(TerminalMatrix, TheSameKeysShowTheSameScreensAndWriteTheSameFiles) {
  const Case& c = GetParam();
  const ScriptRun& reference = Reference(c);
  ASSERT_FALSE(HasFailure()) << "the reference run failed";
  ScriptRun run;
  RunScript(c, run);
  if (HasFailure()) return;

  for (const auto& [name, refScreen] : reference.screens) {
    ASSERT_EQ(run.screens.count(name), 1u) << name;
    const Screen& screen = run.screens.at(name);
    ASSERT_EQ(screen.size(), refScreen.size()) << name;
    int mismatches = 0;
    for (int row = 1; row <= int(screen.size()); ++row) {
      for (int col = 1; col <= int(screen[size_t(row - 1)].size()); ++col) {
        if (ClockCell(refScreen, row, col)) continue;
        const std::string here = Describe(screen[size_t(row - 1)][size_t(col - 1)]);
        const std::optional<ScreenCell> expected =
            Expected(c, refScreen[size_t(row - 1)][size_t(col - 1)]);
        if (!expected || here == Describe(*expected)) continue;
        if (++mismatches <= 5)
          ADD_FAILURE() << name << ", row " << row << " column " << col << ": " << here
                        << ", expected " << Describe(*expected)
                        << "\n  here:      " << RowText(screen, row)
                        << "\n  reference: " << RowText(refScreen, row);
      }
    }
    EXPECT_EQ(mismatches, 0) << name << ": cells that differ from the reference";
  }

  // Whatever the colours, the open menu's title and its highlighted first entry stand out from
  // the title and the entry beside them.
  const Screen& menus = run.screens.at("Files menu");
  EXPECT_NE(Style(menus[0][4]), Style(menus[0][11])) << "the open menu's title\n"
                                                     << RowText(menus, 1);
  EXPECT_NE(Style(menus[2][5]), Style(menus[3][5])) << "the highlighted entry\n"
                                                    << RowText(menus, 3) << "\n"
                                                    << RowText(menus, 4);

  // The answers reached the entry's batch file, and every file is the same to the byte as the
  // reference's; the configuration the first start wrote holds the monochrome defaults on a
  // terminal without colours, so there it is the monochrome reference's.
  EXPECT_EQ(run.exitStatus, reference.exitStatus);
  ASSERT_EQ(run.files.count("TEMPVELM.BAT"), 1u);
  EXPECT_EQ(run.files.at("TEMPVELM.BAT"), "SHELL  bcd w\r\n");
  EXPECT_EQ(run.files.count("SHELL.BAT"), 1u);
  EXPECT_EQ(run.files, reference.files);
  if (c.colours == Colours::kNone) {
    for (const char* batch : {"TEMPVELM.BAT", "SHELL.BAT"})
      EXPECT_EQ(run.files.at(batch), Reference(kReference).files.at(batch)) << batch;
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalMatrix, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace velmora::e2e
