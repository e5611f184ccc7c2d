// Tick and unit delays on the virtual clock, the time text, and the tunes the speaker plays.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <limits>
#include <vector>

#include "console/sound.h"
#include "console/timing.h"
#include "support/headless_test.h"

namespace velmora {
namespace {

constexpr double kTick = 1e6 / 18.2065;  // microseconds

using TimingTest = HeadlessTest;

TEST_F(TimingTest, DelayTicksWaitsToTheNthTickBoundary) {
  host().Advance(20'000);  // start part-way into a tick, as a real caller does
  const uint32_t ticks = machine().Ticks();
  const int64_t start = machine().NowMicros();
  const int presents = host().Presents();
  DelayTicks(18);
  const int64_t waited = machine().NowMicros() - start;
  EXPECT_EQ(machine().Ticks() - ticks, 18u);
  EXPECT_GE(waited, 17 * kTick);  // about a second: the first tick is partly gone
  EXPECT_LE(waited, 18 * kTick);
  EXPECT_NEAR(double(waited), 18 * kTick - 20'000, 2.0);  // it ends on the boundary
  EXPECT_LE(host().Presents() - presents, 3) << "woke up more than needed";
}

TEST_F(TimingTest, DelayTicksOfZeroOrLessReturnsAtOnce) {
  const int64_t start = machine().NowMicros();
  DelayTicks(0);
  DelayTicks(-5);
  EXPECT_EQ(machine().NowMicros(), start);
}

TEST_F(TimingTest, FortyFourCalibratedUnitsLastAboutOneTick) {
  const int32_t calibration = CalibrateDelay();
  EXPECT_GT(calibration, 0);
  const int64_t start = machine().NowMicros();
  DelayUnits(44, calibration);
  const int64_t waited = machine().NowMicros() - start;
  EXPECT_NEAR(double(waited), kTick, kTick / 100);

  const int64_t before = machine().NowMicros();
  DelayUnits(0, calibration);
  DelayUnits(-3, calibration);
  EXPECT_EQ(machine().NowMicros(), before);
}

TEST_F(TimingTest, SharedCalibrationStartsAtZeroInEveryRun) {
  EXPECT_EQ(DelayCalibration(), 0);
  DelayCalibration() = CalibrateDelay();
  EXPECT_EQ(DelayCalibration(), CalibrateDelay());
  Reset(Adapter::Vga);
  EXPECT_EQ(DelayCalibration(), 0);
}

TEST_F(TimingTest, UnitLengthFollowsTheCalibrationGiven) {
  auto unitsTime = [&](int n, int32_t calibration) {
    const int64_t start = machine().NowMicros();
    DelayUnits(n, calibration);
    return machine().NowMicros() - start;
  };
  const int32_t calibration = CalibrateDelay();
  // A unit is (calibration div 44) + 1 iterations; with calibration 0 it is a single one.
  const int iterations = calibration / 44 + 1;
  EXPECT_NEAR(double(unitsTime(10 * iterations, 0)), double(unitsTime(10, calibration)), 2.0);
  // A calibration too fast for the 16-bit unit quotient gives the longest unit, not a short one.
  EXPECT_EQ(unitsTime(10, std::numeric_limits<int32_t>::max()), unitsTime(10, 44 * 65535));
  EXPECT_GT(unitsTime(10, 44 * 65535), unitsTime(10, 44 * 1000));
}

TEST_F(TimingTest, TimeTextWritesElevenCharactersOfTimeAndLeavesTheRest) {
  std::string text = "...........|tail";
  TimeText(text);
  ASSERT_EQ(text.size(), 16u) << text;
  EXPECT_EQ(text.substr(11), "|tail");
  for (int i : {0, 1, 3, 4, 6, 7, 9, 10}) EXPECT_TRUE(std::isdigit(uint8_t(text[i]))) << text;
  for (int i : {2, 5, 8}) EXPECT_EQ(text[i], ':') << text;
  EXPECT_LE(std::atoi(text.substr(0, 2).c_str()), 23) << text;
  EXPECT_LE(std::atoi(text.substr(3, 2).c_str()), 59) << text;
  EXPECT_LE(std::atoi(text.substr(6, 2).c_str()), 60) << text;

  std::string shortText = "0123456789";
  TimeText(shortText);
  EXPECT_EQ(shortText, "0123456789");
}

using SoundTest = HeadlessTest;

TEST_F(SoundTest, TuneSixIsFourTickNotesWithoutSilence) {
  PlaySound(6);
  ASSERT_EQ(host().Tunes().size(), 1u);  // one tune: the speaker never went off between notes
  const Tune& tune = host().Tunes()[0];
  EXPECT_EQ(tune.hz, (std::vector<int>{659, 523, 659, 523}));
  ASSERT_EQ(tune.micros.size(), 4u);
  for (int64_t micros : tune.micros) EXPECT_NEAR(double(micros), kTick, 2.0);
  EXPECT_EQ(machine().InPort(0x61) & 3, 0) << "speaker left on";
}

TEST_F(SoundTest, OtherNumbersOnlyWaitOneTick) {
  for (int n : {0, 11, -1}) {
    const uint32_t ticks = machine().Ticks();
    PlaySound(n);
    EXPECT_EQ(machine().Ticks() - ticks, 1u) << n;
  }
  EXPECT_TRUE(host().Tunes().empty());
}

TEST_F(SoundTest, EveryTunePlaysItsNotes) {
  struct Case {
    int tune;
    std::vector<int> hz;
    int ticks;  // each note
  };
  const Case cases[] = {
      {1, {100}, 5},
      {2, {200}, 5},
      {3, {400}, 5},
      {4, {800}, 5},
      {5, {1600}, 5},
      {6, {659, 523, 659, 523}, 1},
      {7, {300, 350, 400, 450, 500, 550, 600, 650, 700, 750}, 1},
      {8, {1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700}, 1},
      {9, {200, 400, 800, 1600, 3200, 6400}, 1},
      {10, {220, 330, 440, 660, 880, 1319, 1760}, 1},
  };
  for (const Case& c : cases) {
    const size_t before = host().Tunes().size();
    PlaySound(c.tune);
    ASSERT_EQ(host().Tunes().size(), before + 1) << "tune " << c.tune;
    const Tune& played = host().Tunes().back();
    ASSERT_EQ(played.hz.size(), c.hz.size()) << "tune " << c.tune;
    ASSERT_EQ(played.micros.size(), c.hz.size()) << "tune " << c.tune;
    for (size_t i = 0; i < c.hz.size(); ++i) {
      // The timer divides its clock, so high notes come out slightly off, as on a PC.
      EXPECT_NEAR(played.hz[i], c.hz[i], c.hz[i] / 100.0) << "tune " << c.tune << " note " << i;
      EXPECT_NEAR(double(played.micros[i]), c.ticks * kTick, 2.0)
          << "tune " << c.tune << " note " << i;
    }
  }
}

}  // namespace
}  // namespace velmora
