// Test helper: a temporary host directory tree mapped as drives C: and D: of the machine.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "support/headless_test.h"

namespace velmora {

// The tree: <tmp>/c is C:, <tmp>/d is D:, A: and B: are drives without a disk. C: is current,
// at its root, and the host working directory follows it; the old working directory comes back
// and the tree is removed when the test ends.
class TempDrives {
 public:
  TempDrives();  // needs the test's machine installed
  ~TempDrives();
  TempDrives(const TempDrives&) = delete;
  TempDrives& operator=(const TempDrives&) = delete;

  // Maps the tree again onto the machine installed now: a test's next start of the program.
  void MapAgain() const;

  // Host path of a file or directory on a drive, named as the host names it ("sub/File.txt").
  std::filesystem::path Host(char drive, std::string_view relative = "") const;
  // Writes a host file (making its directories), and reads one back.
  void Write(char drive, std::string_view relative, std::string_view bytes) const;
  std::string Read(char drive, std::string_view relative) const;
  void MakeDir(char drive, std::string_view relative) const;

 private:
  std::filesystem::path top_;
  std::filesystem::path oldCwd_;
};

// A headless machine with TempDrives.
class DrivesTest : public HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  TempDrives& drives() { return *drives_; }

 private:
  std::unique_ptr<TempDrives> drives_;
};

}  // namespace velmora
