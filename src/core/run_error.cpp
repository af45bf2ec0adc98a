/*
 * Keeps the current step and copies it into each error raised.
 */
#include "core/run_error.h"

namespace cardvale {

std::uint16_t currentStep = 0;

void raiseRunError(int code) {
  throw RunError{code, currentStep};
}

}  // namespace cardvale
