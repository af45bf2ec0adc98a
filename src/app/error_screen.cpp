#include "app/error_screen.h"

#include "app/run_game.h"
#include "core/run_error.h"
#include "ui/colors.h"
#include "ui/number_printing.h"
#include "ui/title_screens.h"

namespace cardvale {

void handleRunError(Game& game, const RunError& error) {
  // The step to report is the one the error carries, taken before this one is marked.
  markStep(Step::kErrorScreen);
  Console& console = game.console;
  try {
    console.setForeground(color::kRed);
    console.endLine();
    console.endLine();
    console.printText(" *** ERROR ***");
    console.endLine();
    console.setForeground(color::kBlack);
    console.endLine();
    console.printText(" ERR ");
    printNumber(console, static_cast<float>(error.code));
    console.printText(" --- ERL ");
    printLongNumber(console, static_cast<float>(error.step));
    console.endLine();
    if (error.code == kFileNotFound) {
      console.setForeground(color::kRed);
      console.endLine();
      console.printText(
          " Be sure to copy all files from the ZIP to the same folder before playing.");
      console.endLine();
    }
    console.endLine();
    askToFinish(console);
  } catch (const RunError& failure) {
    throw ErrorHandlerFailed{failure.code};
  }
}

}  // namespace cardvale
