// The file-load dialog: name field, list, Load and Cancel, over the DOS name space.
#include "windows/file_load_dialog.h"

#include <algorithm>

#include "console/dos_services.h"
#include "console/keyboard.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "console/text_utils.h"
#include "console/timing.h"
#include "platform/keys.h"
#include "windows/button_box.h"
#include "windows/column_list.h"
#include "windows/framed_window.h"
#include "windows/input_line.h"

namespace velmora {

namespace {

constexpr const char* kFileNotFound = "File Not Found!";
constexpr int kEntryWidth = 12;
constexpr int kNameWidth = 55;
constexpr int kListRows = 10;
constexpr int kListColumns = 5;
constexpr int kFocusName = 1, kFocusList = 2, kFocusLoad = 3, kFocusCancel = 4;
constexpr int kAltN = -49;

std::string Blanks(int n = kEntryWidth) {
  return std::string(size_t(n), ' ');
}

std::string Upper(std::string text) {
  UpperInPlace(text);
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  return text;
}

std::string TrimRight(const std::string& text) {
  const size_t at = text.find_last_not_of(' ');
  return at == std::string::npos ? "" : text.substr(0, at + 1);
}

bool OneFloppy() {
  int floppies, printers, serialPorts;
  Equipment(floppies, printers, serialPorts);
  return floppies == 1;
}

int ScreenRowsNow() {
  int mode, page, pageBytes, rows, cols;
  VideoState(mode, page, pageBytes, rows, cols);
  return rows;
}

// Only the part after the last separator counts, so the dot in C:\A.B\FILE is no extension.
bool HasExtension(const std::string& name) {
  return NamePart(name).find('.') != std::string::npos;
}

// A name typed as a host path ("/etc/hostname", "/srv/menus/*.DEF") as the DOS name of the same
// file: its folder by the drive that holds it, its last part as typed. "" when no drive reaches
// the folder.
std::string DosFormOfHostPath(const std::string& typed) {
  const size_t slash = typed.find_last_of('/');
  const std::string folder = slash == 0 ? "/" : typed.substr(0, slash);
  std::string dos = DosPathOfHost(folder);
  if (dos.empty()) return "";
  if (dos.back() != '\\') dos += '\\';
  return dos + typed.substr(slash + 1);
}

// The absolute DOS form of the directory a name or pattern lies in ("C:\WORK\", "D:\"), made the
// current drive and directory; "" with the DOS error pending when it cannot be entered.
std::string EnterDirectoryOf(const std::string& spec) {
  std::string full = spec;
  FullPath(full);
  SelectDrive(full.substr(0, 1));
  if (DosErrorFlag()) return "";
  std::string dir = DirPart(full);
  // The backslash at the end goes before ChangeDir, except in a root such as C:\, which needs it.
  if (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
  ChangeDir(dir);
  if (DosErrorFlag()) return "";
  std::string directory = std::string(1, char(CurrentDrive())) + ":" + CurrentDir("");
  if (directory.size() > 3) directory += '\\';
  return directory;
}

// The file a typed name (no wildcards) means, as the list would give it: the absolute directory
// and the entry's own DOS name, upper case. "" when no file has that name; a DOS error may then
// be pending.
std::string ExistingFile(const std::string& name) {
  if (!NamedFileExists(name)) return "";
  const std::string directory = EnterDirectoryOf(name);
  if (directory.empty()) return "";
  // Slot 0 carries the search in and slot 1 receives the name found, the same layout readNames
  // uses.
  std::vector<std::string> found{directory + NamePart(name), Blanks()};
  ReadFileNames(found, 0);
  if (DosErrorFlag()) return "";
  return directory + TrimRight(found[1]);
}

// The dialog's working values and screen.
class Dialog {
 public:
  explicit Dialog(std::string& spec) : spec_(spec), current_(spec) {
    // With 25 rows the window runs from row 3 to row 22.
    top_ = ScreenRowsNow() / 2 - 9;
    bottom_ = top_ + 19;
  }

  void Run(const std::string& title, std::string& result);

 private:
  void Draw(const std::string& title);
  void ShowName(const std::string& text);
  void PaintButtons(bool cancelFocused);
  void Refresh();
  void DrawList();
  // Entries are ordered drives, then .. and the directories, then files; d_ is the last index that
  // is not a file.
  bool IsFile(int index) const { return index > d_; }
  // Applies the current list entry: true when it was a file (result set).
  bool Apply(std::string& result);
  void FocusByPointer();
  // A file picked from the list, "." added to a name without extension when chosen with Enter.
  std::string Picked(bool withDot) const;

  // Stay goes round Run's loop again with the field in focus_; Finish keeps the result, Quit
  // empties it.
  enum class Outcome { Stay, Finish, Quit };
  Outcome NameField(std::string& result);
  Outcome List(std::string& result);
  Outcome LoadButton(std::string& result);
  Outcome CancelButton();

  std::string& spec_;
  std::string current_;  // the pattern or name the list shows
  std::string pattern_;
  std::string dirPart_;
  std::string name_ = Blanks(kNameWidth);
  std::vector<std::string> entries_{std::string(), Blanks()};
  int d_ = 0, fileCount_ = 0;
  int first_ = 1, currentItem_ = 2;
  int focus_ = kFocusName;
  // While set, a button's handler acts at once instead of waiting for an event.
  bool byClick_ = false;
  // Set when a click goes from the name field to the list: the edited text is then dropped.
  bool discardEdit_ = false;
  int mouseRow_ = 0, mouseCol_ = 0;
  int lastDrive_ = 'C';
  int top_, bottom_;
  SaveBuffer screen_;
};

void Dialog::Draw(const std::string& title) {
  MouseHidden hidden;
  ExplodeWindow(top_, 5, bottom_, 76);
  // Cut to 69 characters to stay within the frame, then centred: a title of 4 becomes 6 with its
  // blanks and starts at column 38.
  std::string shown = (" " + title + " ").substr(0, 69);
  WriteAt(shown, top_, 41 - int(shown.size()) / 2, kWinTitle);
  PaintWindowShadow(top_, 5, bottom_, 76);
  WriteAt("File Name: ", top_ + 2, 7, kWinInterior);
  DrawFrame(top_ + 1, 18, top_ + 3, 74);
  ShowName(current_);
  WriteAt("<", bottom_ - 1, 21, kWinFrame);
  WriteAt(">", bottom_ - 1, 28, kWinFrame);
  WriteAt("<", bottom_ - 1, 51, kWinFrame);
  WriteAt(">", bottom_ - 1, 60, kWinFrame);
  PaintButtons(false);
}

void Dialog::ShowName(const std::string& text) {
  name_ = text.substr(0, kNameWidth);
  name_.resize(kNameWidth, ' ');
  MouseHidden hidden;
  WriteAt(name_, top_ + 2, 19, kWinInterior);
}

void Dialog::PaintButtons(bool cancelFocused) {
  MouseHidden hidden;
  WriteAt(" Load ", bottom_ - 1, 22, cancelFocused ? kWinInterior : kWinFocus);
  WriteAt(" Cancel ", bottom_ - 1, 52, cancelFocused ? kWinFocus : kWinInterior);
}

void Dialog::DrawList() {
  // ListBox takes its corner from the cursor. Mode 1 only draws and returns, so key, row and col
  // go unused.
  SetCursorPos(top_ + 5, 7);
  int mode = 1, key, row = 0, col = 0;
  ListBox(entries_, first_, kListRows, kListColumns, mode, key, row, col, currentItem_);
}

void Dialog::Refresh() {
  for (;;) {
    // The read works on copies, so a failed one leaves the entries shown and their counts as they
    // were, still matching each other.
    std::vector<std::string> entries = entries_;
    int d = d_, files = fileCount_;
    std::string spec = current_;
    if (ReadDirectoryList(lastDrive_, spec, entries, d, files) == 0) {
      current_ = spec;
      entries_ = std::move(entries);
      d_ = d;
      fileCount_ = files;
    }
    if (DosErrorFlag() == 0 || DosErrorBox() != 1) break;
  }
  if (DosErrorFlag()) {
    current_.clear();
  } else {
    ShowName(current_);
    dirPart_ = DirPart(current_);
    pattern_ = NamePart(current_);
    // The directory read is now the current one, so the pattern alone names the same files.
    spec_ = pattern_;
  }
  const int n = lastDrive_ - 'A';
  // With drives up to C, n is 2: the highlight starts on entry 3, or on 2 when there are only two
  // entries before the files.
  currentItem_ = n < d_ ? n + 1 : n;
  DrawList();
}

std::string Dialog::Picked(bool withDot) const {
  // Files are listed in lower case; the result goes back to upper case.
  std::string name = Upper(TrimRight(entries_[size_t(currentItem_)]));
  if (withDot && name.find('.') == std::string::npos) name += '.';
  return dirPart_ + name;
}

bool Dialog::Apply(std::string& result) {
  if (currentItem_ < 1 || currentItem_ >= int(entries_.size())) return false;
  const std::string entry = TrimRight(entries_[size_t(currentItem_)]);
  if (IsFile(currentItem_)) {
    result = Picked(false);
    return true;
  }
  // A drive entry such as [-D-] is five characters with the letter at index 2 and gives D: and the
  // pattern, which means that drive's current directory. Any other entry is a directory, taken
  // relative to the current one that the last Refresh entered.
  if (entry.size() == 5 && entry.compare(0, 2, "[-") == 0)
    current_ = entry.substr(2, 1) + ":" + pattern_;
  else
    current_ = entry + "\\" + pattern_;
  Refresh();
  return false;
}

void Dialog::FocusByPointer() {
  const int row = mouseRow_, col = mouseCol_;
  if (row >= top_ + 1 && row <= top_ + 3 && col >= 18 && col <= 74) {
    focus_ = kFocusName;
  } else if (row >= top_ + 6 && row <= top_ + 15 && col >= 8 && col <= 73) {
    focus_ = kFocusList;
    discardEdit_ = true;
    const int count = d_ + fileCount_;
    // Each column is 13 wide, a name and its gap. With first_ 11, column 34 and row top_ + 8 this
    // gives 10 + 2 * 10 + 3 = 33; a click below the last entry falls back to it.
    currentItem_ = std::min(first_ - 1 + (col - 8) / 13 * kListRows + (row - top_ - 5), count);
  } else if (row == bottom_ - 1) {
    int status, presses, x, y;
    MousePresses(1, status, presses, x, y);
    if (col >= 21 && col <= 28) focus_ = kFocusLoad;
    if (col >= 51 && col <= 60) focus_ = kFocusCancel;
  } else {
    return;
  }
  byClick_ = true;
}

Dialog::Outcome Dialog::NameField(std::string& result) {
  SetCursorPos(top_ + 2, 19);
  std::string text = TrimRight(name_);
  const std::string before = text;
  int firstCol = 19, key = 0, row = 0;
  FileNameEntry(text, firstCol, 73, 0, key, row, mouseCol_);
  mouseRow_ = row;
  discardEdit_ = false;
  switch (key) {
    case 27:
    case kEventRightButton:
      return Outcome::Quit;
    case 9:
    case -scan::kDown:
      focus_ = kFocusList;
      break;
    case -scan::kTab:
    case -scan::kUp:
      focus_ = kFocusCancel;
      break;
    case kAltN:
      ReadKey();  // acted on here: it must not reach the menus afterwards
      result = kLoadNoFile;
      return Outcome::Finish;
    case kEventLeftButton:
      FocusByPointer();
      break;
    default:
      break;
  }
  // A changed text is acted on after Tab or an arrow just as after Enter, so Tab can load the
  // typed name; focus_ has already moved on for the case that the dialog stays.
  if (text == before || discardEdit_) {
    if (discardEdit_) ShowName(name_);
    return Outcome::Stay;
  }
  ShowName(text);
  current_ = TrimText(text);
  // Clears an older error; otherwise the test after a failed search could report one that has
  // nothing to do with this name.
  SetDosError(0);
  if (!current_.empty() && current_[0] == '/') current_ = DosFormOfHostPath(current_);
  if (!current_.empty() && (current_.back() == ':' || current_.back() == '\\')) current_ += pattern_;
  if (HasWildcards(current_)) {
    Refresh();
    return Outcome::Stay;
  }
  // A name is looked for as typed; without an extension the pattern's own (not a wildcard one)
  // is tried next. Only a file that exists is the result.
  std::string found = current_.empty() ? "" : ExistingFile(current_);
  // With the pattern *.DEF, MENU is tried as MENU and then as MENU.DEF; with *.* there is no
  // second try.
  const size_t dot = pattern_.find('.');
  if (found.empty() && !current_.empty() && !HasExtension(current_) && dot != std::string::npos &&
      !HasWildcards(pattern_.substr(dot)))
    found = ExistingFile(current_ + pattern_.substr(dot));
  if (!found.empty()) {
    result = found;
    dirPart_ = DirPart(found);
    spec_ = dirPart_ + pattern_;
    return Outcome::Finish;
  }
  current_ = pattern_;
  // A missing file is "File Not Found!"; a folder or drive that cannot be reached says why.
  if (DosErrorFlag() && DosErrorNumber() != kErrFileNotFound)
    DosErrorBox();
  else
    OkBox(kFileNotFound);
  Refresh();
  return Outcome::Stay;
}

Dialog::Outcome Dialog::List(std::string& result) {
  SetCursorVisible(false);
  SetCursorPos(top_ + 5, 7);
  int mode = 3, key = 0;
  ListBox(entries_, first_, kListRows, kListColumns, mode, key, mouseRow_, mouseCol_, currentItem_);
  switch (key) {
    case 27:
      return Outcome::Quit;
    case 13:
      if (IsFile(currentItem_)) {
        result = Picked(true);
        spec_ = dirPart_ + pattern_;
        return Outcome::Finish;
      }
      Apply(result);
      break;
    case 9:
      focus_ = kFocusLoad;
      break;
    case -scan::kTab:
      focus_ = kFocusName;
      break;
    case kEventLeftButton:
      FocusByPointer();
      break;
  }
  return Outcome::Stay;
}

Dialog::Outcome Dialog::LoadButton(std::string& result) {
  SetCursorPos(bottom_ - 1, 23);
  SetCursorVisible(true);
  int key = 13;
  if (!byClick_) key = WaitEvent(mouseRow_, mouseCol_);
  byClick_ = false;
  if (key == 27 || key == kEventRightButton) return Outcome::Quit;
  if (key == 13 || key == ' ') {
    // On a drive or directory Apply opens it and returns false, and the dialog stays on Load.
    if (Apply(result)) {
      spec_ = dirPart_ + pattern_;
      return Outcome::Finish;
    }
  } else if (key == 9 || key == -scan::kDown || key == -scan::kRight) {
    focus_ = kFocusCancel;
  } else if (key == -scan::kTab || key == -scan::kUp || key == -scan::kLeft) {
    focus_ = kFocusList;
  } else if (key == kEventLeftButton) {
    FocusByPointer();
  }
  return Outcome::Stay;
}

Dialog::Outcome Dialog::CancelButton() {
  PaintButtons(true);
  SetCursorPos(bottom_ - 1, 53);
  SetCursorVisible(true);
  int key;
  if (byClick_) {
    // Leaves the highlighted Cancel on the screen for two ticks before the dialog closes.
    DelayTicks(2);
    key = 13;
  } else {
    key = WaitEvent(mouseRow_, mouseCol_);
  }
  byClick_ = false;
  Outcome outcome = Outcome::Stay;
  if (key == 13 || key == 27 || key == ' ' || key == kEventRightButton)
    outcome = Outcome::Quit;
  else if (key == 9 || key == -scan::kDown || key == -scan::kRight)
    focus_ = kFocusName;
  else if (key == -scan::kTab || key == -scan::kUp || key == -scan::kLeft)
    focus_ = kFocusLoad;
  else if (key == kEventLeftButton)
    FocusByPointer();
  PaintButtons(false);
  return outcome;
}

void Dialog::Run(const std::string& title, std::string& result) {
  const int rows = ScreenRowsNow();
  SaveRect(1, 1, rows, 80, screen_);
  SetCursorVisible(false);
  MouseHide();
  Draw(title);
  DrawList();
  // Refresh builds the drive entries from lastDrive_, so it must be known first.
  lastDrive_ = LastDrive();
  Refresh();
  MouseShow();

  result.clear();
  for (Outcome outcome = Outcome::Stay; outcome == Outcome::Stay;) {
    switch (focus_) {
      case kFocusName:
        outcome = NameField(result);
        break;
      case kFocusList:
        outcome = List(result);
        break;
      case kFocusLoad:
        outcome = LoadButton(result);
        break;
      default:
        outcome = CancelButton();
        break;
    }
    if (outcome == Outcome::Quit) {
      // An empty result tells the caller that nothing was chosen, while spec_ keeps the directory
      // and pattern last listed.
      result.clear();
      spec_ = dirPart_ + pattern_;
    }
  }
  SetCursorVisible(false);
  MouseHidden hidden;
  RestoreRect(1, 1, rows, 80, screen_);
}

}  // namespace

std::string DirPart(const std::string& name) {
  // The separator stays with the directory part: C:\WORK\A.TXT gives C:\WORK\, C:A.TXT gives C:,
  // and A.TXT gives nothing. NamePart relies on this to return exactly the rest.
  const size_t at = name.find_last_of(":\\");
  return at == std::string::npos ? "" : name.substr(0, at + 1);
}

std::string NamePart(const std::string& name) {
  return name.substr(DirPart(name).size());
}

// A name without a backslash gets the current directory of its drive: C:A.TXT becomes
// C:\WORK\A.TXT when that is \WORK. A name with one only gets a drive in front if it has none, so
// SUB\A.TXT becomes C:SUB\A.TXT, still relative to the drive's current directory.
void FullPath(std::string& name) {
  const size_t colon = name.find(':');
  if (name.find('\\') == std::string::npos) {
    const std::string drive = colon == std::string::npos ? "" : name.substr(0, colon + 1);
    std::string dir = CurrentDir(drive);
    if (dir.empty() || dir.back() != '\\') dir += '\\';
    name.insert(drive.size(), dir);
  }
  if (colon == std::string::npos) name = std::string(1, char(CurrentDrive())) + ":" + name;
}

int ReadDirectoryList(int lastDrive, std::string& spec, std::vector<std::string>& entries, int& d, int& fileCount) {
  const bool oneFloppy = OneFloppy();
  // With one floppy drive B: is refused before anything is touched; the caller's spec and entries
  // stay as they were.
  if (oneFloppy && Upper(spec).find("B:") != std::string::npos) return 1;
  std::string pattern = NamePart(spec);
  if (pattern.empty()) pattern = "*.*";
  const std::string directory = EnterDirectoryOf(spec);
  if (directory.empty()) return 1;
  spec = directory + pattern;
  const bool root = directory.size() <= 3;

  // With one floppy B is left out: last drive D gives 3 slots, for A, C and D.
  const int driveCount = lastDrive - 'A' + 1 - (oneFloppy ? 1 : 0);
  // Outside a root one more slot follows the drives, for the .. entry.
  const int dotSlot = root ? driveCount : driveCount + 1;
  // The pattern limits files only; directories are counted with *.* so that a narrow pattern does
  // not hide them.
  const int dirs = CountDirs(directory + "*.*");
  d = dotSlot + dirs;
  fileCount = CountFiles(spec);
  entries.assign(size_t(d + fileCount + 1), Blanks());
  entries[0].clear();

  auto readNames = [&](int slot, int count, const std::string& search, bool files) {
    if (count <= 0) return;
    // The slot before the block is lent to the search text and blanked afterwards, so whatever
    // belongs there must be written later.
    entries[size_t(slot)] = search;
    files ? ReadFileNames(entries, slot) : ReadDirNames(entries, slot);
    entries[size_t(slot)] = Blanks();
    for (int i = slot + 1; i <= slot + count; ++i)
      if (files) entries[size_t(i)] = Lower(entries[size_t(i)]);
    SortStrings(&entries[size_t(slot + 1)], count, false);
  };
  // Filled from the back to the front: the files borrow the last directory's slot, the directories
  // borrow the .. slot, and each is then written over by its owner. In the other order each read
  // would blank an entry already in place.
  readNames(d, fileCount, spec, true);
  readNames(dotSlot, dirs, directory + "*.*", false);
  // In a root this slot is the last drive's, and the loop below writes over it.
  if (dotSlot >= 1) entries[size_t(dotSlot)] = ".." + Blanks(kEntryWidth - 2);
  int slot = 1;
  for (int letter = 'A'; letter <= lastDrive; ++letter) {
    if (letter == 'B' && oneFloppy) continue;
    entries[size_t(slot++)] = std::string("[-") + char(letter) + "-]" + Blanks(kEntryWidth - 5);
  }
  return 0;
}

void FileLoadDialog(const std::string& title, std::string& spec, std::string& result) {
  Dialog dialog(spec);
  dialog.Run(title, result);
}

}  // namespace velmora
