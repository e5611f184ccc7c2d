// Test fixture: a fresh headless machine per test, with screen read-back helpers.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/headless.h"
#include "platform/machine.h"

namespace velmora {

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(Adapter::Vga); }
  void TearDown() override;

  // Installs a fresh machine with the given adapter (the first one comes from SetUp).
  void Reset(Adapter adapter);

  Machine& machine() { return TheMachine(); }
  HeadlessBackend& host() { return *host_; }

  // Screen read-back, 1-based.
  std::string Row(int row) const;                     // trailing blanks removed
  std::string Text(int row, int col, int len) const;  // exactly len characters
  uint8_t Attr(int row, int col) const;
  uint8_t Char(int row, int col) const;

 private:
  HeadlessBackend* host_ = nullptr;
};

}  // namespace velmora
