// The colour and options set-up screen: its own menus on the navigator, the charts, save or drop.
#include "shell/setup_screen.h"

#include "console/mouse.h"
#include "dialogic/event_reader.h"
#include "menus/menu_navigator.h"
#include "platform/keys.h"
#include "runwide/product.h"
#include "runwide/settings.h"
#include "runwide/shell_state.h"
#include "runwide/shell_strings.h"
#include "shell/options_dialog.h"
#include "shell/screen_painting.h"
#include "shell/settings_file.h"
#include "windows/charts.h"

namespace velmora {

namespace {

// One table of entries becomes three drop-down menus, which a session hands to the navigator until
// F10 or ESC ends the visit. Choices work on TheSettings() in memory, a chart on the one field its
// entry points to. The configuration file is touched when the session is over: SetupScreen writes
// it to keep the changes or reads it again to drop them. The screen is saved before a choice is
// carried out, so a cancelled chart or a stray click can put it back without a redraw.
const std::string kSetupTitle = kProductTitle + " Color/Options Configuration System";
constexpr const char* kNoFillHelp = "Not Available when NOFILL is Used.";

constexpr int kMenuCount = 3;
// The highest entry number in kEntries, reached by the first menu. SetupMenus sizes its tables by
// it, so a longer menu needs it raised.
constexpr int kLastEntrySlot = 13;
constexpr int kScreenColumns = 80;

// The charts open with their top-left corner here, clear of every drop-down box.
constexpr int kChartRow = 5;
constexpr int kChartCol = 45;
constexpr int kColourChartFrame = 112;
constexpr int kCharChartNormal = 112;
constexpr int kCharChartHilite = 14;

constexpr int kNoBlankMinutes = 99;  // what a delay below one minute becomes

const std::string kKeyF10 = ExtendedKeyString(scan::kF10);
// The navigator's one-character answer for a click it leaves to its caller; Run turns it into a
// real key or kInvalidMouse.
const std::string kClickOutside(1, char(26));

enum class Action { None, ColourChart, CharChart, Options, Defaults, Save, Quit };

// Entry 0 of a menu is its title in the bar, and "-" stands for a dividing line. An entry whose
// action is one of the charts must have a setting, because RunChart uses the pointer without
// testing it.
struct SetupEntry {
  int menu, entry;
  const char* title;
  // Counted from 0 within title: 7 in "HiLite Bar" is the B.
  int hotOffset;
  bool inactive;
  bool needsFill;  // unavailable with NOFILL: the screen behind the menus is not ours to colour
  const char* help;
  Action action;
  int Settings::*setting;  // what the chart edits
};

// The order of the rows is free, since SetupMenus places each by its menu and entry numbers, but a
// pair may occur only once: EntryAt stops at the first match.
constexpr SetupEntry kEntries[] = {
    {0, 0, "Colors", 0, false, false, "", Action::None, nullptr},
    {0, 1, "Main Menu", 0, false, false,
     "Sets up colors for the top bar, menus no highligted, and bottom line.", Action::ColourChart,
     &Settings::ColourNormal},
    {0, 2, "Inactive Selection", 1, false, false,
     "Inactive Selection Color (Not normally used. Available for later versions.)",
     Action::ColourChart, &Settings::ColourInactive},
    {0, 3, "HiLite Bar", 7, false, false,
     "The color of the HiLite Bar (e.g. the color of this selection in the menu).",
     Action::ColourChart, &Settings::ColourHiliteBar},
    {0, 4, "HiLite HotKey", 10, false, false, "The HotKey used to select with ALT+HotKey",
     Action::ColourChart, &Settings::ColourHiliteHotKey},
    {0, 5, "HotKey (Not HiLited)", 0, false, false,
     "The color of the HotKey when the selection is not currently highligted", Action::ColourChart,
     &Settings::ColourHotKey},
    {0, 6, "-", 0, false, false, "", Action::None, nullptr},
    {0, 7, "BackGround Color", 4, false, true, "Color of the Background under the menus.",
     Action::ColourChart, &Settings::BackgroundColour},
    {0, 8, "BackGround Character", 1, false, true,
     "The ASCII character used to fill in behind the menus.", Action::CharChart,
     &Settings::BackgroundChar},
    {0, 9, "-", 0, false, false, "", Action::None, nullptr},
    {0, 10, "Main Menu Title Line Color", 10, false, false,
     "Color of the text at the top of the screen", Action::ColourChart, &Settings::ColourTitleLine},
    {0, 11, "Help Line Color", 5, false, false, "Color of this CUA help line.", Action::ColourChart,
     &Settings::ColourHelpLine},
    {0, 12, "-", 0, false, false, "", Action::None, nullptr},
    {0, 13, "Inactive Color Sample", 1, true, false,
     "Color of Options Which are Currently Unavailable.", Action::None, nullptr},
    {1, 0, "Options", 0, false, false, "", Action::None, nullptr},
    {1, 1, "Setup Options 1 (Passwords, Screen Mode, Mouse)", 0, false, false,
     "Primary Setup Options Screen.", Action::Options, nullptr},
    {1, 2, "Return Colors to Default Values", 7, false, false,
     "Returns all color and background settings to default.", Action::Defaults, nullptr},
    {2, 0, "Exit", 0, false, false, "", Action::None, nullptr},
    {2, 1, "Exit and Save Colors/Defaults to Disk [F10]", 9, false, false,
     "Return to the menu shell with options saved.", Action::Save, nullptr},
    {2, 2, "Exit without Saving [ESC]", 1, false, false,
     "Quit OPTIONS session without making any changes.", Action::Quit, nullptr},
};

std::string Centred(const char* text) {
  std::string line = text;
  // An empty text stays empty instead of becoming a line of 80 blanks.
  if (!line.empty()) JustifyText(line, kScreenColumns, kJustifyCentre, ' ');
  return line;
}

MenuModel SetupMenus(bool noFill) {
  MenuModel m;
  m.MenuCount = kMenuCount;
  m.EntryLimit = kLastEntrySlot;
  m.Titles.Resize(kLastEntrySlot, kMenuCount);
  m.HelpTexts.Resize(kLastEntrySlot, kMenuCount);
  m.HiWords.Resize(kLastEntrySlot, kMenuCount);
  for (const SetupEntry& e : kEntries) {
    // Under NOFILL the two background entries stay in the menu but turn inactive, and their help
    // text gives the reason.
    const bool unavailable = noFill && e.needsFill;
    m.Titles(e.entry, e.menu) = e.title;
    m.HelpTexts(e.entry, e.menu) = Centred(unavailable ? kNoFillHelp : e.help);
    const int offset = unavailable ? 1 : e.hotOffset;
    // The high byte holds the hot letter's offset, bit 0 the inactive mark. "HiLite Bar" gives 7 *
    // 256 = 1792; a background entry under NOFILL gives 256 + 1 = 257.
    m.HiWords(e.entry, e.menu) = int16_t(offset << 8 | (e.inactive || unavailable ? 1 : 0));
  }
  return m;
}

const SetupEntry* EntryAt(int menu, int entry) {
  for (const SetupEntry& e : kEntries)
    if (e.menu == menu && e.entry == entry) return &e;
  return nullptr;
}

// Runs a chart on one setting; false when the user cancelled it and the setting is unchanged.
bool RunChart(const SetupEntry& e) {
  SetCursorPos(kChartRow, kChartCol);
  SetCursorVisible(false);
  // The chart works on a copy, so a cancelled one leaves the setting as it was.
  int value = TheSettings().*e.setting;
  int flag = 0;
  if (e.action == Action::CharChart) {
    CharChart(value, kCharChartNormal, kCharChartHilite, flag);
  } else {
    ColourChart(value, kColourChartFrame, flag);
  }
  if (flag == kChartCancelled) return false;
  TheSettings().*e.setting = value;
  return true;
}

// The screen's own pass through the navigator: its menus, its position, its key.
class SetupSession {
 public:
  // The row count and the NOFILL flag are read once here, so TheShell() must hold their final
  // values before a session is made. The four arguments are kept by reference and must outlive it.
  SetupSession(SaveBuffer& screenSave, int& blankDelay, DialogItems& items, ListLines& lines)
      : screenSave_(screenSave),
        blankDelay_(blankDelay),
        items_(items),
        lines_(lines),
        rows_(TheShell().ScreenRows),
        menus_(SetupMenus(TheShell().NoFill)),
        titleLine_(Centred(kSetupTitle.c_str())) {}

  // Until F10 or ESC; true when the changes are to be saved.
  bool Run() {
    int mode = kMenuDrawAfresh;
    for (;;) {
      // After kMenuContinue the restored screen already shows the background and the bar, so they
      // are not drawn again.
      if (mode == kMenuDrawAfresh) DrawBackground();
      // The navigator changes its state argument, so it gets a copy, renewed from mode on each
      // pass.
      int menuState = mode;
      // The navigator may return before anything is decided; it is called again with the state it
      // left until a choice, F10, ESC or an outside click ends the wait.
      do {
        MenuNavigator(titleLine_, rows_, menus_.HelpTexts, menus_.Titles, menus_.HiWords,
                      currentMenu_, currentEntry_, menuKey_, menuState, mouseRow_, mouseCol_);
      } while (menuState != kMenuFinished && menuKey_ != kKeyF10 && menuKey_ != kKeyEsc &&
               menuKey_ != kClickOutside);
      if (menuKey_ == kClickOutside) menuKey_ = KeyLineClick(mouseRow_, mouseCol_, kDrawSetup);

      mode = kMenuDrawAfresh;
      {
        MouseHidden hidden;
        // Taken while the menus are still showing and before a chart or dialog covers them. The
        // pointer is hidden so that it does not become part of the saved picture.
        SaveRect0(1, 1, rows_, kScreenColumns, screenSave_);
      }
      const SetupEntry* chosen = nullptr;
      if (menuState == kMenuFinished && menuKey_ == kKeyEnter) {
        chosen = EntryAt(currentMenu_, currentEntry_);
        // The two exit entries are turned into their keys, so that menu, keyboard and key line
        // leave through the same branches below.
        if (chosen && chosen->action == Action::Save) menuKey_ = kKeyF10;
        if (chosen && chosen->action == Action::Quit) menuKey_ = kKeyEsc;
      }

      // A click that stands for no key counts as no choice: the saved screen returns and the
      // navigator goes on from where it was.
      if (menuKey_ == kInvalidMouse) {
        mode = kMenuContinue;
      } else if (menuKey_ == kKeyEsc) {
        return false;
      } else if (menuKey_ == kKeyF10) {
        return true;
      } else if (chosen) {
        mode = Carry(*chosen);
      }

      if (mode == kMenuContinue) {
        MouseHidden hidden;
        RestoreRect0(1, 1, rows_, kScreenColumns, screenSave_);
      }
    }
  }

 private:
  void DrawBackground() const {
    SetCursorPos(1, 1);
    SetCursorVisible(false);
    DrawScreen(kDrawSetup);
    DrawMenuBar(menus_.Titles, menus_.HiWords);
  }

  // What a chosen entry does; the mode of the next pass: kMenuContinue when the screen is to
  // come back as it was, kMenuDrawAfresh to show the settings as they are now.
  int Carry(const SetupEntry& e) {
    switch (e.action) {
      case Action::ColourChart:
      case Action::CharChart:
        // A new colour can alter the whole screen, so it is drawn afresh; after a cancel the saved
        // picture is enough to remove the chart.
        return RunChart(e) ? kMenuDrawAfresh : kMenuContinue;
      case Action::Options: {
        RunOptionsDialog(items_, lines_, rows_);
        Settings& settings = TheSettings();
        // A delay of 0 becomes 99, which makes blankDelay_ 99 * 60 = 5940.
        if (settings.BlankMinutes < 1) settings.BlankMinutes = kNoBlankMinutes;
        blankDelay_ = settings.BlankMinutes * 60;
        return kMenuDrawAfresh;
      }
      case Action::Defaults:
        DefaultColours();
        return kMenuDrawAfresh;
      // A chosen entry without an action of its own, such as the colour sample, only causes a
      // redraw.
      default:
        return kMenuDrawAfresh;
    }
  }

  SaveBuffer& screenSave_;
  int& blankDelay_;
  DialogItems& items_;
  ListLines& lines_;
  const int rows_;
  // Built before the first pass and constant afterwards: changed colours show through redrawing,
  // not through new menus.
  const MenuModel menus_;
  std::string titleLine_;
  int currentMenu_ = 0;
  int currentEntry_ = 0;  // none yet: the navigator opens on the first entry
  std::string menuKey_;
  int mouseRow_ = 0;
  int mouseCol_ = 0;
};

}  // namespace

void SetupScreen(SaveBuffer& screenSave, int& blankDelay, const MenuTable<std::string>& titles,
                 const MenuTable<int16_t>& hiWords, int& menuState,
                 const std::string& configFileName, DialogItems& items, ListLines& lines) {
  SetupSession session(screenSave, blankDelay, items, lines);
  if (session.Run()) {
    SaveSettings(configFileName);
  } else {
    LoadSettings(configFileName);
  }
  // Worked out again because a dropped visit may already have set blankDelay from options that
  // LoadSettings has just replaced.
  blankDelay = TheSettings().BlankMinutes * 60;
  // The set-up menus have overwritten the caller's screen, so its navigator has to start afresh on
  // the background and bar drawn below.
  menuState = kMenuDrawAfresh;
  ClearScreen();
  DrawScreen(kDrawMenus);
  DrawMenuBar(titles, hiWords);
}

}  // namespace velmora
