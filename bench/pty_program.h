// Benchmark helper: a program on a pseudo-terminal whose output is read raw, not rendered.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace velmora::bench {

// A program on the slave side of a pty of 80 x 25, TERM=xterm-256color in a UTF-8 locale. The
// output is read raw (nobody renders it), so what is timed is the program alone.
class PtyProgram {
 public:
  explicit PtyProgram(const std::vector<std::string>& argv) {
    struct winsize size = {};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      unsetenv("NO_COLOR");
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~PtyProgram() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool Started() const { return pid_ > 0 && master_ >= 0; }
  pid_t Pid() const { return pid_; }
  int Fd() const { return master_; }

  void Send(const std::string& bytes) {
    if (write(master_, bytes.data(), bytes.size()) != ssize_t(bytes.size())) std::exit(2);
  }

  // Waits up to timeoutMs for output; reads all there is. False when none came.
  bool Read(int timeoutMs) {
    struct pollfd fd = {master_, POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0) return false;
    char buffer[65536];
    bool got = false;
    while (true) {
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      got = true;
      output_.append(buffer, size_t(n));
    }
    return got;
  }

  // Reads until no output has come for quietMs.
  void Settle(int quietMs) {
    while (Read(quietMs)) {
    }
  }

  const std::string& Output() const { return output_; }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  std::string output_;
};

}  // namespace velmora::bench
