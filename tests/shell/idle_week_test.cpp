// A shell left at the example menus for a week on the virtual clock, with the clock on the key
// line and the screen blanker on: the heap does not grow, the date turns at each midnight, the
// notice box keeps moving, and one key brings the menus back as they were.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "console/mouse.h"
#include "dialogic/engine.h"
#include "menus/menu_loader.h"
#include "platform/keys.h"
#include "runwide/settings.h"
#include "runwide/shell_state.h"
#include "shell/loop_state.h"
#include "shell/main_loop.h"
#include "shell/screen_painting.h"
#include "shell/shell_load_reporter.h"
#include "shell/startup.h"
#include "support/screen_steps.h"
#include "support/temp_drives.h"

// The bytes of the C++ heap in use: every operator new and delete of this test program passes
// here, in the sanitizer build too (the program's own definitions come before the sanitizer
// runtime's, and malloc_usable_size answers for its heap as for glibc's). The test checks that
// its count moves before it trusts it.
#pragma GCC diagnostic ignored \
    "-Wmismatched-new-delete"  // free() in an operator delete is the point
namespace {
long long liveHeapBytes = 0;

void* Counted(void* block) {
  if (block != nullptr) liveHeapBytes += (long long)malloc_usable_size(block);
  return block;
}
void* CountedOrThrow(void* block) {
  if (block == nullptr) throw std::bad_alloc();
  return Counted(block);
}
void Uncount(void* block) {
  if (block == nullptr) return;
  liveHeapBytes -= (long long)malloc_usable_size(block);
  std::free(block);
}
}  // namespace

void* operator new(std::size_t size) {
  return CountedOrThrow(std::malloc(size ? size : 1));
}
void* operator new[](std::size_t size) {
  return CountedOrThrow(std::malloc(size ? size : 1));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Counted(std::malloc(size ? size : 1));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Counted(std::malloc(size ? size : 1));
}
void operator delete(void* block) noexcept {
  Uncount(block);
}
void operator delete[](void* block) noexcept {
  Uncount(block);
}
void operator delete(void* block, std::size_t) noexcept {
  Uncount(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  Uncount(block);
}

namespace velmora {
namespace {

constexpr int64_t kSecond = 1'000'000;
constexpr int64_t kDay = 86'400 * kSecond;
constexpr const char* kNotice = "Velmora v2.40 Screen Blanker Active.";
// Monday 4 January 2027, 9:00 in the morning, UTC.
constexpr int64_t kMonday9am = (1'799'020'800LL + 9 * 3600) * kSecond;
constexpr int kClockColumn = 18, kClockWidth = 21;

class IdleWeekTest : public DrivesTest {
 protected:
  void SetUp() override {
    oldTz_ = std::getenv("TZ") ? std::getenv("TZ") : "";
    hadTz_ = std::getenv("TZ") != nullptr;
    setenv("TZ", "UTC0", 1);
    tzset();
    DrivesTest::SetUp();
    ResetDialogEngine();
    std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/examples/VELMORA.DEF", std::ios::binary);
    drives().Write('C', "VELMORA.DEF", std::string(std::istreambuf_iterator<char>(in), {}));
    ApplyDisplaySettings();
    MouseShow();
  }
  void TearDown() override {
    ResetDialogEngine();
    DrivesTest::TearDown();
    if (hadTz_) {
      setenv("TZ", oldTz_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  int Run() {
    ShellState& shell = TheShell();
    shell.MenuFileName = "VELMORA.DEF";
    shell.BlankDelay = TheSettings().BlankMinutes * 60;
    shell.ScreenSave.resize(80 * shell.ScreenRows + 3);
    LoopState& loop = TheLoop();
    LoadMenuFile(loop.Menus, loop.Source, shell.MenuFileName, shell.AutoState, loop.CurrentMenu,
                 loop.RestoredEntry);
    DrawScreen(kDrawMenus);
    host().Pause(kSecond);
    steps_.Start(host());
    return MainLoop();
  }
  void Then(std::function<void()> step) { steps_.Then(std::move(step)); }

  // The row of the notice box's first line, 0 when the box is not shown.
  int NoticeRow() const {
    for (int row = 1; row <= 25; ++row)
      if (Row(row).find(kNotice) != std::string::npos) return row;
    return 0;
  }
  // Waits on the virtual clock until the moment given on the wall clock.
  void PauseUntil(int64_t wallMicros) { host().Pause(wallMicros - host().WallClockMicros()); }
  // A date as the clock shows it: 01-05-2027.
  static std::string Date(int day) {
    char text[16];
    std::snprintf(text, sizeof text, "01-%02d-2027", day);
    return text;
  }

 private:
  std::string oldTz_;
  bool hadTz_ = false;
  ScreenSteps steps_{300'000};
};

TEST_F(IdleWeekTest, SevenDaysAtTheMenusLeaveTheHeapTheClockTheBoxAndTheScreenAsTheyWere) {
  TheSettings().BlankMinutes = 1;
  host().SetStallLimit(8 * kDay);  // nothing is typed for days, on purpose
  ASSERT_NE(TheSettings().BlankerFlag, 0) << "the notice box is on";
  host().SetWallClock(kMonday9am);
  const int64_t firstMidnight = kMonday9am - 9 * 3600 * kSecond + kDay;

  // What each day's first seconds showed. Everything the steps keep is made before the shell
  // starts, so that the heap measured is the shell's alone.
  struct Day {
    long long heapBytes = -1;
    std::string boxClock = std::string(80, ' ');
    int boxRows[3] = {};  // three looks 1.5 s apart: the box moves every 3 s
  };
  std::vector<Day> days(8);
  std::vector<uint16_t> before, after;
  before.reserve(80 * 25);
  after.reserve(80 * 25);
  auto keep = [&](std::vector<uint16_t>& cells) {
    for (int i = 0; i < 80 * 25; ++i) cells.push_back(TheMachine().VideoWord(i));
  };

  Then([&] {
    keep(before);
    EXPECT_EQ(Text(25, kClockColumn, kClockWidth), " 9:00 AM \xF9 " + Date(4));
    PauseUntil(firstMidnight + 5 * kSecond);
  });
  for (int d = 1; d <= 7; ++d) {
    Day& day = days[size_t(d)];
    // Five seconds after midnight the box has been drawn since the date turned.
    Then([&] {
      day.heapBytes = liveHeapBytes;
      day.boxRows[0] = NoticeRow();
      day.boxClock.replace(0, 80, Text(day.boxRows[0] + 2, 1, 80));
      host().Pause(1'500'000);
    });
    Then([&] {
      day.boxRows[1] = NoticeRow();
      host().Pause(1'500'000);
    });
    Then([&, d] {
      day.boxRows[2] = NoticeRow();
      if (d < 7) {
        PauseUntil(firstMidnight + d * kDay + 5 * kSecond);
      } else {
        host().Key(CharKey(27));  // wakes the screen, and does nothing else
      }
    });
  }
  Then([&] {
    keep(after);
    host().Key(CharKey(27));
  });
  // Whether this program's operator new is the one in use, in this build.
  const long long probeBefore = liveHeapBytes;
  auto* probe = new std::vector<char>(4096);
  const bool heapCounted = liveHeapBytes - probeBefore >= 4096;
  delete probe;

  EXPECT_EQ(Run(), kLeaveToDos);

  for (int d = 1; d <= 7; ++d) {
    const Day& day = days[size_t(d)];
    EXPECT_GT(day.boxRows[0], 0) << "day " << d << ": no notice box";
    EXPECT_NE(day.boxClock.find("12:00 AM        " + Date(4 + d)), std::string::npos)
        << "day " << d << ": " << day.boxClock;
    EXPECT_FALSE(day.boxRows[0] == day.boxRows[1] && day.boxRows[1] == day.boxRows[2])
        << "day " << d << ": the box stayed on row " << day.boxRows[0];
  }
  // The menus as they were, but for the clock, which shows the new day.
  ASSERT_EQ(after.size(), before.size());
  const int clockStart = 24 * 80 + kClockColumn - 1;
  for (int i = 0; i < int(before.size()); ++i) {
    if (i >= clockStart && i < clockStart + kClockWidth) continue;
    EXPECT_EQ(after[size_t(i)], before[size_t(i)])
        << "row " << i / 80 + 1 << " column " << i % 80 + 1;
  }
  std::string clock;
  for (int i = 0; i < kClockWidth; ++i) clock += char(after[size_t(clockStart + i)] & 0xFF);
  EXPECT_EQ(clock, "12:00 AM \xF9 " + Date(11));

  if (!heapCounted) GTEST_SKIP() << "this program's operator new is not the one in use";
  EXPECT_GT(days[1].heapBytes, 0);
  std::string perDay;
  for (int d = 1; d <= 7; ++d) perDay += " " + std::to_string(days[size_t(d)].heapBytes);
  EXPECT_EQ(days[7].heapBytes, days[1].heapBytes) << "bytes of heap in use each day:" << perDay;
}

}  // namespace
}  // namespace velmora
