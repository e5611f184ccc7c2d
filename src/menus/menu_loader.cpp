// The menu definition file loader: a .DEF file read into Raw and parsed into the menu model.
#include "menus/menu_loader.h"

#include <string_view>

#include "console/dos_services.h"
#include "console/screen.h"
#include "console/sound.h"
#include "console/text_utils.h"
#include "menus/find_entry_line.h"
#include "menus/loading_notice.h"
#include "runwide/fatal_messages.h"
#include "runwide/program_paths.h"
#include "runwide/settings.h"
#include "runwide/shell_state.h"
#include "runwide/shell_strings.h"
#include "runwide/text_file.h"

namespace velmora {

namespace {

constexpr int kMaxMenus = 10;
constexpr int kMaxBarWidth = 58;  // the bar's 80 columns less its gaps and the clock
constexpr int kMaxTitleLength = 76;
constexpr int kLineWidth = 80;
constexpr int kRowsBesideEntries = 6;  // ScreenRows - EntryLimit

// The words the parser knows, in the case they must be written in.
constexpr std::string_view kCountDeclaration = "MAXDEFS=";
constexpr std::string_view kMenuStart = "DEF";
constexpr std::string_view kHotLetter = "HI=";
constexpr std::string_view kAutoMarker = "!AUTO!";

constexpr const char* kInstructionText =
    "Highlight Option, Press [ENTER] or Click with Mouse to Select";
constexpr const char* kMissingFilePrompt = " Menu File Not Found/Error. Enter File to Load:";
constexpr const char* kErrorTitle = "ERROR: ";
constexpr const char* kValueErrorTitle = "VALUE ERROR: MAXDEFS";
constexpr const char* kValueErrorText = "Your MAXDEFS= Statement Makes no Sense... Ignoring.";
constexpr const char* kTooManyMenus = "Too many DEF Declarations [MAX=10] Truncating.";
constexpr const char* kNoMenus = "NO DEF Declarations found...... Invalid .DEF file.  Terminating.";
constexpr const char* kResumeTitle = "ERROR ON RESUME";
constexpr const char* kResumeText = "Cannot Resume.  Definition Out of Range.";
constexpr const char* kTooManyNested = "Too many DEF nest Declarations [MAX=10] Truncating at DEF=";
constexpr const char* kDeclarationInUse =
    "MAXDEF statement in use... you may have forgotten to change it.";
constexpr const char* kTooManyTitles = "Too many %TITLEs MAX=(#Screen rows - 6 or ";
constexpr const char* kTooManyTitlesEnd = ") Truncating";
constexpr const char* kMixedEncoding =
    "this line has bytes that are not UTF-8, though the file holds UTF-8 characters: the file is "
    "read as code page 437, so each UTF-8 character shows as two to four PC characters";

// The text screen of a menu bar that does not fit; the sum and the titles go between.
constexpr const char* kBarFile = "DEF file=";
constexpr const char* kBarExplanation[] = {
    "The total length of the strings comprising the top menu bar, that is",
    "those immediately following all DEF statemtents, is too large.  The maximum",
};
constexpr const char* kBarSum = "permitted is 58, and you have ";
constexpr const char* kBarSumEnd = " in your file.";
constexpr const char* kBarTitlesHeading = " Your currently defined titles are:";
constexpr const char* kBarAdvice[] = {
    "  1) Shorten one or more of these MAIN titles to compensate",
    "  2) Consolidate two or more selections",
    "Fatal error.... Edit the file and type VELMORA to re-enter system.",
};

bool Begins(const std::string& line, std::string_view word) {
  return line.compare(0, word.size(), word) == 0;
}

// Characters start to start + length - 1 (1-based), as far as the text reaches.
std::string Mid(const std::string& text, int start, int length) {
  if (start < 1 || size_t(start) > text.size()) return "";
  return text.substr(size_t(start - 1), size_t(length));
}

// A help or title-line text as its screen row shows it: cut to the row, or centred in it when
// shorter than 79 characters.
std::string FitRow(std::string text) {
  if (text.size() > size_t(kLineWidth))
    text.resize(size_t(kLineWidth));
  else if (text.size() < size_t(kLineWidth - 1))
    JustifyText(text, kLineWidth, kJustifyCentre, ' ');
  return text;
}

// The hot letter's offset in a HiWords word.
int HotOffset(int16_t word) {
  return word >> 8;
}

class MenuLoad {
 public:
  MenuLoad(MenuModel& model, MenuSource& source, LoadReporter& report)
      : model_(model), source_(source), raw_(source.Raw), report_(report) {}

  // The file's name, its existence and its lines. False with the DOS error pending when the
  // file could not be read.
  bool Read(std::string& menuFileName);
  void CountMenus();
  void SizeTables(int screenRows);
  void CheckResume(int& currentMenu, int& restoredEntry);
  void FindAutoEntry(int& autoState);
  void MainPass();
  void CheckBarWidth();
  void CountRowsNeeded();

 private:
  int LineCount() const { return source_.LineCount(); }
  void Report(const std::string& text, int line) { report_.Message(kErrorTitle + path_, text, line); }
  // Calls found(i) for each line i holding word in any case, from line 1 on, until it says stop.
  template <class Found>
  void EachLineWith(const std::string& word, Found found);
  void Title(const std::string& line, int i, int& k);
  void HotLetter(const std::string& line, int i, int k);
  void HelpLine(const std::string& line, int i, int k);
  void KeepHotLettersInTitles();

  MenuModel& model_;
  MenuSource& source_;
  std::vector<std::string>& raw_;
  LoadReporter& report_;
  std::string path_;
  bool declared_ = false;  // the file's MAXDEFS= line is in use
  int menu_ = -1;          // the menu being parsed; the last one parsed afterwards
  bool titlesOverflowed_ = false;
};

bool MenuLoad::Read(std::string& menuFileName) {
  path_ = MenuFilePath(TheProgramPaths(), menuFileName);
  UpperInPlace(path_);
  UpperInPlace(menuFileName);

  if (!NamedFileExists(path_) || DosErrorFlag()) {
    PlaySound(kTuneMissingFile);
    std::string chosen = report_.ChooseMissingFile(menuFileName + kMissingFilePrompt,
                                                   TheProgramPaths()[kPathDefinitions] + "*.DEF");
    if (chosen.empty() || !NamedFileExists(chosen)) report_.Fatal(kFatalNoDefinitionFile);
    // The file chosen is the run's menu file from now on: the resume file names it, so the
    // next start does not ask again.
    path_ = chosen;
    menuFileName = chosen;
  }

  // The menus hold the commands that run: a file someone else could have written is not read.
  std::string distrust;
  const int n = CountTrustedFileLines(path_, distrust);
  if (!distrust.empty()) {
    const int refused = DosErrorNumber();
    report_.Message(kUntrustedTitle + path_, kUntrustedText + distrust, 0);
    SetDosError(refused);
  }
  if (DosErrorFlag()) return false;
  raw_.assign(size_t(n) + 1, std::string());
  ReadFileLines(raw_.data() + 1, n);
  if (DosErrorFlag()) return false;
  const ShownText shown = DecodeShownLines(raw_.data(), int(raw_.size()), source_.Written);
  if (shown.mixedLine > 0) report_.Note(kMixedEncoding, shown.mixedLine);
  for (std::string& line : raw_) line = TrimText(line);
  for (std::string& line : source_.Written) line = TrimText(line);
  return true;
}

template <class Found>
void MenuLoad::EachLineWith(const std::string& word, Found found) {
  for (int start = 1; start <= LineCount();) {
    int count = LineCount();
    FindEntryLine(raw_, start, count, word);
    if (count < 0) return;
    const int i = start + count;
    if (!found(i)) return;
    start = i + 1;
  }
}

void MenuLoad::CountMenus() {
  const int screenRows = TheShell().ScreenRows;
  if (LineCount() >= 1 && InstrWild(1, raw_[1], std::string(kCountDeclaration)) == 1) {
    const int32_t declared = TextToLong(Mid(raw_[1], int(kCountDeclaration.size()) + 1, 2));
    if (declared >= 1 && declared <= kMaxMenus) {
      model_.MenuCount = int(declared);
      declared_ = true;
      return;
    }
    PlaySound(kTuneSyntax);
    report_.Message(kValueErrorTitle, kValueErrorText, 1);
  }

  ShowCountingNotice(screenRows);
  int count = 0, firstExtra = 0;
  EachLineWith(std::string(kMenuStart), [&](int i) {
    if (InstrWild(1, raw_[size_t(i)], std::string(kMenuStart)) == 1 && ++count == kMaxMenus + 1)
      firstExtra = i;
    return true;
  });
  if (count > kMaxMenus) {
    count = kMaxMenus;
    Report(kTooManyMenus, firstExtra);
  }
  if (count == 0) {
    Report(kNoMenus, 0);
    report_.Stop({});
  }
  model_.MenuCount = count;
}

void MenuLoad::SizeTables(int screenRows) {
  model_.EntryLimit = screenRows - kRowsBesideEntries;
  model_.Titles.Resize(model_.EntryLimit, model_.MenuCount);
  model_.HelpTexts.Resize(model_.EntryLimit, model_.MenuCount);
  model_.HiWords.Resize(model_.EntryLimit, model_.MenuCount);
}

void MenuLoad::CheckResume(int& currentMenu, int& restoredEntry) {
  // Every entry index up to EntryLimit is an entry. Negative values only come from a damaged
  // resume file; they are out of range as well.
  if (currentMenu > model_.MenuCount - 1 || restoredEntry > model_.EntryLimit ||
      currentMenu < 0 || restoredEntry < 0) {
    report_.Message(kResumeTitle, kResumeText, 0);
    currentMenu = 0;
    restoredEntry = 1;
  }
}

void MenuLoad::FindAutoEntry(int& autoState) {
  if (autoState == kAutoSuppressed) {
    autoState = kAutoNone;
    return;
  }
  autoState = kAutoNone;
  // Only the marker in upper case counts; the search itself ignores case.
  EachLineWith(std::string(kAutoMarker), [&](int i) {
    if (InstrWild(1, raw_[size_t(i)], std::string(kAutoMarker)) != 1) return true;
    autoState = kAutoDue;
    return false;
  });
  Settings& settings = TheSettings();
  if (autoState == kAutoDue && !settings.ResumeEnabled) {
    // The automatic entry must not run again on the start that follows its own run, and only
    // the resume file can carry that across.
    settings.ResumeEnabled = -1;
    report_.SaveSettingsNow();
  }
}

void MenuLoad::MainPass() {
  int k = -1;  // the title being parsed: 0 the menu's bar title, 1.. its entries
  for (int i = 1; i <= LineCount(); ++i) {
    const std::string& line = raw_[size_t(i)];
    if (line.empty()) continue;
    switch (line[0]) {
      case 'D':
      case 'd':
        if (!Begins(line, kMenuStart)) break;
        if (++menu_ > model_.MenuCount - 1) {
          menu_ = model_.MenuCount - 1;
          Report(kTooManyNested + IntToText(menu_), i);
          if (declared_) Report(kDeclarationInUse, 1);
          return;  // the rest of the file is not parsed
        }
        k = -1;
        break;
      case 'H':
      case 'h':
        if (Begins(line, kHotLetter)) HotLetter(line, i, k);
        break;
      case '$': {
        std::string text = TrimText(line.substr(1));
        model_.TitleLine = text.empty() ? kInstructionText : FitRow(text);
        break;
      }
      case '!': {
        std::string head = line.substr(0, kAutoMarker.size());
        UpperInPlace(head);
        if (head != kAutoMarker) HelpLine(line, i, k);
        break;
      }
      case '%':
        Title(line, i, k);
        break;
      default:
        break;  // commands, action lines and comments are GoBatch's
    }
  }
}

void MenuLoad::Title(const std::string& line, int i, int& k) {
  if (menu_ < 0) {
    report_.Note("a title before the first DEF line belongs to no menu", i);
    return;
  }
  if (++k > model_.EntryLimit) {
    k = model_.EntryLimit;
    if (!titlesOverflowed_) {
      titlesOverflowed_ = true;
      // The number with a blank in front, where a minus sign would stand.
      Report(std::string(kTooManyTitles) + " " + IntToText(model_.EntryLimit) + kTooManyTitlesEnd, i);
    }
  }
  model_.Titles(k, menu_) = LeftSafe(line.substr(1), kMaxTitleLength);
}

void MenuLoad::HotLetter(const std::string& line, int i, int k) {
  if (menu_ < 0 || k < 0) {
    report_.Note("a HI= line before the first title of a menu has no title to mark", i);
    return;
  }
  const int32_t offset = TextToLong(Mid(line, int(kHotLetter.size()) + 1, 2));
  model_.HiWords(k, menu_) = int16_t(uint16_t(offset * 256));
  const int length = int(model_.Titles(k, menu_).size());
  if (offset != 0 && (offset < 0 || offset >= length))
    report_.Note("HI=" + IntToText(offset) + " lies outside the title \"" + model_.Titles(k, menu_) +
                     "\": its first character is the hot letter",
                 i);
}

void MenuLoad::HelpLine(const std::string& line, int i, int k) {
  std::string text = TrimText(line.substr(1));
  if (text.empty()) return;
  if (menu_ < 0 || k < 0) {
    report_.Note("a help line before the first title of a menu has no title to explain", i);
    return;
  }
  model_.HelpTexts(k, menu_) = FitRow(text);
}

// The navigator takes the hot letter from inside the title: an offset outside it (a HI= value
// past the end, or a title replaced by a shorter one) falls back to the first character.
void MenuLoad::KeepHotLettersInTitles() {
  for (int j = 0; j <= menu_; ++j) {
    for (int k = 0; k <= model_.EntryLimit; ++k) {
      int16_t& word = model_.HiWords(k, j);
      const int offset = HotOffset(word);
      if (offset < 0 || offset >= int(model_.Titles(k, j).size())) word = int16_t(word & 0xFF);
    }
  }
}

void MenuLoad::CheckBarWidth() {
  KeepHotLettersInTitles();
  int sum = 0;
  for (int j = 0; j <= menu_; ++j) sum += int(model_.Titles(0, j).size());
  if (sum <= kMaxBarWidth) return;

  std::vector<std::string> screen = {kBarFile + path_};
  for (const char* line : kBarExplanation) screen.push_back(line);
  // The sum stands between two blanks.
  screen.push_back(std::string(kBarSum) + " " + IntToText(sum) + " " + kBarSumEnd);
  screen.push_back(kBarTitlesHeading);
  screen.push_back("");
  for (int j = 0; j <= menu_; ++j) screen.push_back(model_.Titles(0, j));
  for (const char* line : kBarAdvice) screen.push_back(line);
  report_.Stop(screen);
}

void MenuLoad::CountRowsNeeded() {
  model_.RowsNeeded = 0;
  for (int j = 0; j <= menu_; ++j)
    for (int k = 0; k <= model_.EntryLimit; ++k)
      if (!model_.Titles(k, j).empty() && k + kRowsBesideEntries > model_.RowsNeeded)
        model_.RowsNeeded = k + kRowsBesideEntries;
}

}  // namespace

void LoadMenuFile(MenuModel& model, MenuSource& source, std::string& menuFileName, int& autoState,
                  int& currentMenu, int& restoredEntry, LoadReporter& report) {
  model = MenuModel{};
  source = MenuSource{};
  const int screenRows = TheShell().ScreenRows;

  SaveBuffer saved;
  SaveRect(1, 1, screenRows, kLineWidth, saved);
  ShowLoadingNotice(screenRows);

  MenuLoad load(model, source, report);
  if (!load.Read(menuFileName)) {
    const int error = DosErrorNumber();
    RestoreRect(1, 1, screenRows, kLineWidth, saved);
    SetDosError(error);
    return;
  }
  load.CountMenus();
  load.SizeTables(screenRows);
  load.CheckResume(currentMenu, restoredEntry);
  load.FindAutoEntry(autoState);
  load.MainPass();
  load.CheckBarWidth();
  load.CountRowsNeeded();
  RestoreRect(1, 1, screenRows, kLineWidth, saved);
}

}  // namespace velmora
