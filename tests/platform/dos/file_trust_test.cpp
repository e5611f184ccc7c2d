// DistrustOf: which open files may decide what runs, judged on the descriptor.
#include "platform/dos/file_trust.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "support/untrusted_files.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Opens real files in a temporary folder of its own and compares the reason DistrustOf gives with
// the expected one, where an empty string means trusted. Tests make a file with File, alter its
// mode or owner, then pass the path to Distrust, which judges a newly opened descriptor. The last
// test forks instead, because root's file must be judged by a process that is not root.
class FileTrustTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    top_ = fs::temp_directory_path() / ("velmora-trust-" + std::to_string(random()));
    fs::create_directories(top_);
  }
  void TearDown() override { fs::remove_all(top_); }

  // A file of the user's own, mode 0644.
  fs::path File(const std::string& name) {
    const fs::path file = top_ / name;
    std::ofstream(file) << "DEF=x\n";
    // Set explicitly, since the umask would otherwise decide the mode; a name used again also gets
    // 0644 back.
    fs::permissions(file, fs::perms(0644));
    return file;
  }
  // DistrustOf on a fresh descriptor of path.
  static std::string Distrust(const fs::path& path, TrustedOwners owners) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // EXPECT, because ASSERT needs a function returning void.
    EXPECT_GE(fd, 0) << path;
    const std::string reason = DistrustOf(fd, owners);
    close(fd);
    return reason;
  }

  fs::path top_;
};

TEST_F(FileTrustTest, TheUsersOwnFileIsTrustedUntilOthersMayWriteIt) {
  for (TrustedOwners owners : {TrustedOwners::User, TrustedOwners::UserOrRoot}) {
    const fs::path file = File("OWN.DEF");
    EXPECT_EQ(Distrust(file, owners), "");
    for (const UntrustedWay& way : kWritableByOthers) {
      const fs::path planted = File(std::string(way.name) + ".DEF");
      way.apply(planted);
      EXPECT_EQ(Distrust(planted, owners), way.reason) << way.name;
    }
    // A directory opens fine with O_RDONLY, so the refusal comes from DistrustOf, not from open.
    EXPECT_EQ(Distrust(top_, owners), "it is not a regular file");
  }
}

TEST_F(FileTrustTest, TheDescriptorCountsNotTheLinkThatLedToIt) {
  const fs::path own = File("OWN.DEF");
  fs::create_symlink(own, top_ / "LINK.DEF");
  // Without O_NOFOLLOW, open follows the link, so the descriptor is that of OWN.DEF.
  EXPECT_EQ(Distrust(top_ / "LINK.DEF", TrustedOwners::UserOrRoot), "");

  const fs::path shared = File("SHARED.DEF");
  kWritableByOthers[0].apply(shared);
  fs::create_symlink(shared, top_ / "TOSHARED.DEF");
  EXPECT_EQ(Distrust(top_ / "TOSHARED.DEF", TrustedOwners::UserOrRoot), "others may write to it");
}

TEST_F(FileTrustTest, AnotherUsersFileIsRefused) {
  SKIP_UNLESS_ROOT();
  const fs::path file = File("THEIRS.DEF");
  kOwnedByAnotherUser.apply(file);
  EXPECT_EQ(Distrust(file, TrustedOwners::UserOrRoot), kOwnedByAnotherUser.reason);
  EXPECT_EQ(Distrust(file, TrustedOwners::User), kOwnedByAnotherUser.reason);
}

// Root's files are the administrator's shared menus: trusted by another user where owners
// allow it, never for a batch file.
TEST_F(FileTrustTest, RootsFileIsTrustedByAnotherUserWhereOwnersAllow) {
  SKIP_UNLESS_ROOT();
  const fs::path file = File("SHARED.DEF");  // root's, as the test runs as root
  // Opened before the fork: the child inherits the descriptor and needs no access to the path
  // after giving up root.
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Real, effective and saved ids all change, so none is left as root.
    if (setresuid(kAnotherUser, kAnotherUser, kAnotherUser) != 0) _exit(10);
    const bool asExpected = DistrustOf(fd, TrustedOwners::UserOrRoot).empty() &&
                            DistrustOf(fd, TrustedOwners::User) == "it belongs to another user";
    // _exit skips the fixture's teardown in the child; the verdict travels as the exit status, 0
    // or 11.
    _exit(asExpected ? 0 : 11);
  }
  close(fd);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: setresuid failed, 11: the wrong verdict";
}

}  // namespace
}  // namespace velmora
