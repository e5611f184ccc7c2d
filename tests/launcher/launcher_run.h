// Test helper: the real velmora program run in a temporary directory on real batch files.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program; Run copies the test's own environment from it.
extern char** environ;

namespace velmora::launchertest {

namespace fs = std::filesystem;

// VELMORA_BIN_DIR has to be defined as a string literal when the tests are compiled.
inline const std::string kVelmora = std::string(VELMORA_BIN_DIR) + "/velmora";

// If the program could not be started, exitCode stays -1 and signal stays 0.
struct RunResult {
  int exitCode = -1;  // -1 when a signal ended it
  int signal = 0;
  std::string out;
  std::string err;
};

// A temporary directory, mapped as drive C: and the program's working directory. Files are
// written owner-only unless told, as the shell writes its batch files.
class LauncherTest : public ::testing::Test {
 protected:
  // dir_ must be set before env_, because the drive mapping is built from Work().
  void SetUp() override {
    umask(022);  // the files a test writes are the user's alone, whatever the tests run under
    std::random_device random;
    // A name already in use is drawn again, so no test starts with another's files.
    do {
      dir_ = fs::temp_directory_path() / ("velmora-launcher-" + std::to_string(random()));
    } while (fs::exists(dir_));
    // The batch files live one level down, which keeps Run's stdin, stdout and stderr files out of
    // drive C: and out of Names().
    fs::create_directories(dir_ / "work");
    env_["VELMDRIVES"] = "C=" + Work().string();
    env_["LC_ALL"] = "C.UTF-8";
  }
  void TearDown() override {
    std::error_code ignored;
    // Gives the owner full rights back first, as remove_all can't empty a directory without write
    // permission. Errors are dropped, so a failed cleanup does not fail the test.
    for (auto& e : fs::recursive_directory_iterator(dir_, ignored))
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
  }

  fs::path Work() const { return dir_ / "work"; }

  // Lines joined with CR LF, as the shell writes them.
  void WriteBatch(const std::string& relative, const std::vector<std::string>& lines,
                  fs::perms mode = fs::perms::owner_read | fs::perms::owner_write) {
    std::string bytes;
    // The last line gets its CR LF too.
    for (const std::string& line : lines) bytes += line + "\r\n";
    WriteFile(relative, bytes, mode);
  }
  void WriteFile(const std::string& relative, const std::string& bytes,
                 fs::perms mode = fs::perms::owner_read | fs::perms::owner_write) {
    const fs::path path = Work() / relative;
    // Lets a test write "SUB/CALLED.BAT" without making SUB first.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    // Set after the contents are written, so a read-only mode does not get in the way.
    fs::permissions(path, mode);
  }
  std::string ReadFile(const std::string& relative) const {
    // A missing file reads as an empty string; a test that must tell the two apart has to check
    // that the file exists.
    std::ifstream in(Work() / relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The names in the working directory, sorted.
  std::vector<std::string> Names(const std::string& relative = "") const {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(Work() / relative)) names.push_back(e.path().filename());
    // Directory order is unspecified. The sort goes by bytes, so "OUT.BAT" comes before "out.txt".
    std::sort(names.begin(), names.end());
    return names;
  }

  // Runs velmora with the arguments; stdin gets the text.
  RunResult Run(const std::vector<std::string>& args, const std::string& input = "") {
    const fs::path in = dir_ / "stdin", out = dir_ / "stdout", err = dir_ / "stderr";
    // The temporary stream closes at the end of this statement, so the whole input is on disk
    // before the program starts.
    std::ofstream(in, std::ios::binary) << input;
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      const std::string name = entry.substr(0, entry.find('='));
      // Drops the caller's own settings and locale, so results depend only on env_.
      if (name.rfind("VELM", 0) == 0 || name.rfind("LC_", 0) == 0 || name == "LANG") continue;
      // Names set in env_ are left out here and added below, so each of them appears once.
      if (env_.count(name) == 0) envText.push_back(entry);
    }
    for (auto& [name, value] : env_) envText.push_back(name + "=" + value);
    // These arrays point into envText and all, which must be complete first: a later push_back
    // could move the strings.
    std::vector<char*> envp, argv;
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> all = {kVelmora};
    all.insert(all.end(), args.begin(), args.end());
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string oldCwd = fs::current_path();
    // The child inherits the current directory. The change affects the whole test process, so it
    // is undone right after the spawn.
    fs::current_path(Work());
    pid_t pid = 0;
    // posix_spawn returns the error number instead of setting errno, hence strerror(failed).
    const int failed = posix_spawn(&pid, kVelmora.c_str(), &files, nullptr, argv.data(), envp.data());
    fs::current_path(oldCwd);
    posix_spawn_file_actions_destroy(&files);
    RunResult result;
    if (failed != 0) {
      ADD_FAILURE() << "cannot start " << kVelmora << ": " << std::strerror(failed);
      return result;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit status of 130 after Ctrl+C counts as a normal exit; signal is set only when a signal
    // killed velmora itself.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    auto slurp = [](const fs::path& p) {
      std::ifstream f(p, std::ios::binary);
      std::stringstream s;
      s << f.rdbuf();
      return s.str();
    };
    result.out = slurp(out);
    result.err = slurp(err);
    return result;
  }

  // velmora --batch on a file of the working directory.
  RunResult Batch(const std::string& file, const std::vector<std::string>& parameters = {},
                  const std::string& input = "") {
    // No shell stands between, so a parameter such as "a>b" reaches velmora exactly as written.
    std::vector<std::string> args = {"--batch", file};
    args.insert(args.end(), parameters.begin(), parameters.end());
    return Run(args, input);
  }

  fs::path dir_;
  // Overrides for the child's environment; a change lasts for every later Run in the same test.
  std::map<std::string, std::string> env_;
};

}  // namespace velmora::launchertest
