// The clock the benchmarks time their figures and floors with, in the same iterations.
#pragma once

#include <chrono>

using Clock = std::chrono::steady_clock;

// The seconds since *mark, which moves on to now: one call per timed step.
inline double SecondsSince(Clock::time_point* mark) {
  const Clock::time_point now = Clock::now();
  const std::chrono::duration<double> spent = now - *mark;
  *mark = now;
  return spent.count();
}
