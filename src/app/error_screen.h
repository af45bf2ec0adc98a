#pragma once
#include "engine/game.h"
#include "ui/run_error.h"

namespace cardvale {

// Shows the error screen from wherever the cursor stands and waits for Enter. A failure while
// showing it ends the program at once with ErrorHandlerFailed.
void handleRunError(Game& game, const RunError& error);

}  // namespace cardvale
