// End-to-end helper: a fresh temporary folder for one test, removed afterwards, and the session
// options that make it the program's drive C: and working directory.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>

#include "harness/pty_session.h"

namespace velmora::e2e {

class TempFolder {
 public:
  explicit TempFolder(std::string_view tag) {
    // The files a test writes are the user's alone, as the shell wants a menu file, whatever
    // the umask the tests run under.
    umask(022);
    std::random_device random;
    do {
      path_ = std::filesystem::temp_directory_path() /
              ("velmora-e2e-" + std::string(tag) + "-" + std::to_string(random()));
    } while (std::filesystem::exists(path_));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  void Write(const std::string& relative, std::string_view bytes) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Copies files of examples/ in, writable by their owner alone as a deployed menu is (a
  // checkout made under umask 002 leaves them group-writable).
  void CopyExamples(std::initializer_list<const char*> names) const {
    for (const char* name : names) {
      std::filesystem::copy_file(std::filesystem::path(VELMORA_SOURCE_DIR) / "examples" / name, path_ / name);
      std::filesystem::permissions(path_ / name,
                                   std::filesystem::perms::group_write | std::filesystem::perms::others_write,
                                   std::filesystem::perm_options::remove);
    }
  }

  // The folder as drive C: and working directory, quiet, with no program path or adapter from
  // outside.
  SessionOptions Options() const {
    SessionOptions options;
    options.workDir = path_.string();
    options.env["VELMDRIVES"] = "C=" + path_.string();
    options.env["VELMSOUND"] = "off";
    options.unsetEnv = {"VELMORA", "VELMTMP", "VELMDEF",    "VELMHLP",
                        "VELMCNF", "VELMDFT", "VELMADAPTER"};
    return options;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace velmora::e2e
