// Run-wide single instances (settings, program paths, shell state): one per machine, so every
// test that installs a fresh machine starts from fresh values.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace velmora {

template <class T>
T& PerRun() {
  static T value{};
  static uint64_t owner = 0;
  if (owner != TheMachine().Serial()) {
    value = T{};
    owner = TheMachine().Serial();
  }
  return value;
}

}  // namespace velmora
