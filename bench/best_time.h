// Benchmark timing: the best of a number of rounds, in milliseconds.
#pragma once

#include <algorithm>
#include <chrono>

namespace velmora::bench {

// The best round is the one least disturbed by the rest of the machine.
template <typename F>
double BestMillis(int rounds, F&& run) {
  double best = 1e30;
  for (int r = 0; r < rounds; ++r) {
    auto start = std::chrono::steady_clock::now();
    run();
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

}  // namespace velmora::bench
