#pragma once
// The one failure type of the game, and the step numbers that locate a failure.
#include <cstdint>

namespace cardvale {

// Number of the last numbered step entered; 0 until the first one.
extern std::uint16_t currentStep;

// Records that a numbered step has been entered.
inline void markStep(std::uint16_t n) {
  currentStep = n;
}

// A failure that ends the game on the error screen: its code and the step current when it was
// raised.
struct RunError {
  int code;
  std::uint16_t step;
};

// Raises a RunError with the given code at the current step.
[[noreturn]] void raiseRunError(int code);

// Failure codes used outside the file layer.
inline constexpr int kBadArgument = 5;  // an argument outside a console operation's range
inline constexpr int kBadNumber = 6;    // a number that cannot be shown
inline constexpr int kOutOfMemory = 7;  // the memory the game asked for could not be had
inline constexpr int kBadIndex = 9;     // an index outside a table

}  // namespace cardvale
