#pragma once
// The one failure type of the game, and the step numbers that locate a failure.
#include <cstdint>

#include "core/steps.h"

namespace cardvale {

// Storage of one for each thread; the web page runs on one thread only, and WebAssembly without
// threads has no storage of that kind.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define CARDVALE_THREAD_LOCAL
#else
#define CARDVALE_THREAD_LOCAL thread_local
#endif

// Number of the last numbered step entered; 0 until the first one. One for each thread, as the
// strategy lab plays games side by side, each with its own steps. Set before any code runs, so
// that each use reaches the thread's own directly, with no call to make it first.
extern constinit CARDVALE_THREAD_LOCAL std::uint16_t currentStep;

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

// Each failure code the game can raise: its name, its number, what it means and what to do, in
// the manual page's words (its DIAGNOSTICS hold the same texts), which the error screen's
// narration says.
#define CARDVALE_FAILURE_CODES(CODE)                                                               \
  CODE(kBadArgument, 5, "A fault in the game itself",                                              \
       "Please report it with the code and the step.")                                             \
  CODE(kBadNumber, 6, "A fault in the game itself",                                                \
       "Please report it with the code and the step.")                                             \
  CODE(kOutOfMemory, 7, "Out of memory: the game could not have the memory it needed",             \
       "Make more memory available.")                                                              \
  CODE(kBadIndex, 9, "A fault in the game itself", "Please report it with the code and the step.") \
  CODE(kFileNotFound, 53, "A file to be read is not there",                                        \
       "Copy the score-file template into the game's folder, or check the strategy file's name.")  \
  CODE(kBadFileMode, 54, "A fault in the game itself",                                             \
       "Please report it with the code and the step.")                                             \
  CODE(kFileAlreadyOpen, 55, "A fault in the game itself",                                         \
       "Please report it with the code and the step.")                                             \
  CODE(kDeviceFailure, 57, "The system failed to read or write the file", "Check the disk.")       \
  CODE(kDiskFull, 61, "The disk is full", "Make room and play again; the old file is kept whole.") \
  CODE(kInputPastEnd, 62,                                                                          \
       "A file ended before all its items were read, or is not a file of the game",                \
       "Copy the template over a damaged score file (the table then starts afresh), or enter "     \
       "the strategy again.")                                                                      \
  CODE(kBadFileName, 64, "A file name is empty, holds * or ?, or is too long",                     \
       "Type another name for the strategy file.")                                                 \
  CODE(kTooManyFiles, 67, "No more files can be opened", "Close some programs and play again.")    \
  CODE(kDeviceUnavailable, 68, "The score file or a strategy file is not an ordinary file",        \
       "Put the file itself in its place (for the score file, a copy of the template).")           \
  CODE(kPermissionDenied, 70,                                                                      \
       "Permission denied: the disk is read-only or another program holds the file",               \
       "Make the disk writable, or end the program that holds the file, and play again.")          \
  CODE(kDiskMediaError, 72, "The system failed to read or write the file", "Check the disk.")      \
  CODE(kPathAccessError, 75, "The file cannot be opened",                                          \
       "Check the file's and the folder's permissions, and who made the link.")                    \
  CODE(kPathNotFound, 76, "A folder in the file name does not exist",                              \
       "Check the name, or make the folder.")

#define CARDVALE_FAILURE_CODE_VALUE(name, number, meaning, advice) \
  inline constexpr int name = (number);
CARDVALE_FAILURE_CODES(CARDVALE_FAILURE_CODE_VALUE)
#undef CARDVALE_FAILURE_CODE_VALUE

// Every failure code, for the checks against the manual page.
inline constexpr int kAllFailureCodes[] = {
#define CARDVALE_FAILURE_CODE_NAME(name, number, meaning, advice) name,
    CARDVALE_FAILURE_CODES(CARDVALE_FAILURE_CODE_NAME)
#undef CARDVALE_FAILURE_CODE_NAME
};

// What a failure code means and what to do, in words; empty texts for a code the game has not.
struct FailureWords {
  const char* meaning;
  const char* advice;
};
constexpr FailureWords failureWords(int code) {
#define CARDVALE_FAILURE_CODE_WORDS(name, number, meaning, advice) \
  if (code == (number)) return FailureWords{meaning, advice};
  CARDVALE_FAILURE_CODES(CARDVALE_FAILURE_CODE_WORDS)
#undef CARDVALE_FAILURE_CODE_WORDS
  return FailureWords{"", ""};
}

// What a failure code means, in a few words; empty for a code the game never raises.
const char* failureMeaning(int code);

}  // namespace cardvale
