#pragma once
// Helpers for the record tests: the failure an action raises, and running an action with the
// file size limited, as on a full disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "core/run_error.h"
#include "platform/terminal/terminal_signals.h"
#include "support/temp_directory.h"

namespace cardvale {

// The RunError that the action raises; a failure of the test when it raises none.
template <typename Action>
RunError runErrorOf(Action&& action) {
  try {
    action();
  } catch (const RunError& error) {
    return error;
  }
  ADD_FAILURE() << "no RunError raised";
  return RunError{0, 0};
}

// The code of the RunError that the action raises, or 0 when it goes through.
template <typename Action>
int codeOf(Action&& action) {
  try {
    action();
  } catch (const RunError& error) {
    return error.code;
  }
  return 0;
}

// Runs the action in a child process whose files may not grow beyond limit bytes and returns the
// RunError it raised, code 0 for none. The child takes SIGXFSZ as the game's start-up leaves it,
// so writes past the limit fail as on a full disk; the built game is tried under prlimit.
inline RunError runErrorWithFileSizeLimit(rlim_t limit, const std::function<void()>& action) {
  int channel[2];
  if (::pipe(channel) != 0) return RunError{-1, 0};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    ignoreFileSizeSignal();
    const rlimit size{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &size);
    RunError result{0, 0};
    try {
      action();
    } catch (const RunError& error) {
      result = error;
    }
    const bool sent = ::write(channel[1], &result, sizeof result) == sizeof result;
    ::_exit(sent ? 0 : 1);
  }
  ::close(channel[1]);
  RunError result{-1, 0};
  if (::read(channel[0], &result, sizeof result) != sizeof result) result = RunError{-1, 0};
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return result;
}

}  // namespace cardvale
