#include "strategy/strategy_file.h"

#include <string>

#include "core/number_forms.h"
#include "core/run_error.h"
#include "records/record_file.h"
#include "records/tabs_lock.h"
#include "strategy/strategy_items.h"
#include "ui/console.h"
#include "ui/title_screens.h"

namespace cardvale {

namespace {

// Appended to whatever name was typed, also to a name that has an extension already.
constexpr const char* kExtension = ".KST";

// Asks for a file name while none is set, then appends the extension.
void nameFile(Console& console, Strategy& strategy, const char* prompt) {
  static constexpr std::string_view kNameRule = "a file name that is not blank";
  while (strategy.fileName.empty()) {
    console.ask(Question{prompt, AnswerKind::Line, kNameRule});
    strategy.fileName = console.inputText(prompt, false);
    if (strategy.fileName.empty()) console.refuse(kNameRule);
  }
  strategy.fileName += kExtension;
}

// "Cardvale v 1.08 strategy file created by Ann on 12-21-2003"
std::string headerOf(const GameState& state, const std::string& date) {
  return state.title + " v" + numberText(state.version) + " strategy file created by " +
         state.playerName + " on " + date;
}

}  // namespace

std::string readStrategyFile(const std::string& fileName, Strategy& strategy) {
  RecordFile file;
  file.openForReading(fileName);
  std::string header = file.readText();
  forEachStrategyNumber(
      strategy, [&file](StrategyItem, std::size_t, float& value) { value = file.readNumber(); });
  file.close();
  return header;
}

void writeStrategyFile(const GameState& state, const std::string& fileName,
                       const std::string& date) {
  const Strategy& strategy = state.strategy;
  // One tab of a web page at a time saves, as for the score file.
  TabsLock tabs;
  tabs.acquire();
  RecordFile file;
  file.openForWriting(fileName);
  file.writeText(headerOf(state, date));
  forEachStrategyNumber(strategy, [&file](StrategyItem item, std::size_t, float value) {
    // The reserved item of a new file is always 0.
    file.writeNumber(item == StrategyItem::Reserved ? 0 : value);
  });
  file.close();
}

// Reads a saved strategy; no value is checked against the ranges the dialog would allow.
void loadStrategy(Game& game) {
  markStep(Step::kStrategyLoad);
  Console& console = game.console;
  Strategy& strategy = game.state.strategy;
  nameFile(console, strategy, " Enter filename for strategy to load:");

  // What was typed is on screen while the file is read, and stays if that fails.
  console.present();
  std::string header = readStrategyFile(strategy.fileName, strategy);

  console.printText(" ");
  console.printText(header);
  console.printText(" loaded in.");
  console.say(header + " loaded in.");
  console.endLine();
  // The player reads the message before the first shuffle clears it.
  waitForEnter(console);
}

// Writes a new strategy, each item on a line of its own.
void saveStrategy(Game& game) {
  markStep(Step::kStrategySave);
  GameState& state = game.state;
  Strategy& strategy = state.strategy;
  nameFile(game.console, strategy, " Enter filename to save this strategy as:");

  game.console.present();
  writeStrategyFile(state, strategy.fileName, game.console.dateText());
}

}  // namespace cardvale
