/*
 * Reads the system's real-time clock as local time, giving a seed, the seconds since midnight and
 * the date.
 */
#include "platform/local_clock.h"

namespace cardvale {

std::uint64_t timeOfDaySeed() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  const std::uint64_t seconds = static_cast<std::uint64_t>(local.tm_hour) * 3600 +
                                static_cast<std::uint64_t>(local.tm_min) * 60 +
                                static_cast<std::uint64_t>(local.tm_sec);
  // Nanoseconds since local midnight: 01:00:00.5 gives 3,600,500,000,000.
  return seconds * 1000000000ULL + static_cast<std::uint64_t>(now.tv_nsec);
}

double LocalClock::secondsSinceMidnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // The local time is worked out again only when the whole second differs; readings within one
  // second just add the new fraction.
  if (now.tv_sec != second_) {
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    second_ = now.tv_sec;
    secondOfDay_ = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  }
  return secondOfDay_ + static_cast<double>(now.tv_nsec) * 1e-9;
}

CalendarDate LocalClock::today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0.
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace cardvale
