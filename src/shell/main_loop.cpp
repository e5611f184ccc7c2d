// The main loop: the menus polled between the clock and the blanker, and what the keys do.
#include "shell/main_loop.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "console/dos_services.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "console/text_utils.h"
#include "dialogic/event_reader.h"
#include "dialogic/standard_boxes.h"
#include "help/autohelp.h"
#include "menus/menu_loader.h"
#include "menus/menu_navigator.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "runwide/program_paths.h"
#include "runwide/settings.h"
#include "runwide/shell_state.h"
#include "shell/blanker.h"
#include "shell/fatal_exit.h"
#include "shell/go_batch.h"
#include "shell/loop_state.h"
#include "shell/screen_painting.h"
#include "shell/setup_screen.h"
#include "shell/shell_load_reporter.h"
#include "shell/startup.h"

namespace velmora {

namespace {

constexpr int64_t kClockRepaintMicros = 10'000'000;
constexpr const char* kAutoEntryTitle = "!AUTO!";
constexpr const char* kMainMenuFile = "VELMORA.DEF";
constexpr const char* kExitPrompt = "  Enter Password to Exit to DOS:";
constexpr const char* kOptionsPrompt = " Enter Password to Modify Options:";
constexpr const char* kHelpNotFoundTitle = "HELP NOT FOUND: VELMORA.HLP";
constexpr const char* kHelpNotFoundText = "No Help Match for: ";
const std::string kClickOutside(1, char(26));
const std::string kKeyF1 = ExtendedKeyString(scan::kF1);
const std::string kKeyF2 = ExtendedKeyString(scan::kF2);
const std::string kKeyF9 = ExtendedKeyString(scan::kF9);

std::string TrimRight(const std::string& text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The title of an entry, "" for a slot the tables do not have.
const std::string& TitleOf(const MenuModel& menus, int entry, int menu) {
  static const std::string kNone;
  const MenuTable<std::string>& titles = menus.Titles;
  if (entry < 0 || entry > titles.EntryLimit() || menu < 0 || menu > titles.LastMenu())
    return kNone;
  return titles(entry, menu);
}

// A box with the caller's password prompt; true when the typed text is the password. The key
// that closed the box does not matter.
bool PasswordMatches(const char* prompt, const std::string& password, DialogItems& items,
                     ListLines& lines) {
  std::string key, typed;
  InputBox(key, prompt, "", typed, kPasswordMaxLength, items, lines, true);
  return typed == password;
}

class MenuLoop {
 public:
  MenuLoop() : shell_(TheShell()), loop_(TheLoop()), menus_(loop_.Menus) {}

  int Run() {
    blanker_.flagPosition = 1;
    menuState_ = kMenuDrawAfresh;
    if (loop_.CurrentEntry > menus_.Titles.EntryLimit()) loop_.CurrentEntry = 1;
    {
      // The first frame goes out once the first pass has drawn the restored entry and the clock.
      WholeFrame frame;
      Navigate();
      if (loop_.RestoredEntry != 0 && TheSettings().ResumeEnabled)
        loop_.CurrentEntry = loop_.RestoredEntry;
    }
    // A key typed before the menus were up is acted on, not dropped by the first poll.
    bool poll = !PollEnds();

    while (decision_ == kStayInMenus) {
      PollUntilSomethingHappens(poll);
      poll = true;
      menuState_ = kMenuDrawAfresh;
      selectionTitle_ = shell_.AutoState == kAutoDue
                            ? kAutoEntryTitle
                            : TitleOf(menus_, loop_.CurrentEntry, loop_.CurrentMenu);
      if (menuKey_ == kClickOutside) menuKey_ = KeyLineClick(mouseRow_, mouseCol_, kDrawMenus);
      Act();
    }
    return decision_;
  }

 private:
  void Navigate() {
    MenuNavigator(menus_.TitleLine, shell_.ScreenRows, menus_.HelpTexts, menus_.Titles,
                  menus_.HiWords, loop_.CurrentMenu, loop_.CurrentEntry, menuKey_, menuState_,
                  mouseRow_, mouseCol_);
  }

  bool PollEnds() const {
    return menuState_ == kMenuFinished || menuKey_ == kKeyF1 || menuKey_ == kKeyF2 ||
           menuKey_ == kClickOutside || menuKey_ == kKeyF9 || shell_.AutoState == kAutoDue;
  }

  // One pass of polls: the blanker and the clock between navigator steps, until a key or a
  // choice needs the loop. Without polling when the last navigator step brought one.
  void PollUntilSomethingHappens(bool poll) {
    Machine& machine = TheMachine();
    blanker_.startMicros = machine.NowMicros();
    int64_t lastClock = blanker_.startMicros;
    bool clockDue = true;
    // A handled key: the next blank screen shows its notice box at once.
    blanker_.flagMicros = kBlankerFlagMicros;
    if (!poll) return;
    do {
      IdleCheck(blanker_, loop_.CurrentMenu, loop_.CurrentEntry, shell_.BlankDelay,
                shell_.ScreenSave);
      // Every ten seconds, and as soon as the minute shown has run out.
      const int64_t now = machine.NowMicros();
      if (clockDue || now - lastClock > kClockRepaintMicros || now >= ClockChangeDue()) {
        ShowClock();
        lastClock = now;
        clockDue = false;
      }
      // The machine's idle waits end in time for the next change that comes by itself. The
      // ten-second repaint shows nothing new unless the minute turned, so it is not waited for.
      machine.WakeWithin(ClockChangeDue() - now);
      machine.WakeWithin(BlankDue(blanker_, shell_.BlankDelay) - now);
      Navigate();
    } while (!PollEnds());
  }

  void Act() {
    if (menuKey_ == kInvalidMouse) {
      menuState_ = kMenuContinue;
    } else if (menuKey_ == kKeyEsc) {
      LeaveKey();
    } else if (menuKey_ == kKeyF1) {
      HelpKey();
    } else if (menuKey_ == kKeyF2) {
      OptionsKey();
    } else if (menuKey_ == kKeyF9) {
      menuState_ = kMenuDrawAfresh;
      shell_.MenuFileName = kMainMenuFile;
      Reload();
    } else {
      RunSelection();
    }
  }

  void LeaveKey() {
    const std::string password = TrimText(TheSettings().ExitPassword);
    if (password.empty() || PasswordMatches(kExitPrompt, password, loop_.Items, loop_.Lines)) {
      decision_ = kLeaveToDos;
      return;
    }
    menuState_ = kMenuContinue;
    menuKey_.clear();
  }

  void HelpKey() {
    const std::string topic =
        "%" + TrimText(TitleOf(menus_, loop_.CurrentEntry, loop_.CurrentMenu));
    if (ShowHelpTopic(shell_.HelpFileName, topic, loop_.Items, loop_.Lines) != HelpFound) {
      std::string result;
      MessageBox(kHelpNotFoundTitle, kHelpNotFoundText + topic, result, loop_.Items, loop_.Lines);
    }
    menuState_ = kMenuContinue;
    menuKey_.clear();
  }

  void OptionsKey() {
    if (!TrimRight(TheSettings().OptionsPassword).empty() &&
        !CheckOptionsPassword(loop_.Items, loop_.Lines)) {
      menuState_ = kMenuContinue;
      return;
    }
    SetupScreen(shell_.ScreenSave, shell_.BlankDelay, menus_.Titles, menus_.HiWords, menuState_,
                shell_.ConfigFileName, loop_.Items, loop_.Lines);
    // The screen lines, the mouse and Num Lock as the visit left them.
    {
      MouseHidden hidden;
      ApplyDisplaySettings();
    }
    shell_.BlankDelay = TheSettings().BlankMinutes * 60;
    shell_.ScreenSave.resize(size_t(80 * shell_.ScreenRows + 3));
    DrawScreen(kDrawMenus);
  }

  void RunSelection() {
    int result = kGoBatchNoCommand;
    GoBatch(shell_.AutoState, TheProgramPaths(), shell_.MenuFileName, loop_.Source,
            selectionTitle_, result, kGoBatchRun, loop_.Items, loop_.Lines);
    if (result == kGoBatchNoCommand) {
      // An automatic entry without a command would come back at every pass: it is given up.
      if (shell_.AutoState == kAutoDue) shell_.AutoState = kAutoAbandoned;
      std::string key;
      MessageBox("ERROR: EDIT " + TrimRight(shell_.MenuFileName) + " FILE",
                 "     Selection=" + selectionTitle_ + "     ", key, loop_.Items, loop_.Lines);
      menuState_ = kMenuContinue;
    } else if (result == kGoBatchAbandoned) {
      menuState_ = kMenuContinue;
    } else if (result == kGoBatchOtherFile) {
      Reload();
    } else {
      decision_ = kRunEntry;
    }
  }

  // Another menu file (F9, or an entry that switches files): load it and start at its top.
  void Reload() {
    // Only the start resumes a position: the menu left here need not exist in the new file.
    int noMenu = 0, noEntry = 0;
    LoadMenuFile(menus_, loop_.Source, shell_.MenuFileName, shell_.AutoState, noMenu, noEntry);
    // A file that cannot be read (or may not be) leaves no menus to go on with: the run ends as
    // at the start.
    if (DosErrorFlag()) {
      std::string message = kFatalInitialization;
      FatalExit(message);
    }
    shell_.RowsNeeded = menus_.RowsNeeded;
    CursorOffAtTop();
    DrawScreen(kDrawMenus);
    loop_.CurrentMenu = 0;
    loop_.CurrentEntry = 1;
    CursorOffAtTop();
    DrawMenuBar(menus_.Titles, menus_.HiWords);
  }

  static void CursorOffAtTop() {
    SetCursorPos(1, 1);
    SetCursorVisible(false);
  }

  ShellState& shell_;
  LoopState& loop_;
  MenuModel& menus_;
  BlankerState blanker_;
  int decision_ = kStayInMenus;
  std::string menuKey_;
  int menuState_ = kMenuDrawAfresh;
  int mouseRow_ = 0;
  int mouseCol_ = 0;
  std::string selectionTitle_;
};

}  // namespace

bool CheckOptionsPassword(DialogItems& items, ListLines& lines) {
  return PasswordMatches(kOptionsPrompt, TrimText(TheSettings().OptionsPassword), items, lines);
}

int MainLoop() {
  MenuLoop loop;
  return loop.Run();
}

}  // namespace velmora
