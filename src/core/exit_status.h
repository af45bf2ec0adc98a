#pragma once
// The statuses the game and the cardvale command end with, as the manual page lists them.
#include <array>

namespace cardvale {

enum class ExitStatus : int {
  Normal = 0,         // after the credits, or --help and --version answered
  Failed = 1,         // after the error screen, or a failure said on standard error
  NoTerminal = 2,     // standard input or output is no terminal, or it cannot be set up
  TerminalGone = 3,   // the terminal went away
  NotStarted = 4,     // the command could not make its folder or start the game
  UnknownOption = 5,  // the command was given an argument it does not take
};

inline constexpr std::array kExitStatuses = {ExitStatus::Normal,     ExitStatus::Failed,
                                             ExitStatus::NoTerminal, ExitStatus::TerminalGone,
                                             ExitStatus::NotStarted, ExitStatus::UnknownOption};

// The number the process ends with.
constexpr int exitCode(ExitStatus status) {
  return static_cast<int>(status);
}

}  // namespace cardvale
