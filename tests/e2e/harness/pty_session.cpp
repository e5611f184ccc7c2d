// End-to-end test harness: forkpty, libvterm rendering, waits with poll() and timeouts.
#include "pty_session.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

// Runs a program in a pseudo-terminal and renders its output in memory with libvterm, so a test
// can send keys and read cells. Output goes through ReadAvailable into output_ as raw bytes and
// through Render onto the screen; libvterm's answers to terminal queries gather in replies_ until
// FlushReplies writes them back. No thread does this: the screen moves on only while a call such
// as Send or one of the waits is reading, so a test waits before it looks at cells. An exitStatus_
// below zero means the child has not been reaped yet.
extern char** environ;

namespace velmora::e2e {

namespace {

// Shifts bind tighter than the bitwise or here. U+2022 takes the three-byte branch: 0xE0|2,
// 0x80|0, 0x80|0x22, giving E2 80 A2.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | cp >> 6);
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | cp >> 12);
    out += char(0x80 | (cp >> 6 & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | cp >> 18);
    out += char(0x80 | (cp >> 12 & 0x3F));
    out += char(0x80 | (cp >> 6 & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// The default flags are tested first, because a default colour also carries an ordinary index or
// RGB value. Palette indexes are returned unchanged, so tests can compare them with plain numbers.
int ColourOf(const VTermColor& c) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return ScreenCell::kDefault;
  if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
  return ScreenCell::kRgb | c.rgb.red << 16 | c.rgb.green << 8 | c.rgb.blue;
}

// libvterm 0.1.4 applies only the first mode of "CSI ? a ; b h", so such sequences are split
// into one per mode before rendering. A sequence that may still be cut off at the end of the
// data stays in carry for the next read.
std::string SplitPrivateModes(std::string& carry, std::string_view in) {
  std::string data = carry + std::string(in);
  carry.clear();
  std::string out;
  size_t n = data.size();
  size_t i = 0;
  while (i < n) {
    if (data[i] != '\x1b') {
      out += data[i++];
      continue;
    }
    // A lone ESC, or ESC and a bracket, at the end of the data could still become a private mode
    // sequence, so it waits for the next read.
    if (i + 1 == n || (data[i + 1] == '[' && i + 2 == n)) {
      carry = data.substr(i);
      break;
    }
    // Only the ESC is copied here; the rest of the sequence follows as ordinary bytes in later
    // rounds.
    if (data[i + 1] != '[' || data[i + 2] != '?') {
      out += data[i++];
      continue;
    }
    // The scan stops 64 bytes after the ESC, which also bounds the carry. A longer run of digits
    // ends on a digit instead of h or l and is passed on unsplit.
    size_t k = i + 3;
    while (k < n && k - i < 64 && (std::isdigit(uint8_t(data[k])) || data[k] == ';')) ++k;
    if (k == n) {
      carry = data.substr(i);
      break;
    }
    std::string_view params(data.data() + i + 3, k - i - 3);
    char final = data[k];
    // "ESC[?1049;25h" becomes "ESC[?1049h" and "ESC[?25h". Sequences with another final byte, or
    // with a single mode, are copied whole below.
    if ((final == 'h' || final == 'l') && params.find(';') != std::string_view::npos) {
      size_t start = 0;
      while (start <= params.size()) {
        // The min turns npos, after the last semicolon, into the end of the parameters; start then
        // moves past the size and ends the loop.
        size_t end = std::min(params.find(';', start), params.size());
        if (end > start) {
          out += "\x1b[?";
          out += params.substr(start, end - start);
          out += final;
        }
        start = end + 1;
      }
    } else {
      out.append(data, i, k + 1 - i);
    }
    i = k + 1;
  }
  return out;
}

}  // namespace

struct VtermCallbacks {
  static void Output(const char* s, size_t len, void* user) {
    // Replies are only stored, because this runs inside vterm_input_write. Writing them here could
    // read more output and enter libvterm again in the middle of its work.
    static_cast<PtySession*>(user)->replies_.append(s, len);
  }
  static int TermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* session = static_cast<PtySession*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) session->altScreen_ = value->boolean != 0;
    if (prop == VTERM_PROP_CURSORVISIBLE) session->cursorVisible_ = value->boolean != 0;
    return 1;
  }
};

namespace {
// The table is positional: the terminal property callback has to stay in fourth place.
const VTermScreenCallbacks kScreenCallbacks = {
    nullptr, nullptr, nullptr, &VtermCallbacks::TermProp, nullptr, nullptr, nullptr, nullptr,
};
}  // namespace

PtySession::PtySession(const std::vector<std::string>& argv, const SessionOptions& options)
    : rows_(options.rows), cols_(options.cols) {
  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &VtermCallbacks::Output, this);
  screen_ = vterm_obtain_screen(vt_);
  // With the alternate screen enabled, libvterm keeps the normal screen apart, so its text can be
  // read again after a full-screen program leaves.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  vterm_screen_reset(screen_, 1);
  if (argv.empty()) return;

  // Everything the child needs is built before the fork: after it only async-signal-safe calls.
  std::map<std::string, std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    size_t eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  // An inherited LINES or COLUMNS could override the terminal's real size, and NO_COLOR could turn
  // colours off. The caller's options are applied later, so they can still set these, and unsetEnv
  // has the last word.
  for (const char* name : {"LINES", "COLUMNS", "NO_COLOR"}) env.erase(name);
  env["TERM"] = "xterm-256color";
  env["LC_ALL"] = "C.UTF-8";
  for (const auto& [name, value] : options.env) env[name] = value;
  for (const std::string& name : options.unsetEnv) env.erase(name);
  std::vector<std::string> envStrings;
  for (const auto& [name, value] : env) envStrings.push_back(name + "=" + value);
  std::vector<char*> envp, args;
  // These pointers refer into envStrings, which must not grow or change from here until the exec.
  for (std::string& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStrings = argv;
  for (std::string& s : argStrings) args.push_back(s.data());
  args.push_back(nullptr);
  std::string failure = "cannot run " + argv[0] + "\r\n";

  struct winsize size = {};
  size.ws_row = uint16_t(rows_);
  size.ws_col = uint16_t(cols_);
  pid_t pid = forkpty(&master_, nullptr, nullptr, &size);
  if (pid < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid == 0) {
    // Blocked and ignored signals survive an exec, so both are reset to keep the test runner's
    // settings out of the program.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
    if ((options.workDir.empty() || chdir(options.workDir.c_str()) == 0))
      execvpe(args[0], args.data(), envp.data());
    // Reached only if chdir or exec failed. Standard error is the pseudo-terminal, so the message
    // shows up on the rendered screen.
    ssize_t ignored = write(STDERR_FILENO, failure.data(), failure.size());
    (void)ignored;
    // _exit skips the exit handlers and stdio buffers copied from the parent.
    _exit(127);
  }
  pid_ = pid;
  // Non-blocking mode lets ReadAvailable drain until EAGAIN and lets WriteAll keep its deadline.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtySession::~PtySession() {
  // Once the child is reaped its pid may belong to another process, so nothing is signalled then.
  if (pid_ > 0 && exitStatus_ < 0) {
    kill(-pid_, SIGKILL);  // the program leads its own session: its children go too
    kill(pid_, SIGKILL);
    Reap(true);
  }
  if (master_ >= 0) close(master_);
  vterm_free(vt_);
}

// --- input -----------------------------------------------------------------------------

void PtySession::Send(std::string_view bytes) {
  WriteAll(bytes);
  FlushReplies();
}

// Coordinates count from 1 and the column goes first: a left press at row 12, column 35 is
// "ESC[<0;35;12M". Motion adds 32 to the button.
std::string PtySession::SgrMouse(int button, int row, int col, bool press, bool motion) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "\x1b[<%d;%d;%d%c", button + (motion ? 32 : 0), col, row,
                press ? 'M' : 'm');
  return buf;
}

void PtySession::Click(int row, int col) {
  Send(SgrMouse(0, row, col, true) + SgrMouse(0, row, col, false));
}

void PtySession::Signal(int signo) {
  if (pid_ > 0 && exitStatus_ < 0) kill(pid_, signo);
}

pid_t PtySession::ForegroundGroup() const {
  return master_ >= 0 ? tcgetpgrp(master_) : -1;
}

void PtySession::WriteAll(std::string_view bytes) {
  // The five seconds cover the whole call, but are checked only when a write makes no progress.
  auto deadline = Clock::now() + std::chrono::seconds(5);
  while (!bytes.empty() && master_ >= 0 && !eof_) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(size_t(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return;  // the program is gone
    if (Clock::now() > deadline) throw std::runtime_error("the program does not read its input");
    // The program reads slowly: keep taking its output so it is never blocked on writing.
    pollfd p = {master_, POLLIN | POLLOUT, 0};
    if (poll(&p, 1, 100) > 0 && (p.revents & POLLIN)) ReadAvailable();
  }
}

void PtySession::FlushReplies() {
  // WriteAll may read output that triggers new replies, hence the loop. Swapping first leaves
  // replies_ empty to collect them, so none is lost or sent twice.
  while (!replies_.empty()) {
    std::string replies;
    replies.swap(replies_);
    WriteAll(replies);
  }
}

// --- output ----------------------------------------------------------------------------

bool PtySession::ReadAvailable() {
  bool any = false;
  char buf[65536];
  while (master_ >= 0 && !eof_) {
    ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) {
      any = true;
      output_.append(buf, size_t(n));
      Render(std::string_view(buf, size_t(n)));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) break;
    eof_ = true;  // EIO: every process holding the terminal has closed it
    // With eof_ already set, this empty call makes Render release a sequence still held in carry_.
    Render({});
  }
  return any;
}

void PtySession::Render(std::string_view bytes) {
  std::string data = SplitPrivateModes(carry_, bytes);
  if (eof_) {
    data += carry_;
    carry_.clear();
  }
  if (!data.empty()) vterm_input_write(vt_, data.data(), data.size());
}

// True means bytes arrived. A hangup also wakes poll, but then the result is false and eof_ is
// set.
bool PtySession::Pump(int timeoutMs) {
  if (master_ < 0 || eof_) return false;
  pollfd p = {master_, POLLIN, 0};
  // A negative timeout would make poll wait forever.
  int ready = poll(&p, 1, std::max(timeoutMs, 0));
  if (ready <= 0) return false;
  bool any = ReadAvailable();
  FlushReplies();
  return any;
}

void PtySession::Reap(bool block) {
  if (pid_ <= 0 || exitStatus_ >= 0) return;
  int status = 0;
  pid_t r;
  do {
    r = waitpid(pid_, &status, block ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r != pid_) return;
  // Death by a signal is reported as shells do: SIGKILL, 9, gives 137.
  exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// --- waiting ---------------------------------------------------------------------------

bool PtySession::WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    // The condition is tested before the deadline, so it runs at least once, and once more after
    // the final Pump.
    if (done()) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    if (eof_) {
      // Nothing more can arrive once the terminal is closed.
      return done();
    }
    Pump(int(std::min<int64_t>(left.count(), 100)));
  }
}

bool PtySession::WaitForText(std::string_view text, int timeoutMs) {
  // Rows are searched one at a time and without trailing blanks, so text wrapped over two rows is
  // not found.
  return WaitUntil(
      [&] {
        for (int r = 1; r <= rows_; ++r)
          if (Row(r).find(text) != std::string::npos) return true;
        return false;
      },
      timeoutMs);
}

bool PtySession::WaitForOutput(std::string_view text, int timeoutMs) {
  // Searches every raw byte since the start, escape sequences included, so text since erased from
  // the screen still matches.
  return WaitUntil([&] { return output_.find(text) != std::string::npos; }, timeoutMs);
}

bool PtySession::WaitForTextGone(std::string_view text, int timeoutMs) {
  return WaitUntil(
      [&] {
        for (int r = 1; r <= rows_; ++r)
          if (Row(r).find(text) != std::string::npos) return false;
        return true;
      },
      timeoutMs);
}

// Each arrival of output restarts the quiet period. True therefore means only that output paused,
// not that the program has dealt with its input.
bool PtySession::Settle(int quietMs, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  auto quietUntil = Clock::now() + std::chrono::milliseconds(quietMs);
  while (Clock::now() < deadline) {
    if (Clock::now() >= quietUntil) return true;
    if (eof_) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(quietUntil - Clock::now());
    // The remaining time is rounded down to whole milliseconds; adding one avoids spinning on zero
    // timeouts during the last fraction.
    if (Pump(int(left.count()) + 1)) quietUntil = Clock::now() + std::chrono::milliseconds(quietMs);
  }
  return false;
}

bool PtySession::WaitForExit(int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (exitStatus_ < 0) {
    Reap(false);
    if (exitStatus_ >= 0) break;
    if (Clock::now() >= deadline) return false;
    if (eof_) {
      // Pump returns at once after the end of output, so this sleep keeps the loop from spinning.
      poll(nullptr, 0, 10);  // output is closed; only the exit itself is still to come
    } else {
      // Output has to be read while waiting, since a program blocked on a full terminal cannot
      // exit.
      Pump(20);
    }
  }
  // Take the last output: what is still buffered in the terminal after the exit (bounded, in
  // case a process the program left behind keeps writing).
  auto drainEnd = Clock::now() + std::chrono::seconds(1);
  while (Clock::now() < drainEnd && Pump(eof_ ? 0 : 50)) {
  }
  return true;
}

// --- the rendered screen ---------------------------------------------------------------

ScreenCell PtySession::Cell(int row, int col) const {
  ScreenCell out;
  VTermScreenCell cell;
  if (row < 1 || row > rows_ || col < 1 || col > cols_) return out;
  if (!vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell)) return out;
  // Zero marks an empty cell and -1 the second half of a wide character; both keep ScreenCell's
  // initial text.
  if (cell.chars[0] != 0 && cell.chars[0] != uint32_t(-1)) {
    out.text.clear();
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
      AppendUtf8(out.text, cell.chars[i]);
  }
  out.fg = ColourOf(cell.fg);
  out.bg = ColourOf(cell.bg);
  out.bold = cell.attrs.bold;
  out.underline = cell.attrs.underline != 0;
  out.reverse = cell.attrs.reverse;
  out.blink = cell.attrs.blink;
  return out;
}

std::string PtySession::Row(int row) const {
  std::string text;
  for (int col = 1; col <= cols_; ++col) text += Cell(row, col).text;
  // On a blank row the search gives npos, and adding 1 wraps to 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::vector<std::string> PtySession::Screen() const {
  std::vector<std::string> rows;
  for (int r = 1; r <= rows_; ++r) rows.push_back(Row(r));
  return rows;
}

std::string PtySession::Dump() const {
  std::string out;
  char label[16];  // room for any int, so the compiler sees no truncation
  for (int r = 1; r <= rows_; ++r) {
    std::snprintf(label, sizeof label, "%2d|", r);
    out += label + Row(r) + "\n";
  }
  return out;
}

int PtySession::CursorRow() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  // libvterm counts from 0, the tests from 1.
  return pos.row + 1;
}

int PtySession::CursorCol() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

}  // namespace velmora::e2e
