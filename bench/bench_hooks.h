#pragma once
// What the benchmark counts inside its own process: heap allocations (a counting operator new),
// writes to standard output and timed sleeps (the benchmark's own definitions of write and
// clock_nanosleep, which the game's code linked into it calls).
#include <atomic>
#include <cstdint>
#include <string>

namespace bench {

struct Counters {
  std::atomic<std::uint64_t> allocations{0};
  std::atomic<std::uint64_t> stdoutWrites{0};
  std::atomic<std::uint64_t> stdoutBytes{0};
  std::atomic<std::uint64_t> sleeps{0};
};

Counters& counters();

// While set, every write to standard output is also appended to captured().
void captureStdout(bool on);
std::string& captured();

// Process CPU time and monotonic wall time, in seconds.
double cpuSeconds();
double wallSeconds();

}  // namespace bench
