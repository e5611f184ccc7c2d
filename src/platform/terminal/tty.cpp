// The terminal device: /dev/tty put into raw mode on the alternate screen by one owner, and
// restored in reverse order by the same owner.
#include "platform/terminal/tty.h"

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/kd.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/host_locale.h"
#include "platform/terminal/signals.h"

namespace velmora {

namespace {

// Private modes one per sequence: some terminals take only the first of a list.
constexpr std::string_view kMouseOn = "\x1b[?1003h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1003l";
// xterm sends Alt+letter as an 8-bit character unless asked for Esc-prefixed keys; the user's
// own choice is saved first and put back at the end.
constexpr std::string_view kMetaEscapeOn = "\x1b[?1036s\x1b[?1036h";
constexpr std::string_view kMetaEscapeOff = "\x1b[?1036r";
constexpr std::string_view kCursorReportRequest = "\x1b[6n";
// A local terminal answers the cursor-position request within a millisecond (tmux: 0.2 ms at
// worst in 50 tries); one that never answers costs this much on the way out, which with the
// 25 ms Esc delay keeps leaving with Esc well under 60 ms.
constexpr int kDrainMillis = 15;
constexpr int kPitClock = 1'193'180;

std::string StringCap(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

bool FlagCap(const char* name) {
  return tigetflag(const_cast<char*>(name)) > 0;
}

// Watches input for a cursor-position report: ESC [ digits ; digits R.
class ReportWatch {
 public:
  // True once c completes a report.
  bool Feed(char c) {
    bool digit = c >= '0' && c <= '9';
    switch (state_) {
      case State::Bracket:
        state_ = c == '[' ? State::Row : State::Idle;
        break;
      case State::Row:
        if (!digit) state_ = c == ';' ? State::Column : State::Idle;
        break;
      case State::Column:
        if (c == 'R') return true;
        if (!digit) state_ = State::Idle;
        break;
      case State::Idle:
        break;
    }
    if (c == '\x1b') state_ = State::Bracket;
    return false;
  }

 private:
  enum class State { Idle, Bracket, Row, Column };
  State state_ = State::Idle;
};

LeaveCaps ReadLeaveCaps() {
  LeaveCaps leave;
  leave.leaveScreen = StringCap("rmcup");
  leave.keypadOff = StringCap("rmkx");
  if (FlagCap("am") && !FlagCap("xenl")) leave.marginsOn = StringCap("smam");
  return leave;
}

// Sent first on the way out: the modes that make the terminal send what a prompt cannot take.
std::string InputModesOff(const LeaveCaps& leave) {
  return std::string(kMouseOff) + std::string(kMetaEscapeOff) + ExpandCapability(leave.keypadOff);
}

// Then the screen as it was found.
std::string ScreenBack(const TerminalCaps& caps, const LeaveCaps& leave) {
  // Without an alternate screen (the Linux console) the menus would stay under the final
  // text: clear them, as leaving the alternate screen would.
  std::string screen = leave.leaveScreen.empty() ? caps.clearScreen : leave.leaveScreen;
  return ExpandCapability(caps.exitAcs) + ExpandCapability(caps.resetAttributes) +
         ExpandCapability(caps.cursorStyleReset) + ExpandCapability(leave.marginsOn) +
         ExpandCapability(screen) + ExpandCapability(caps.cursorNormal);
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(size_t(n));
  }
}

}  // namespace

bool PutTerminalBack(int fd, const struct termios& modes) {
  int status = 0;
  bool known = setupterm(nullptr, fd, &status) == OK;
  if (known) {
    LeaveCaps leave = ReadLeaveCaps();
    WriteAll(fd, InputModesOff(leave) + ScreenBack(ReadTerminalCaps(), leave));
  }
  // Input that came for the dead program (mouse reports, keys) is not the next reader's.
  tcsetattr(fd, TCSAFLUSH, &modes);
  return known;
}

namespace {

// tputs hands its output over one character at a time.
std::string* tputsOutput = nullptr;
int CollectTputs(int c) {
  tputsOutput->push_back(char(c));
  return c;
}

// The terminal's clear, padding done as it needs: "" when TERM has none. The entry is read for
// this and let go again.
std::string ClearBytes(int fd) {
  TERMINAL* const before = cur_term;
  int status = 0;
  if (setupterm(nullptr, fd, &status) != OK) return "";
  TERMINAL* const entry = cur_term;
  const std::string clear = StringCap("clear");
  // tputs turns the entry's padding into what this terminal needs, as no hand-made copy would.
  std::string bytes;
  if (!clear.empty()) {
    tputsOutput = &bytes;
    tputs(clear.c_str(), 1, CollectTputs);
    tputsOutput = nullptr;
  }
  set_curterm(before);
  del_curterm(entry);
  return bytes;
}

}  // namespace

bool ClearTerminal(int fd) {
  // Worked out once for each TERM: a batch file may clear many times in a run.
  static std::string term = "\n";  // no TERM is ever that
  static std::string bytes;
  const char* now = std::getenv("TERM");
  if (term != (now ? now : "")) {
    term = now ? now : "";
    bytes = ClearBytes(fd);
  }
  WriteAll(fd, bytes);
  return !bytes.empty();
}

TerminalCaps ReadTerminalCaps() {
  TerminalCaps caps;
  caps.cursorAddress = StringCap("cup");
  caps.clearScreen = StringCap("clear");
  caps.resetAttributes = StringCap("sgr0");
  caps.bold = StringCap("bold");
  caps.blink = StringCap("blink");
  caps.underline = StringCap("smul");
  caps.reverse = StringCap("rev");
  caps.foreground = StringCap("setaf");
  caps.background = StringCap("setab");
  caps.cursorHidden = StringCap("civis");
  caps.cursorNormal = StringCap("cnorm");
  caps.cursorVisible = StringCap("cvvis");
  caps.cursorStyle = StringCap("Ss");
  caps.cursorStyleReset = StringCap("Se");
  caps.audibleBell = StringCap("bel");
  if (caps.audibleBell.empty()) caps.audibleBell = "\a";
  caps.acsChars = StringCap("acsc");
  caps.enterAcs = StringCap("smacs");
  caps.exitAcs = StringCap("rmacs");
  caps.enableAcs = StringCap("enacs");
  caps.repeatChar = StringCap("rep");
  // A TERM that names a terminal outside tmux or screen says nothing of what they do with rep:
  // tmux repeats one-byte characters only, screen none.
  if (std::getenv("STY")) caps.repeatChar.clear();
  caps.repeatsAnyCharacter = !std::getenv("TMUX") && !std::getenv("STY");
  caps.eraseLine = StringCap("el");
  caps.backColourErase = FlagCap("bce");
  caps.carriageReturn = StringCap("cr");
  caps.cursorUp = StringCap("cuu1");
  caps.cursorDown = StringCap("cud1");
  caps.cursorLeft = StringCap("cub1");
  caps.cursorRight = StringCap("cuf1");
  caps.parmUp = StringCap("cuu");
  caps.parmDown = StringCap("cud");
  caps.parmLeft = StringCap("cub");
  caps.parmRight = StringCap("cuf");
  caps.columnAddress = StringCap("hpa");
  caps.bottomRightScrolls = FlagCap("am") && !FlagCap("xenl") && StringCap("rmam").empty();
  // Without auto margins, with them turned off (Start does where it can), or with the newline
  // glitch the cursor stays on the row whose last column was written.
  caps.lastColumnStays = !caps.bottomRightScrolls;
  int colours = tigetnum(const_cast<char*>("colors"));
  caps.colours = colours > 0 && !caps.foreground.empty() && !caps.background.empty() ? colours : 0;
  return caps;
}

std::unique_ptr<Tty> Tty::Open(std::string& error) {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error = "TERM is not set, so the terminal type is not known";
    return nullptr;
  }
  std::unique_ptr<Tty> tty(new Tty);
  tty->outFd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty->outFd_ >= 0) tty->inFd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (tty->inFd_ < 0 || tcgetattr(tty->outFd_, &tty->saved_) != 0) {
    error = std::string("cannot use the terminal /dev/tty: ") + std::strerror(errno);
    return nullptr;
  }
  int status = 0;
  if (setupterm(nullptr, tty->outFd_, &status) != OK) {
    error = status == 0 ? "the terminal type '" + std::string(term) + "' is not known"
                        : "the terminal type '" + std::string(term) + "' cannot be used";
    return nullptr;
  }
  tty->caps_ = ReadTerminalCaps();
  TerminalCaps& caps = tty->caps_;
  if (caps.cursorAddress.empty() || caps.clearScreen.empty()) {
    error = "the terminal type '" + std::string(term) + "' cannot place the cursor";
    return nullptr;
  }
  tty->leave_ = ReadLeaveCaps();
  tty->enterScreen_ = StringCap("smcup");
  tty->keypadOn_ = StringCap("smkx");
  if (FlagCap("am") && !FlagCap("xenl")) tty->marginsOff_ = StringCap("rmam");
  tty->utf8_ = LocaleIsUtf8();
#ifdef KDGETMODE
  int mode = 0;
  tty->console_ = ioctl(tty->outFd_, KDGETMODE, &mode) == 0;
#endif
  return tty;
}

Tty::~Tty() {
  Stop();
  if (inFd_ >= 0) close(inFd_);
  if (outFd_ >= 0) close(outFd_);
}

void Tty::Start() {
  struct termios raw = saved_;
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(outFd_, TCSADRAIN, &raw);
  std::string bytes = ExpandCapability(enterScreen_) + ExpandCapability(marginsOff_) +
                      ExpandCapability(keypadOn_) + std::string(kMetaEscapeOn) +
                      std::string(kMouseOn);
  // Some terminals draw line characters only once the alternate set has been designated.
  if (!utf8_) bytes += ExpandCapability(caps_.enableAcs);
  Write(bytes);
  started_ = true;
  // Should the program crash, the handler sends this much without the drain.
  ArmEmergencyRestore(outFd_, InputModesOff(leave_) + ScreenBack(caps_, leave_), saved_, console_);
}

void Tty::Stop() {
  Restore(true);
}

void Tty::StopForSuspend() {
  Restore(false);
}

void Tty::Restore(bool drain) {
  if (!started_) return;
  started_ = false;
  if (console_) ConsoleTone(0);
  Write(InputModesOff(leave_));
  if (drain) Drain();
  Write(ScreenBack(caps_, leave_));
  DisarmEmergencyRestore();
  tcsetattr(outFd_, drain ? TCSADRAIN : TCSAFLUSH, &saved_);
}

// Mouse reports already on their way would land on the user's prompt: ask for a cursor report
// and throw input away until it comes back, or give up after a while. A terminal that never
// reported the mouse has none on the way, and keys typed ahead stay for the prompt.
void Tty::Drain() {
  if (gone_ || !mouseReported_) return;
  Write(kCursorReportRequest);
  ReportWatch watch;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDrainMillis);
  while (!gone_) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    struct pollfd fd = {inFd_, POLLIN, 0};
    if (poll(&fd, 1, int(left.count())) <= 0) {
      if (errno == EINTR) continue;
      return;
    }
    char buffer[256];
    long n = ReadSome(buffer, sizeof buffer);
    if (n < 0) return;
    for (long i = 0; i < n; ++i)
      if (watch.Feed(buffer[i])) return;
  }
}

void Tty::Write(std::string_view bytes) {
  while (!bytes.empty() && !gone_) {
    ssize_t n = write(outFd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(size_t(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      struct pollfd fd = {outFd_, POLLOUT, 0};
      poll(&fd, 1, 100);
    } else {
      gone_ = true;
    }
  }
}

long Tty::ReadSome(char* buffer, size_t size) {
  if (gone_) return -1;
  while (true) {
    ssize_t n = read(inFd_, buffer, size);
    if (n > 0) return long(n);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    gone_ = true;  // end of file or an error: the terminal has hung up
    return -1;
  }
}

void Tty::Size(int& rows, int& cols) const {
  struct winsize size {};
  if (ioctl(outFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows = size.ws_row;
    cols = size.ws_col;
    return;
  }
  rows = tigetnum(const_cast<char*>("lines"));
  cols = tigetnum(const_cast<char*>("cols"));
  if (rows <= 0) rows = 24;
  if (cols <= 0) cols = 80;
}

void Tty::AskForSize(int rows, int cols) {
  Size(oldRows_, oldCols_);
  askedRows_ = rows;
  askedCols_ = cols;
  Write("\x1b[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t");
}

void Tty::RestoreSize() {
  if (askedRows_ == 0) return;
  int rows = 0, cols = 0;
  Size(rows, cols);
  // A size the user chose meanwhile is left alone.
  if (rows == askedRows_ && cols == askedCols_ && (rows != oldRows_ || cols != oldCols_))
    Write("\x1b[8;" + std::to_string(oldRows_) + ";" + std::to_string(oldCols_) + "t");
  askedRows_ = askedCols_ = 0;
}

void Tty::PauseForReading(int millis) {
  struct termios quiet = saved_;
  quiet.c_lflag &= ~(ICANON | ECHO);
  quiet.c_cc[VMIN] = 1;
  quiet.c_cc[VTIME] = 0;
  tcsetattr(outFd_, TCSANOW, &quiet);
  // A key, the time, or a signal (an ending one is taken up by the caller) ends the pause.
  struct pollfd fd = {inFd_, POLLIN, 0};
  poll(&fd, 1, millis);
  tcflush(inFd_, TCIFLUSH);
  tcsetattr(outFd_, TCSANOW, &saved_);
}

bool Tty::ConsoleTone(int hz) {
#ifdef KIOCSOUND
  if (console_ && ioctl(outFd_, KIOCSOUND, hz > 0 ? kPitClock / hz : 0) == 0) return true;
#else
  (void)hz;
#endif
  console_ = false;
  return false;
}

}  // namespace velmora
