#pragma once
#include "core/run_error.h"
#include "engine/game.h"

namespace cardvale {

// Shows the error screen from wherever the cursor stands and waits for Enter. A failure while
// showing it ends the program at once with ErrorHandlerFailed.
void handleRunError(Game& game, const RunError& error);

}  // namespace cardvale
