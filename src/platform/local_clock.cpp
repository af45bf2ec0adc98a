#include "platform/local_clock.h"

namespace cardvale {

double LocalClock::secondsSinceMidnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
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
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace cardvale
