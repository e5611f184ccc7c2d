// Benchmark helper: what the kernel has counted for a process, read from /proc.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace velmora::bench {

// A field of /proc/PID/status or /proc/PID/smaps_rollup ("VmHWM:", "Pss:"): its number, -1
// when the file or the field is not there.
inline long ProcField(pid_t pid, const char* file, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + line.find(':') + 1);
  }
  return -1;
}

inline long StatusKb(pid_t pid, const char* field) {
  return ProcField(pid, "status", field);
}

// The proportional share of memory the process has (its own pages, and the shared ones divided
// by the number of processes that map them), in KB.
inline long PssKb(pid_t pid) {
  return ProcField(pid, "smaps_rollup", "Pss:");
}

struct ProcSample {
  double cpuMs = 0;       // time on a CPU (schedstat, nanoseconds)
  double tickMs = 0;      // utime + stime (stat, clock ticks)
  long long wakeUps = 0;  // voluntary context switches: each a sleep that ended
};

inline ProcSample TakeSample(pid_t pid) {
  ProcSample s;
  const std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream sched(proc + "/schedstat");
  long long ns = 0;
  if (sched >> ns) s.cpuMs = double(ns) / 1e6;
  std::ifstream statFile(proc + "/stat");
  std::string stat((std::istreambuf_iterator<char>(statFile)), {});
  size_t close = stat.rfind(')');
  if (close != std::string::npos) {
    // Fields after the name: state is field 3, utime 14, stime 15.
    std::vector<std::string> fields;
    size_t at = close + 2;
    while (at < stat.size() && fields.size() < 13) {
      size_t end = stat.find(' ', at);
      fields.push_back(stat.substr(at, end - at));
      at = end == std::string::npos ? stat.size() : end + 1;
    }
    if (fields.size() == 13)
      s.tickMs = double(std::atoll(fields[11].c_str()) + std::atoll(fields[12].c_str())) * 1000 /
                 double(sysconf(_SC_CLK_TCK));
  }
  s.wakeUps = StatusKb(pid, "voluntary_ctxt_switches:");
  return s;
}

}  // namespace velmora::bench
