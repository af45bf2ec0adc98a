#include "app/summary_screen.h"

#include <cmath>
#include <string_view>

#include "core/cp437_text.h"
#include "core/number_forms.h"
#include "ui/colors.h"
#include "ui/number_printing.h"

namespace cardvale {

namespace {

// While another game has the score file: on a row the summary leaves empty, and the last that a
// 24-row window shows (it leaves out row 25).
constexpr std::string_view kWaitingText = " Another game is using the score file - please wait.";
constexpr Row kWaitingRow{24};
// Each outcome's row is this one's number of rows below it, its text and count in two columns.
constexpr Row kAboveTheOutcomes{7};
constexpr Column kOutcomeTextColumn{2}, kOutcomeCountColumn{40};
// The colours the summary's screen is cleared in.
constexpr Color kSummaryForeground = color::kBlue;

}  // namespace

namespace {

// The summary's figures in words, one line each.
void saySummary(Game& game) {
  if (!game.console.narrating()) return;
  const GameState& state = game.state;
  Console& console = game.console;
  const std::string pound(1, "£"_cp437[0]);
  console.say("End of the game - cash in your chips!");
  console.say("You came in with " + pound + numberWords(state.startChips) + " and walk away with " +
              pound + numberWords(state.chips) + ".");
  console.say("The maximum number of chips you had at any stage was " + pound +
              numberWords(state.maxChips) + ".");
  console.say("In this game there were " + numberWords(state.handNumber) +
              " hands with the following results:");
  for (HandOutcome outcome : kHandOutcomes) {
    console.say(state.outcomeText[outcome] + ": " + numberWords(state.outcomeCounts[outcome]) +
                ".");
  }
}

}  // namespace

void showSummary(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  console.setColors(kSummaryForeground, color::kLightGray, color::kLightGray);
  console.clearScreen();
  console.printText(" End of the game - cash in your chips!");
  console.endLine();
  console.endLine();
  console.setForeground(color::kBlack);
  console.printText(" You came in with £"_cp437);
  printNumber(console, state.startChips);
  console.printText("and walk away with £"_cp437);
  printNumber(console, state.chips);
  console.endLine();
  console.printText(" The maximum number of chips you had at any stage was £"_cp437);
  printNumber(console, state.maxChips);
  console.endLine();
  console.endLine();
  console.printText(" In this game there were ");
  printNumber(console, state.handNumber);
  console.printText(" hands with the following results:");
  console.endLine();
  saySummary(game);
  for (HandOutcome outcome : kHandOutcomes) {
    const Row row = kAboveTheOutcomes + static_cast<int>(outcome);
    console.setForeground(color::kBlack);
    console.moveCursor(row, kOutcomeTextColumn);
    console.printText(state.outcomeText[outcome]);
    console.endLine();
    console.setForeground(color::kRed);
    console.moveCursor(row, kOutcomeCountColumn);
    console.printText(formatUsing("#,###", state.outcomeCounts[outcome]));
    console.endLine();
  }
}

void showWaiting(Console& console, bool waiting) {
  const Row row = console.cursorRow();
  const Column column = console.cursorColumn();
  const Color foreground = console.foreground();
  console.moveCursor(kWaitingRow, Column{1});
  if (waiting) {
    console.setForeground(color::kBlack);
    console.printText(kWaitingText);
    console.say(kWaitingText);
  } else {
    // The row as the summary's screen was cleared.
    console.setForeground(kSummaryForeground);
    console.printBlanks(static_cast<int>(kWaitingText.size()));
  }
  console.setForeground(foreground);
  console.moveCursor(row, column);
  console.present();
}

void showCasinoStanding(Console& console, const ScoreBoard& board) {
  console.setForeground(color::kBlack);
  console.endLine();
  console.printText(" Over the ");
  printNumber(console, board.gamesPlayed);
  console.printText(" games played to date the casino is £"_cp437);
  printLongNumber(console, std::fabs(board.playersNet));
  // A negative net total means the players have lost: the casino is up.
  const char* const standing = board.playersNet < 0 ? " up." : " down.";
  console.printText(standing);
  if (console.narrating()) {
    console.say("Over the " + numberWords(board.gamesPlayed) +
                std::string(" games played to date the casino is £"_cp437) +
                formatNumber(std::fabs(board.playersNet), 15).substr(1) + standing);
  }
  console.endLine();
  console.endLine();
}

}  // namespace cardvale
