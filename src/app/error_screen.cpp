#include "app/error_screen.h"

#include "app/run_game.h"
#include "core/number_forms.h"
#include "core/run_error.h"
#include "ui/colors.h"
#include "ui/number_printing.h"
#include "ui/title_screens.h"

namespace cardvale {

namespace {
constexpr char kCopyHint[] =
    " Be sure to copy all files from the ZIP to the same folder before playing.";
}  // namespace

namespace {

// The error screen in words: the code, the step, what the code means and what to do.
void sayRunError(Console& console, const RunError& error) {
  if (!console.narrating()) return;
  const FailureWords words = failureWords(error.code);
  console.say("*** ERROR ***");
  console.say("Error " + numberWords(static_cast<float>(error.code)) + " at step " +
              formatNumber(static_cast<float>(error.step), 15).substr(1) + ": " + words.meaning +
              ".");
  console.say(words.advice);
  if (error.code == kFileNotFound) console.say(kCopyHint);
}

}  // namespace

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
      console.printText(kCopyHint);
      console.endLine();
    }
    console.endLine();
    sayRunError(console, error);
    askToFinish(console);
  } catch (const RunError& failure) {
    throw ErrorHandlerFailed{failure.code};
  }
}

}  // namespace cardvale
