// Test helper: host files turned into ones another user could have written, for the refusals
// of the files that decide what runs.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace velmora {

// nobody: a user the tests never run as.
inline constexpr uid_t kAnotherUser = 65534;

// One way a file stops being the user's alone, with the reason the refusal gives.
struct UntrustedWay {
  const char* name;
  const char* reason;
  void (*apply)(const std::filesystem::path& file);
};

inline void AddMode(const std::filesystem::path& file, mode_t bits) {
  struct stat info;
  ASSERT_EQ(stat(file.c_str(), &info), 0) << file;
  ASSERT_EQ(chmod(file.c_str(), (info.st_mode & 07777) | bits), 0) << file;
}

// The ways any user can test: the mode bits of a file of their own.
inline const UntrustedWay kWritableByOthers[] = {
    {"group-writable", "others may write to it",
     [](const std::filesystem::path& f) { AddMode(f, S_IWGRP); }},
    {"world-writable", "others may write to it",
     [](const std::filesystem::path& f) { AddMode(f, S_IWOTH); }},
};

// The way that needs root: the file given to another user, its mode left 0644.
inline const UntrustedWay kOwnedByAnotherUser = {
    "owned by another user", "it belongs to another user",
    [](const std::filesystem::path& f) { ASSERT_EQ(chown(f.c_str(), kAnotherUser, -1), 0) << f; }};

}  // namespace velmora

// Only root can give a file away; elsewhere the ownership case cannot be set up.
#define SKIP_UNLESS_ROOT()                                                             \
  do {                                                                                 \
    if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";    \
  } while (0)
