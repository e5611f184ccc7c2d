// velmora-keys: shows what each key and mouse action becomes, for a terminal whose keys misbehave.
#include <cstdio>
#include <deque>
#include <string>

#include "console/keyboard.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/terminal/terminal.h"

namespace velmora {
namespace {

// Polls the keyboard and the mouse in one loop and turns each event into a numbered line. A key is
// read as its character and scan code, which KeyName and ExtendedName turn into a readable name; a
// mouse line appears when position or buttons differ from the last state seen. Log keeps the
// newest lines that fit the screen, redraws them, and copies each to redirected output. Two Esc
// keys close together end the loop.
constexpr const char* kTitle =
    "velmora-keys: press keys, use the mouse. Esc twice within a second leaves.";
// Key lines and the heading above them, in the same columns.
constexpr const char* kHeading = "%4s  %-5s  %4s %4s %5s %5s %4s  %s";
constexpr const char* kKeyLine = "%4d  %-5s  %4d %4d %5d %5s %4s  %s";
constexpr int kTitleAttr = 0x70;
constexpr int kLogAttr = 0x07;
constexpr int kFirstLogRow = 3;
constexpr uint32_t kEscRepeatTicks = 18;  // about a second

// Names of the extended keys (character byte 0), by scan code.
struct ScanName {
  uint8_t scan;
  const char* name;
};
constexpr ScanName kScanNames[] = {
    {1, "Alt+Esc"},     {14, "Alt+Backspace"}, {15, "Shift+Tab"},  {26, "Alt+["},
    {27, "Alt+]"},      {28, "Alt+Enter"},     {39, "Alt+;"},      {40, "Alt+'"},
    {41, "Alt+`"},      {43, "Alt+\\"},        {51, "Alt+,"},      {52, "Alt+."},
    {53, "Alt+/"},      {57, "Alt+Space"},     {71, "Home"},       {72, "Up"},
    {73, "PgUp"},       {75, "Left"},          {77, "Right"},      {79, "End"},
    {80, "Down"},       {81, "PgDn"},          {82, "Ins"},        {83, "Del"},
    {115, "Ctrl+Left"}, {116, "Ctrl+Right"},   {117, "Ctrl+End"},  {118, "Ctrl+PgDn"},
    {119, "Ctrl+Home"}, {130, "Alt+-"},        {131, "Alt+="},     {132, "Ctrl+PgUp"},
    {133, "F11"},       {134, "F12"},          {135, "Shift+F11"}, {136, "Shift+F12"},
    {137, "Ctrl+F11"},  {138, "Ctrl+F12"},     {139, "Alt+F11"},   {140, "Alt+F12"},
    {141, "Ctrl+Up"},   {145, "Ctrl+Down"},    {146, "Ctrl+Ins"},  {147, "Ctrl+Del"},
    {148, "Ctrl+Tab"},  {151, "Alt+Home"},     {152, "Alt+Up"},    {153, "Alt+PgUp"},
    {154, "Alt+Down"},  {155, "Alt+Left"},     {157, "Alt+Right"}, {159, "Alt+End"},
    {161, "Alt+PgDn"},  {162, "Alt+Ins"},      {163, "Alt+Del"},   {165, "Alt+Tab"},
};

// Tries the table first, then the runs of ten function keys, the Alt+digit run and the letters. A
// code none of them knows gives "?", so an unexpected key still gets its line.
std::string ExtendedName(uint8_t scanCode) {
  for (const ScanName& s : kScanNames)
    if (s.scan == scanCode) return s.name;
  struct FunctionRow {
    uint8_t first;
    const char* prefix;
  };
  // Each run covers F1 to F10: 59 is F1, 84 Shift+F1, and 96 is 96 - 94 + 1, so Ctrl+F3. F11 and
  // F12 lie outside these runs and come from the table.
  for (FunctionRow row : {FunctionRow{59, "F"}, FunctionRow{84, "Shift+F"},
                          FunctionRow{94, "Ctrl+F"}, FunctionRow{104, "Alt+F"}})
    if (scanCode >= row.first && scanCode < row.first + 10)
      return row.prefix + std::to_string(scanCode - row.first + 1);
  if (scanCode >= scan::kAlt1 && scanCode < scan::kAlt1 + 10)
    return "Alt+" + std::to_string((scanCode - scan::kAlt1 + 1) % 10);
  for (char letter = 'a'; letter <= 'z'; ++letter)
    if (ScanCodeOf(uint8_t(letter)) == scanCode) return std::string("Alt+") + char(letter - 32);
  return "?";
}

// Codes 8, 9, 13 and 27 are also what Ctrl+H, Ctrl+I, Ctrl+M and Ctrl+[ stand for in ASCII. They
// are named after the key of their own, and the switch has to come before the Ctrl ranges, which
// would otherwise claim them.
std::string KeyName(const KeyStroke& key) {
  switch (key.ch) {
    case 0:
      return ExtendedName(key.scan);
    case 8:
      return "Backspace";
    case 9:
      return "Tab";
    case 13:
      return "Enter";
    case 27:
      return "Esc";
    default:
      break;
  }
  if (key.ch < 27) return std::string("Ctrl+") + char('A' + key.ch - 1);
  if (key.ch < 32) return "Ctrl+" + std::string(1, "\\]^_"[key.ch - 28]);
  return std::string("'") + char(key.ch) + "'";  // shown as its code page 437 character
}

// Each modifier has a fixed place, which keeps the column aligned: Shift with Alt gives "S-A".
std::string Mods(uint8_t mods) {
  std::string s = "---";
  if (mods & kShiftBit) s[0] = 'S';
  if (mods & kCtrlBit) s[1] = 'C';
  if (mods & kAltBit) s[2] = 'A';
  return s;
}

// The event lines below the heading, newest at the bottom; with standard output in a file (for
// a support report) each line goes there too.
class Log {
 public:
  void Add(const std::string& line) {
    if (OutputRedirected()) WriteOutputLine(line);
    lines_.push_back(line);
    // With 25 rows there is room for 25 - 3 + 1 = 23 lines. The row count is asked for at each
    // call, so a change of mode is followed.
    int room = TheMachine().Rows() - kFirstLogRow + 1;
    while (int(lines_.size()) > room) lines_.pop_front();
    int row = kFirstLogRow;
    for (const std::string& l : lines_) WriteAt(Padded(l), row++, 1, kLogAttr);
  }

 private:
  static std::string Padded(std::string line) {
    // Padding to the full row wipes what a longer line left there when the log scrolls; a line
    // that is too long is cut.
    line.resize(kColumns, ' ');
    return line;
  }
  std::deque<std::string> lines_;
};

int KeysMain() {
  Machine& machine = TheMachine();
  SetTextMode(25);
  SetColours(7, 0);
  ClearScreen();
  SetCursorVisible(false);
  WriteAt(std::string(kTitle) + std::string(kColumns - std::string(kTitle).size(), ' '), 1, 1,
          kTitleAttr);
  char line[160];
  std::snprintf(line, sizeof line, kHeading, "#", "what", "char", "scan", "event", "shift", "mods",
                "key");
  WriteAt(line, 2, 1, kLogAttr);
  if (OutputRedirected()) WriteOutputLine(line);
  int present = 0;
  MouseReset(present);
  if (present) MouseShow();

  Log log;
  int count = 0;
  // Only changes are shown, from the state the reset left. That state is read from the driver,
  // not sampled: a sample takes in a report already waiting, and a click made as the screen
  // came up would never be shown.
  const MouseDriver& start = machine.Mouse();
  int lastX = start.x, lastY = start.y, lastButtons = start.buttons;
  bool escPending = false;
  uint32_t escTicks = 0;
  for (;;) {
    int event = PeekKey();
    if (event != 0) {
      // The BIOS read gives the pair itself, which the event code folds together.
      KeyStroke key = machine.ReadKeyStroke();
      uint8_t shiftState = machine.Peek8(bda::kShiftState);
      char shift[4];
      std::snprintf(shift, sizeof shift, "%02X", shiftState);
      std::snprintf(line, sizeof line, kKeyLine, ++count, "key", key.ch, key.scan, event, shift,
                    Mods(key.mods).c_str(), KeyName(key).c_str());
      log.Add(line);
      uint32_t now = machine.Ticks();
      if (event == 27) {
        if (escPending && now - escTicks <= kEscRepeatTicks) break;
        escPending = true;
        escTicks = now;
      } else {
        escPending = false;
      }
      continue;
    }
    if (!present) continue;
    int x, y, buttons;
    MouseState(x, y, buttons);
    if (x == lastX && y == lastY && buttons == lastButtons) continue;
    lastX = x, lastY = y, lastButtons = buttons;
    int presses[3];
    for (int b = 1; b <= 3; ++b) {
      int status, px, py;
      MousePresses(b, status, presses[b - 1], px, py);
    }
    int cw, ch;
    MouseCellSize(cw, ch);
    std::snprintf(line, sizeof line,
                  "%4d  mouse  x %3d y %3d  col %2d row %2d  buttons %d  presses %d %d %d", ++count,
                  x, y, x / cw + 1, y / ch + 1, buttons, presses[0], presses[1], presses[2]);
    log.Add(line);
  }
  if (present) MouseHide();
  SetCursorPos(machine.Rows(), 1);
  return 0;
}

}  // namespace
}  // namespace velmora

int main() {
  // Its output may go to a file for a support report: it reads and draws on /dev/tty.
  return velmora::RunOnTerminal("velmora-keys", velmora::KeysMain, velmora::Streams::MayRedirect);
}
