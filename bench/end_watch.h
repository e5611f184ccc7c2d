// Benchmark helper: the moment a child process ends, seen without reaping it.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace velmora::bench {

// A thread waits in waitid(WNOWAIT) for the process to end, so that whoever owns the process
// still reaps it (and a pty session can keep rendering and answering until then). Start it a
// little before the event to time, so that the thread is already waiting.
class EndWatch {
 public:
  using Clock = std::chrono::steady_clock;

  explicit EndWatch(pid_t pid)
      : thread_([this, pid] {
          siginfo_t info;
          if (waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT) == 0) ended_ = Clock::now();
          seen_ = true;
        }) {}
  // The process must have ended (or been killed) by now.
  ~EndWatch() { thread_.join(); }
  EndWatch(const EndWatch&) = delete;
  EndWatch& operator=(const EndWatch&) = delete;

  bool Seen() const { return seen_; }
  // Waits up to timeoutMs for the thread to see the end. Call it before reaping: a process can
  // close its terminal and end before the woken thread has run.
  bool Await(int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!seen_ && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    return seen_;
  }
  // When the process ended; the epoch when it was not seen to end.
  Clock::time_point Ended() const { return ended_; }

 private:
  std::atomic<bool> seen_{false};
  Clock::time_point ended_{};
  std::thread thread_;
};

}  // namespace velmora::bench
