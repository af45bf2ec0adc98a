#pragma once
// What the cardvale command and the game program answer to --help and --version.
#include <string>

#include "core/exit_status.h"

namespace cardvale {

// The cardvale command picks the game folder; the game program plays where it is started.
enum class Program { Command, Game };

std::string usageText(Program program);
// "cardvale 1.08".
std::string versionText();

// Answers --help or --version, whichever comes first, on standard output and gives the exit
// status; false when neither is given (every other argument is ignored).
bool answerCommandLine(int argc, char** argv, Program program, ExitStatus& status);
// Whether --plain is given: the game as a stream of lines, for a screen reader or a program.
bool wantsPlainStream(int argc, char** argv);

}  // namespace cardvale
