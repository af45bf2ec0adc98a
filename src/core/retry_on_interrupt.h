#pragma once
// A signal that arrives during a system call may make it fail with EINTR before it did anything;
// the call is then made again, not taken for a failure.
#include <cerrno>

namespace cardvale {

// Makes the call until it does not fail with EINTR (a result of -1, errno EINTR) and returns its
// result; betweenTries runs after each interrupted try (to act on the signal, say).
template <class Call, class BetweenTries>
auto retryOnInterrupt(Call call, BetweenTries betweenTries) {
  for (;;) {
    auto result = call();
    if (result != -1 || errno != EINTR) return result;
    betweenTries();
  }
}

template <class Call>
auto retryOnInterrupt(Call call) {
  return retryOnInterrupt(call, [] {});
}

}  // namespace cardvale
