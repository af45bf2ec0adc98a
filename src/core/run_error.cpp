#include "core/run_error.h"

namespace cardvale {

thread_local std::uint16_t currentStep = 0;

void raiseRunError(int code) {
  throw RunError{code, currentStep};
}

const char* failureMeaning(int code) {
  switch (code) {
#define CARDVALE_FAILURE_CODE_MEANING(name, number, meaning) \
  case name:                                                 \
    return meaning;
    CARDVALE_FAILURE_CODES(CARDVALE_FAILURE_CODE_MEANING)
#undef CARDVALE_FAILURE_CODE_MEANING
  }
  return "";
}

}  // namespace cardvale
