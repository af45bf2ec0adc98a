// The program entry: the real terminal, a generator seeded from the time of day, and the game.
// It plays in the folder it is started in; the installed cardvale command picks that folder.
#include <cstdio>
#include <optional>
#include <string>

#include "app/run_game.h"
#include "app/usage_text.h"
#include "core/exit_status.h"
#include "platform/terminal/plain_platform.h"
#include "platform/terminal/terminal_platform.h"

namespace {

// Plays one game on a platform made here, which cannot be made: cannotMake. What ended the game
// other than its own end is told after the platform is gone (the terminal restored), so that it
// stays readable.
template <typename PlatformKind>
int play(cardvale::ExitStatus cannotMake) {
  using namespace cardvale;
  std::optional<PlatformKind> platform;
  try {
    platform.emplace();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "cardvale: %s\n", failure.what());
    return exitCode(cannotMake);
  }
  std::string failed;
  ExitStatus status = ExitStatus::Normal;
  try {
    Console console(*platform);
    SeededRandom random(timeOfDaySeed());
    Game game(console, random);
    status = runGame(game);
  } catch (const TerminalGone&) {
    // The terminal went away, or the plain stream's input ended: the platform has restored what
    // it could.
    return exitCode(ExitStatus::TerminalGone);
  } catch (const ErrorHandlerFailed& failure) {
    failed = "the error screen itself failed with code " + std::to_string(failure.code);
    status = ExitStatus::Failed;
  } catch (const std::exception& failure) {
    failed = failure.what();
    status = ExitStatus::Failed;
  }
  platform.reset();
  if (!failed.empty()) std::fprintf(stderr, "cardvale: %s\n", failed.c_str());
  return exitCode(status);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace cardvale;
  ExitStatus answered = ExitStatus::Normal;
  if (answerCommandLine(argc, argv, Program::Game, answered)) return exitCode(answered);
  // The whole game as a stream of lines on standard output: any input and output will do.
  if (wantsPlainStream(argc, argv)) return play<PlainPlatform>(ExitStatus::Failed);
  std::string why;
  if (!terminalAvailable(why)) {
    std::fprintf(stderr, "cardvale: %s\n", why.c_str());
    return exitCode(ExitStatus::NoTerminal);
  }
  return play<TerminalPlatform>(ExitStatus::NoTerminal);
}
