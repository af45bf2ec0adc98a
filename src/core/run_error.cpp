/*
 * Raises failures stamped with the current step and looks up their meanings.
 */
#include "core/run_error.h"

namespace cardvale {

constinit CARDVALE_THREAD_LOCAL std::uint16_t currentStep = 0;

void raiseRunError(int code) {
  // The step is copied, so later markStep calls leave it unchanged.
  throw RunError{code, currentStep};
}

const char* failureMeaning(int code) {
  return failureWords(code).meaning;
}

}  // namespace cardvale
