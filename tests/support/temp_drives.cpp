// Test helper: a temporary host directory tree mapped as drives C: and D: of the machine.
#include "support/temp_drives.h"

#include <sys/stat.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <random>

#include "platform/machine.h"

namespace velmora {

namespace fs = std::filesystem;

TempDrives::TempDrives() : oldCwd_(fs::current_path()) {
  // The files a test writes are the user's alone, as the shell wants a menu file, whatever the
  // umask the tests run under.
  umask(022);
  std::random_device random;
  do {
    top_ = fs::temp_directory_path() / ("velmora-drives-" + std::to_string(random()));
  } while (fs::exists(top_));
  fs::create_directories(top_ / "c");
  fs::create_directories(top_ / "d");
  MapAgain();
}

void TempDrives::MapAgain() const {
  DosState& dos = TheMachine().dos;
  dos.ClearDrives();
  // Drives are numbered from 0 for A:, so C: is 2 and D: is 3.
  dos.MapDrive('C' - 'A', (top_ / "c").string());
  dos.MapDrive('D' - 'A', (top_ / "d").string());
  dos.SelectDrive('C' - 'A');
}

TempDrives::~TempDrives() {
  std::error_code ignored;
  // Leave the tree before removing it, since some systems refuse to delete the current directory.
  // Errors go into the code because a destructor must not throw.
  fs::current_path(oldCwd_, ignored);
  // Read-only files and directories a test left behind must not stop the clean-up.
  for (auto& e : fs::recursive_directory_iterator(top_, ignored))
    fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(top_, ignored);
}

fs::path TempDrives::Host(char drive, std::string_view relative) const {
  fs::path p = top_ / std::string(1, char(std::tolower(drive)));
  // Appending an empty path would leave a trailing separator, so the drive's root is returned as
  // it is.
  return relative.empty() ? p : p / fs::path(relative);
}

void TempDrives::Write(char drive, std::string_view relative, std::string_view bytes) const {
  fs::path p = Host(drive, relative);
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string TempDrives::Read(char drive, std::string_view relative) const {
  std::ifstream in(Host(drive, relative), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void TempDrives::MakeDir(char drive, std::string_view relative) const {
  fs::create_directories(Host(drive, relative));
}

void DrivesTest::SetUp() {
  // The machine must be there first: the TempDrives constructor maps its drives onto it.
  HeadlessTest::SetUp();
  drives_ = std::make_unique<TempDrives>();
}

void DrivesTest::TearDown() {
  drives_.reset();
  HeadlessTest::TearDown();
}

}  // namespace velmora
