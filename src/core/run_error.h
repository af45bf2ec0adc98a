#pragma once
// The one failure type of the game, and the step numbers that locate a failure.
#include <cstdint>

#include "core/steps.h"

namespace cardvale {

// Number of the last numbered step entered; 0 until the first one. One for each thread, as the
// strategy lab plays games side by side, each with its own steps.
extern thread_local std::uint16_t currentStep;

// Records that a numbered step has been entered; kStartUp starts a game's steps afresh.
inline void markStep(Step step) {
  currentStep = static_cast<std::uint16_t>(step);
}

// A failure that ends the game on the error screen: its code and the step current when it was
// raised.
struct RunError {
  int code;
  std::uint16_t step;
};

// Raises a RunError with the given code at the current step.
[[noreturn]] void raiseRunError(int code);

// Each failure code the game can raise: its name, its number and what it means.
#define CARDVALE_FAILURE_CODES(CODE)                                            \
  CODE(kBadArgument, 5, "an argument outside a console operation's range")      \
  CODE(kBadNumber, 6, "a number that cannot be shown")                          \
  CODE(kOutOfMemory, 7, "the memory the game asked for could not be had")       \
  CODE(kBadIndex, 9, "an index outside a table")                                \
  CODE(kFileNotFound, 53, "a file to be read does not exist")                   \
  CODE(kBadFileMode, 54, "a read on a file open for writing, or the reverse")   \
  CODE(kFileAlreadyOpen, 55, "an open on a file that is open")                  \
  CODE(kDeviceFailure, 57, "a general device failure")                          \
  CODE(kDiskFull, 61, "fewer bytes written than given")                         \
  CODE(kInputPastEnd, 62, "an item wanted but the data has ended")              \
  CODE(kBadFileName, 64, "empty, or holds \"*\" or \"?\"")                      \
  CODE(kTooManyFiles, 67, "no more files can be opened")                        \
  CODE(kDeviceUnavailable, 68, "the device is not available")                   \
  CODE(kPermissionDenied, 70, "write-protected disk, or the file is locked")    \
  CODE(kDiskMediaError, 72, "bad sector, seek or read/write fault")             \
  CODE(kPathAccessError, 75, "read-only file, directory of that name, no room") \
  CODE(kPathNotFound, 76, "a directory in the name does not exist")

#define CARDVALE_FAILURE_CODE_VALUE(name, number, meaning) inline constexpr int name = (number);
CARDVALE_FAILURE_CODES(CARDVALE_FAILURE_CODE_VALUE)
#undef CARDVALE_FAILURE_CODE_VALUE

// Every failure code, for the checks against the manual page.
inline constexpr int kAllFailureCodes[] = {
#define CARDVALE_FAILURE_CODE_NAME(name, number, meaning) name,
    CARDVALE_FAILURE_CODES(CARDVALE_FAILURE_CODE_NAME)
#undef CARDVALE_FAILURE_CODE_NAME
};

// What a failure code means, in a few words; empty for a code the game never raises.
const char* failureMeaning(int code);

}  // namespace cardvale
