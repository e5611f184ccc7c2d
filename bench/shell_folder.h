// Benchmark helper: a temporary folder that velmora-shell starts in without its first-start
// question, its VELMORA.CNF written by the configuration code on a headless machine.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "platform/headless.h"
#include "platform/machine.h"
#include "runwide/settings.h"
#include "shell/settings_file.h"

namespace velmora::bench {

// A new configuration (the colours of a new file) with resume off, so that no resume message
// comes up on the way to the menus, and the given row mode (1 = 25 lines, 2 = 43, 3 = 50).
inline void WriteShellConfiguration(const std::filesystem::path& dir, int screenLines) {
  InstallMachine(std::make_unique<Machine>(std::make_unique<HeadlessBackend>(), Adapter::Vga));
  TheMachine().dos.ClearDrives();
  TheMachine().dos.MapDrive(2, dir.string());
  TheMachine().dos.SelectDrive(2);
  TheSettings() = Settings{};
  DefaultColours();
  TheSettings().ResumeEnabled = 0;
  TheSettings().ScreenLines = screenLines;
  SaveSettings("C:\\VELMORA.CNF");
  InstallMachine(nullptr);
  if (!std::filesystem::exists(dir / "VELMORA.CNF")) {
    std::fprintf(stderr, "the configuration file was not written in %s\n", dir.c_str());
    std::exit(1);
  }
}

// A fresh folder under the temporary directory holding a configuration, removed at the end. The
// shell started there needs VELMDRIVES=C=<the folder> (Drives()) and the folder as its working
// directory.
class ShellFolder {
 public:
  explicit ShellFolder(std::string_view tag, int screenLines = 1) {
    std::random_device random;
    do {
      path_ = std::filesystem::temp_directory_path() /
              ("velmora-bench-" + std::string(tag) + "-" + std::to_string(random()));
    } while (std::filesystem::exists(path_));
    std::filesystem::create_directories(path_);
    WriteShellConfiguration(path_, screenLines);
  }
  ~ShellFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ShellFolder(const ShellFolder&) = delete;
  ShellFolder& operator=(const ShellFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string Drives() const { return "C=" + path_.string(); }
  void Write(const std::string& name, std::string_view bytes) const {
    std::ofstream(path_ / name, std::ios::binary)
        .write(bytes.data(), std::streamsize(bytes.size()));
  }

 private:
  std::filesystem::path path_;
};

}  // namespace velmora::bench
