// A minimal timer for the benchmarks: runs a piece of work repeatedly and
// prints the mean time per repetition.
#ifndef HAPSEL_BENCH_TIMING_H
#define HAPSEL_BENCH_TIMING_H

#include <chrono>
#include <cstdio>

// Keeps a computed value alive so the optimiser cannot drop the work.
template <typename T>
inline void keep(const T& value) {
  asm volatile("" : : "r,m"(value) : "memory");
}

// Runs fn() reps times after one warm-up call and prints
// "<label>: <mean> us per iteration (<reps> iterations)".
template <typename Fn>
double timeIt(const char* label, int reps, Fn&& fn) {
  fn();
  const auto start = std::chrono::steady_clock::now();
  for (int r = 0; r < reps; ++r) fn();
  const auto stop = std::chrono::steady_clock::now();
  const double us = std::chrono::duration<double, std::micro>(stop - start).count() / reps;
  std::printf("%-48s %12.3f us per iteration (%d iterations)\n", label, us, reps);
  return us;
}

#endif
