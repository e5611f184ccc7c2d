// Benchmark helper: a fresh temporary folder as the current drive C: of a headless machine; the
// machine and the folder go when it does.
#pragma once

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/headless.h"
#include "platform/machine.h"

namespace velmora::bench {

class TempDriveC {
 public:
  TempDriveC()
      : path_(std::filesystem::temp_directory_path() /
              ("velmora-bench-" + std::to_string(std::random_device()()))) {
    std::filesystem::create_directories(path_);
    InstallMachine(std::make_unique<Machine>(std::make_unique<HeadlessBackend>(), Adapter::Vga));
    TheMachine().dos.ClearDrives();
    TheMachine().dos.MapDrive(2, path_.string());
    TheMachine().dos.SelectDrive(2);
  }
  ~TempDriveC() {
    InstallMachine(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDriveC(const TempDriveC&) = delete;
  TempDriveC& operator=(const TempDriveC&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace velmora::bench
