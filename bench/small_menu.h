// Benchmark helper: the 15-entry menu the shell is compared on, and the same items for dialog
// and whiptail.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace velmora::bench {

inline constexpr int kSmallEntries = 15;

inline std::string EntryTitle(int k) {
  char text[16];
  std::snprintf(text, sizeof text, "Entry %02d", k);
  return text;
}

inline std::vector<std::string> EntryTitles() {
  std::vector<std::string> titles;
  for (int k = 1; k <= kSmallEntries; ++k) titles.push_back(EntryTitle(k));
  return titles;
}

// One menu of the 15 entries, each with a hot letter, a help line and a command.
inline std::string SmallDefinition() {
  std::string text = "MAXDEFS=1\r\nDEF\r\n%Programs\r\nHI=0\r\n!The programs of this computer\r\n";
  for (int k = 1; k <= kSmallEntries; ++k) {
    const std::string n = std::to_string(k);
    text += '%';
    text += EntryTitle(k) + "\r\nHI=0\r\n!Runs the program of entry " + n + "\r\n+echo entry " + n +
            "\r\n+MENU\r\n";
  }
  return text;
}

inline bool Installed(const char* program) {
  std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// dialog or whiptail showing the titles as a menu without tags, so that the items alone show,
// as the shell's entries do.
inline std::vector<std::string> ToolMenuArgv(const std::string& tool,
                                             const std::vector<std::string>& titles, int rows) {
  std::vector<std::string> argv = {tool, tool == "dialog" ? "--no-tags" : "--notags", "--menu",
                                   "Pick an entry", std::to_string(rows - 3), "40",
                                   std::to_string(titles.size())};
  for (size_t i = 0; i < titles.size(); ++i) {
    argv.push_back(std::to_string(i + 1));
    argv.push_back(titles[i]);
  }
  return argv;
}

// The cursor keys as the terminal sends them: in application mode once the program asked for it.
struct CursorKeys {
  std::string down, up;
};

inline CursorKeys KeysFor(const std::string& output) {
  if (output.find("\x1b[?1h") != std::string::npos) return {"\x1bOB", "\x1bOA"};
  return {"\x1b[B", "\x1b[A"};
}

}  // namespace velmora::bench
