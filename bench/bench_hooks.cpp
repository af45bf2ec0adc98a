/*
 * Replaces the process's write, timed sleeps and operator new with versions that count each call
 * and hand it on to the kernel or to malloc. The counts gather in one set of atomics, so several
 * threads may add to them, and they are not reset here: a run reads them before and after its work
 * and subtracts. Capture is a switch around chosen writes: the caller clears the text, turns
 * capture on, lets the code write and turns it off.
 */
#include "bench_hooks.h"

#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>

namespace bench {

namespace {
Counters gCounters;
bool gCapture = false;
}  // namespace

Counters& counters() {
  return gCounters;
}

void captureStdout(bool on) {
  gCapture = on;
}

std::string& captured() {
  // Made on first use and never deleted, so a write while the process exits can still append to
  // it.
  static std::string* text = new std::string;
  return *text;
}

double cpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double wallSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace bench

// The process's own write: counts what goes to standard output, then makes the system call.
extern "C" ssize_t write(int fd, const void* buffer, size_t length) {
  ssize_t written = syscall(SYS_write, fd, buffer, length);
  // A failed write counts for nothing, and a partial one counts for the bytes the kernel accepted.
  if (fd == STDOUT_FILENO && written > 0) {
    bench::gCounters.stdoutWrites.fetch_add(1, std::memory_order_relaxed);
    bench::gCounters.stdoutBytes.fetch_add(static_cast<std::uint64_t>(written),
                                           std::memory_order_relaxed);
    if (bench::gCapture) {
      bench::captured().append(static_cast<const char*>(buffer), static_cast<size_t>(written));
    }
  }
  return written;
}

// Counts every timed sleep; the result follows clock_nanosleep's convention (0 or an error).
extern "C" int clock_nanosleep(clockid_t clock, int flags, const struct timespec* request,
                               struct timespec* remain) {
  bench::gCounters.sleeps.fetch_add(1, std::memory_order_relaxed);
  long result = syscall(SYS_clock_nanosleep, clock, flags, request, remain);
  // syscall returns -1 and leaves the code in errno, while callers of clock_nanosleep expect the
  // code itself.
  return result == 0 ? 0 : errno;
}

void* operator new(std::size_t size) {
  bench::gCounters.allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would be taken for a failure below.
  if (size == 0) size = 1;
  if (void* block = std::malloc(size)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}

// Counts every timed wait on a timer, then sets it.
extern "C" int timerfd_settime(int fd, int flags, const struct itimerspec* value,
                               struct itimerspec* old) {
  bench::counters().sleeps.fetch_add(1, std::memory_order_relaxed);
  return static_cast<int>(syscall(SYS_timerfd_settime, fd, flags, value, old));
}
