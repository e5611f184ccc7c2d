// The menu model: the menus, entries, help lines and hot letters built from a definition file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

// A table indexed [entry 0..EntryLimit][menu 0..MenuCount-1]; entry 0 is the menu's bar title.
template <class T>
class MenuTable {
 public:
  void Resize(int entryLimit, int menuCount) {
    entryLimit_ = entryLimit;
    menuCount_ = menuCount;
    cells_.assign(size_t(entryLimit + 1) * size_t(menuCount), T{});
  }
  T& operator()(int entry, int menu) { return cells_[Index(entry, menu)]; }
  const T& operator()(int entry, int menu) const { return cells_[Index(entry, menu)]; }
  int EntryLimit() const { return entryLimit_; }  // the last entry slot
  int LastMenu() const { return menuCount_ - 1; }

 private:
  size_t Index(int entry, int menu) const { return size_t(menu) * size_t(entryLimit_ + 1) + size_t(entry); }
  int entryLimit_ = -1;
  int menuCount_ = 0;
  std::vector<T> cells_;
};

inline constexpr const char* kSeparatorTitle = "-";

struct MenuModel {
  int MenuCount = 0;
  int EntryLimit = 0;  // ScreenRows - 6 at load time
  MenuTable<std::string> Titles;     // "" empty slot, "-" separator, at most 76 characters
  MenuTable<std::string> HelpTexts;  // "" none, else 79 or 80 characters
  // High byte: the hot letter's 0-based offset in the title. Low byte: for entries, nonzero =
  // inactive; for bar titles of every menu but the first, extra blank columns before the title.
  MenuTable<int16_t> HiWords;
  std::string TitleLine;  // the "$" text, "" when none
  int RowsNeeded = 0;     // 6 + the highest entry index holding a title; 0 when none
};

// The loaded definition file: its trimmed lines, indexes 1 to n (element 0 is unused), in code
// page 437 whatever the file is written in.
struct MenuSource {
  std::vector<std::string> Raw{std::string()};
  // For a UTF-8 file, at the same indexes, the trimmed lines as the file holds them where they
  // differ from Raw ("" elsewhere); empty for any other file. Commands go to the host in these.
  std::vector<std::string> Written;
  int LineCount() const { return int(Raw.size()) - 1; }
};

}  // namespace velmora
