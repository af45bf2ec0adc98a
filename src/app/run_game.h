#pragma once
#include "app/opening_questions.h"
#include "core/exit_status.h"
#include "core/run_error.h"
#include "engine/banner_text.h"
#include "engine/game.h"

namespace cardvale {

// A failure of the error screen itself: the program ends with a one-line message.
struct ErrorHandlerFailed {
  int code;
};

// The whole run, from the title screen to the credits; a failure ends on the error screen.
// Returns the exit status: Normal after the credits, Failed after the error screen.
ExitStatus runGame(Game& game);
// The game's constants: its title, version and year, the shade character and the pause.
void setConstants(GameState& state);
// The start-up steps: the tables, the constants, the banner, the rules and the banner again.
void startUp(Game& game);
// One hand, from clearing the hands to the checks after the between-hands step.
void playHand(Game& game);

}  // namespace cardvale
