#pragma once
// The tests' one way to run a scripted game: until it returns, or until it waits for a key that
// the script does not hold.
#include "platform/headless_platform.h"

namespace cardvale::testing {

// True when the routine returned, false when it waited for more than its script.
template <typename Routine>
bool runsToEnd(Routine&& routine) {
  try {
    routine();
    return true;
  } catch (const ScriptEnded&) {
    return false;
  }
}

}  // namespace cardvale::testing
