// Test fixture for the file dialog's windows: a patterned screen, a mouse, key helpers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/mouse.h"
#include "platform/keys.h"
#include "support/headless_test.h"

namespace velmora {

class WindowsTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Prepare();
  }
  void Prepare() {
    int present = 0;
    MouseReset(present);
    // Every cell different from its neighbours, so a restore that is off by one shows.
    for (int i = 0; i < 80 * 25; ++i)
      machine().VideoWord(i) = uint16_t(('A' + i % 26) | ((i % 7 + 1) << 12));
  }
 public:
  HeadlessBackend& Host() { return host(); }

 protected:
  std::vector<uint16_t> Screen() const {
    std::vector<uint16_t> cells;
    for (int i = 0; i < 80 * 25; ++i) cells.push_back(TheMachine().VideoWord(i));
    return cells;
  }
  void Key(uint8_t ch) { host().Key(CharKey(ch)); }
  void Extended(uint8_t scanCode) { host().Key(ExtendedKey(scanCode)); }
  void Alt(uint8_t ch) { host().Key(AltKey(ch)); }
  void ShiftTab() { host().Key(ExtendedKey(scan::kTab)); }
  // A press and a release a little later, as a hand clicks.
  void Click(int row, int col) {
    host().Mouse(row, col, 1);
    host().Pause(30'000);
    host().Mouse(row, col, 0);
  }
  void RightClick(int row, int col) {
    host().Mouse(row, col, 2);
    host().Pause(30'000);
    host().Mouse(row, col, 0);
  }
};

}  // namespace velmora
