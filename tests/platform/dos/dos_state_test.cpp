// The machine's DOS state: the drive map from VELMDRIVES, the start directory, host errors.
#include "platform/dos/dos_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr int kC = 2, kD = 3, kE = 4;

// A host tree for one test; the working directory comes back at the end.
class DosStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldCwd_ = fs::current_path();
    std::random_device random;
    top_ = fs::temp_directory_path() / ("velmora-dos-" + std::to_string(random()));
    fs::create_directories(top_ / "srv" / "menus" / "Deep Dir");
    top_ = fs::canonical(top_);
  }
  void TearDown() override {
    fs::current_path(oldCwd_);
    fs::remove_all(top_);
  }
  std::string At(const std::string& relative) const { return (top_ / relative).string(); }

  fs::path top_;
  fs::path oldCwd_;
};

TEST_F(DosStateTest, DriveMapFromVelmdrives) {
  DosState dos;
  ::testing::internal::CaptureStderr();
  int mapped = dos.LoadDriveMap("c=" + At("") + ";D=" + At("srv/menus") +
                                ";bad;7=/x;E=;d=/tmp;;F=" + At("missing"));
  std::string complaints = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(mapped, 3);
  // One line per bad entry (no drive letter, no directory, a drive given twice) and one for the
  // root that is not there.
  EXPECT_EQ(std::count(complaints.begin(), complaints.end(), '\n'), 5) << complaints;
  EXPECT_NE(complaints.find("\"bad\""), std::string::npos) << complaints;
  EXPECT_NE(complaints.find("\"d=/tmp\""), std::string::npos) << complaints;
  EXPECT_NE(complaints.find("drive F: \"" + At("missing") + "\" does not exist"), std::string::npos)
      << complaints;
  EXPECT_EQ(dos.LastDrive(), 5);
  EXPECT_TRUE(dos.DriveMapped(kC));
  EXPECT_TRUE(dos.DriveMapped(kD));
  EXPECT_FALSE(dos.DriveMapped(kE));

  int handle = -1;
  std::ofstream(At("srv/menus/MAIN.DEF")) << "x";
  EXPECT_TRUE(dos.Open("D:\\MAIN.DEF", handle).Ok());
  EXPECT_TRUE(dos.Close(handle).Ok());
  // E: lies below the last drive without a mapping, F: is mapped to a directory that is not
  // there: both are drives without a disk. G: does not exist.
  EXPECT_EQ(dos.Open("E:\\MAIN.DEF", handle).critical, doscritical::kDriveNotReady);
  EXPECT_EQ(dos.Open("F:\\MAIN.DEF", handle).critical, doscritical::kDriveNotReady);
  EXPECT_EQ(dos.Open("G:\\MAIN.DEF", handle).failure, dosfail::kInvalidDrive);
  EXPECT_EQ(dos.Open("A:\\MAIN.DEF", handle).critical, doscritical::kDriveNotReady);

  // Nothing usable: the map stays as it was.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(dos.LoadDriveMap("junk"), 0);
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(dos.DriveMapped(kD));
}

// Sets VELMDRIVES (or removes it, for nullptr) while it lives.
class Velmdrives {
 public:
  explicit Velmdrives(const char* value) {
    const char* old = std::getenv("VELMDRIVES");
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value)
      setenv("VELMDRIVES", value, 1);
    else
      unsetenv("VELMDRIVES");
  }
  ~Velmdrives() {
    if (had_)
      setenv("VELMDRIVES", old_.c_str(), 1);
    else
      unsetenv("VELMDRIVES");
  }

 private:
  bool had_ = false;
  std::string old_;
};

TEST_F(DosStateTest, RelativeRootsAreFixedAtStartAndBadRootsReported) {
  std::ofstream(At("srv/menus/MAIN.DEF")) << "x";
  std::ofstream(At("srv/plain.txt")) << "x";
  fs::current_path(top_ / "srv");
  ::testing::internal::CaptureStderr();
  Velmdrives env("C=menus;D=later;E=plain.txt;F=./menus/../menus/");
  DosState dos;
  std::string complaints = ::testing::internal::GetCapturedStderr();
  // Reported before anything else happens: D: is not there yet, E: is a file.
  EXPECT_EQ(std::count(complaints.begin(), complaints.end(), '\n'), 2) << complaints;
  EXPECT_NE(complaints.find("drive D: \"" + At("srv/later") + "\" does not exist"),
            std::string::npos)
      << complaints;
  EXPECT_NE(complaints.find("drive E: \"" + At("srv/plain.txt") + "\" is not a directory"),
            std::string::npos)
      << complaints;

  // Elsewhere the roots still mean what they meant at the start, also one created later.
  fs::create_directories(top_ / "srv" / "later");
  std::ofstream(At("srv/later/NEW.DEF")) << "x";
  fs::current_path(top_);
  int handle = -1;
  for (const char* name : {"C:\\MAIN.DEF", "D:\\NEW.DEF", "F:\\MAIN.DEF"}) {
    EXPECT_TRUE(dos.Open(name, handle).Ok()) << name;
    EXPECT_TRUE(dos.Close(handle).Ok()) << name;
  }
  EXPECT_EQ(dos.Open("E:\\X", handle).critical, doscritical::kDriveNotReady);
  EXPECT_EQ(dos.DosPathOf(At("srv/menus")), "C:\\");
}

TEST_F(DosStateTest, OutsideEveryDriveStartsAtTheFirstDrive) {
  Velmdrives env(("d=" + At("srv") + ";E=" + At("srv/menus")).c_str());
  DosState dos;
  EXPECT_EQ(dos.CurrentDrive(), kD);
  EXPECT_FALSE(dos.DriveMapped(kC));
  std::string dir = "unchanged";
  EXPECT_TRUE(dos.CurrentDir(kD, dir).Ok());
  EXPECT_EQ(dir, "");
}

TEST_F(DosStateTest, DefaultMapIsCRootAndStartsInTheHostDirectory) {
  Velmdrives env(nullptr);
  fs::current_path(top_ / "srv" / "menus");
  DosState dos;
  EXPECT_EQ(dos.LastDrive(), kC);
  EXPECT_EQ(dos.CurrentDrive(), kC);
  std::string dir;
  EXPECT_TRUE(dos.CurrentDir(kC, dir).Ok());
  // The temporary folder's own alias depends on what else lives in the system's temporary
  // directory at the moment (other tests come and go there), so only the tail is fixed.
  EXPECT_NE(dir.find("SRV\\MENUS"), std::string::npos) << dir;
}

TEST_F(DosStateTest, StartsOnTheDeepestDriveHoldingTheHostDirectory) {
  DosState dos;
  dos.ClearDrives();
  dos.MapDrive(kC, At(""));
  dos.MapDrive(kD, At("srv"));
  fs::current_path(top_ / "srv" / "menus" / "Deep Dir");
  dos.FollowHostDirectory();
  EXPECT_EQ(dos.CurrentDrive(), kD);
  std::string dir;
  EXPECT_TRUE(dos.CurrentDir(kD, dir).Ok());
  EXPECT_EQ(dir, "MENUS\\DE2BC5~1");
  EXPECT_TRUE(dos.CurrentDir(kC, dir).Ok());
  EXPECT_EQ(dir, "");
  EXPECT_EQ(dos.DosPathOf(At("srv/menus")), "D:\\MENUS");
  EXPECT_EQ(dos.DosPathOf(At("")), "C:\\");
  EXPECT_EQ(dos.DosPathOf("/"), "");
}

TEST_F(DosStateTest, HostErrorsAndOddEntries) {
  DosState dos;
  dos.ClearDrives();
  dos.MapDrive(kC, At(""));
  dos.SelectDrive(kC);
  fs::create_directory_symlink(top_ / "srv", top_ / "link");
  std::ofstream(At("srv/FILE.TXT")) << "data";
  fs::create_symlink(top_ / "nowhere", top_ / "BROKEN");

  std::vector<DosEntry> entries;
  EXPECT_TRUE(dos.Find("C:\\LINK\\*.*", 0x27, entries).Ok());  // a linked directory is walked
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "FILE.TXT");
  EXPECT_EQ(entries[0].size, 4u);
  EXPECT_EQ(entries[0].attributes, 0x20);
  EXPECT_EQ(dos.Find("C:\\BROKEN", 0x27, entries).failure, dosfail::kFileNotFound);
  int handle = -1;
  EXPECT_EQ(dos.Open("C:\\SRV", handle).failure, dosfail::kAccessDenied);
  EXPECT_EQ(dos.Open("C:\\SRV\\FILE.TXT\\X", handle).failure, dosfail::kPathNotFound);
  EXPECT_EQ(dos.Open("C:\\SRV\\*.TXT", handle).failure, dosfail::kFileNotFound);
  EXPECT_EQ(dos.Read(3, nullptr, 1, handle).failure, dosfail::kInvalidHandle);
}

}  // namespace
}  // namespace velmora
