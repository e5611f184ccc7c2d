// Replacing a file whole: a writer killed at any point leaves the old or the new file, and what
// it left behind is removed at the next start and never shows in a listing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos/dos_state.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOld = "the old settings";
constexpr const char* kNew = "the new settings, longer than the old ones";

class ReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldCwd_ = fs::current_path();
    std::random_device random;
    dir_ = fs::temp_directory_path() / ("velmora-replace-" + std::to_string(random()));
    fs::create_directories(dir_);
    dir_ = fs::canonical(dir_);
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(oldCwd_);
    fs::remove_all(dir_);
  }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The names in the folder other than the file replaced.
  std::vector<std::string> Others() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename() != "VELMORA.CNF") names.push_back(e.path().filename());
    return names;
  }
  // As a writer that died a while ago left it.
  void MakeOld(const std::string& name) const {
    fs::last_write_time(dir_ / name, fs::file_time_type::clock::now() - std::chrono::minutes(1));
  }

  fs::path dir_;
  fs::path oldCwd_;
};

enum class Writer { Killed, Finished, Untraceable };

// Runs the replace in a child that is killed at its step-th system call stop (entry or exit),
// unless it finishes before that.
Writer ReplaceKilledAt(int step) {
  const pid_t pid = fork();
  if (pid == 0) {
    DosState dos;  // made before the count starts: only the replace is stepped through
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(3);
    raise(SIGSTOP);
    _exit(dos.Replace("VELMORA.CNF", kNew, true).Ok() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFSTOPPED(status)) return Writer::Untraceable;
  for (int stops = 0;; ++stops) {
    if (stops == step) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return Writer::Killed;
    }
    ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr);
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      return Writer::Finished;
    }
  }
}

TEST_F(ReplaceTest, AWriterKilledAtAnyStepLeavesTheOldOrTheNewFileAndItsLeftoverGoesLater) {
  int leftovers = 0;
  int step = 0;
  for (;; ++step) {
    SCOPED_TRACE("killed at system call stop " + std::to_string(step));
    Write("VELMORA.CNF", kOld);
    const Writer run = ReplaceKilledAt(step);
    if (run == Writer::Untraceable) GTEST_SKIP() << "this machine does not allow ptrace";
    const std::string now = Read("VELMORA.CNF");
    EXPECT_TRUE(now == kOld || now == kNew) << now;
    if (run == Writer::Finished) {
      EXPECT_EQ(now, kNew);
      EXPECT_TRUE(Others().empty());
      break;
    }
    if (Others().empty()) continue;
    ++leftovers;
    DosState dos;
    std::vector<DosEntry> entries;
    ASSERT_TRUE(dos.Find("*.*", 0xFF, entries).Ok());
    ASSERT_EQ(entries.size(), 1u) << "only the file itself is listed";
    EXPECT_EQ(entries[0].name, "VELMORA.CNF");
    for (const std::string& name : Others()) MakeOld(name);
    dos.RemoveStaleTemporaries("");
    EXPECT_TRUE(Others().empty());
  }
  EXPECT_GT(step, 10) << "the replace was stepped through";
  EXPECT_GT(leftovers, 0) << "some steps leave a temporary file behind";
}

TEST_F(ReplaceTest, OnlyOurOwnTemporaryFilesWhoseWriterIsGoneAreRemoved) {
  struct Case {
    const char* name;
    bool stale;  // as a killed writer left it
    bool gone;
  };
  const Case cases[] = {
      {".velmora-Ab3xZ9", true, true},
      {".velmora-Ab3xZ", true, false},     // another name
      {".velmora-Ab3xZ99", true, false},   // another name
      {"velmora-Ab3xZ9", true, false},     // another name
      {".velmora-Ab3x.9", true, false},    // not what mkstemp makes
      {".velmora-Qq7Qq7", false, false},   // written a moment ago: its writer may be at work
  };
  for (const Case& c : cases) {
    Write(c.name, "x");
    if (c.stale) MakeOld(c.name);
  }
  // A writer still at work holds a lock on its file.
  Write(".velmora-Lock3d", "x");
  MakeOld(".velmora-Lock3d");
  const int held = open((dir_ / ".velmora-Lock3d").c_str(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  // A folder is nobody's temporary file.
  fs::create_directory(dir_ / ".velmora-Dir123");
  // Nor is another user's file.
  const bool root = geteuid() == 0;
  if (root) {
    Write(".velmora-0ther1", "x");
    MakeOld(".velmora-0ther1");
    ASSERT_EQ(chown((dir_ / ".velmora-0ther1").c_str(), 65534, 65534), 0);
  }

  DosState dos;
  dos.RemoveStaleTemporaries("");
  for (const Case& c : cases) EXPECT_EQ(!fs::exists(dir_ / c.name), c.gone) << c.name;
  EXPECT_TRUE(fs::exists(dir_ / ".velmora-Lock3d"));
  EXPECT_TRUE(fs::exists(dir_ / ".velmora-Dir123"));
  if (root) {
    EXPECT_TRUE(fs::exists(dir_ / ".velmora-0ther1"));
  }
  close(held);
  dos.RemoveStaleTemporaries("");
  EXPECT_FALSE(fs::exists(dir_ / ".velmora-Lock3d")) << "once its writer is gone";
}

}  // namespace
}  // namespace velmora
