#include "lab/lab_game.h"

#include "app/run_game.h"
#include "core/random.h"
#include "engine/banner_text.h"
#include "engine/card_tables.h"
#include "engine/shoe.h"
#include "lab/lab_platform.h"
#include "strategy/auto_player.h"
#include "ui/console.h"

namespace cardvale {

GameState labStartState(const Strategy& strategy, float chips, float stake) {
  GameState state;
  loadCreditName(state);
  setConstants(state);
  loadCardTables(state);
  state.playerName = "cardvale-lab [Auto " + strategy.fileName + "]";
  state.chips = chips;
  state.startChips = chips;
  state.maxChips = chips;
  state.stake = stake;
  state.mode = PlayMode::Automatic;
  // The strategy set-up turns the pauses off, as for every automatic game.
  state.pauseSeconds = 0;
  state.strategy = strategy;
  return state;
}

std::uint64_t gameSeed(std::uint64_t runSeed, std::uint64_t game) {
  return (runSeed << 32) + game;
}

GameResult playLabGame(const GameState& start, std::uint64_t seed, const HandWatcher& afterHand) {
  markStep(Step::kStartUp);
  LabPlatform platform;
  Console console(platform, Display::Unseen);
  SeededRandom random(seed);
  Game game(console, random);
  GameState& state = game.state;
  state = start;
  platform.answerFor(state);
  game.autoPlayer = AutoPlayerHooks{decideTurnKey, decideBetweenHandsKey};

  // The game program draws its title banner twice before the opening questions, in colours
  // from the same generator; the lab draws them too, so that its shoe is the game's.
  const BannerText banner = bannerOf(state);
  showTitleBanner(console, random, banner);
  showTitleBanner(console, random, banner);

  state.playing = true;
  shuffleShoe(game);
  while (state.playing) {
    playHand(game);
    if (afterHand) afterHand(state);
  }

  GameResult result;
  result.hands = state.handNumber;
  result.finalChips = state.chips;
  result.maxChips = state.maxChips;
  for (HandOutcome outcome : kHandOutcomes) {
    result.outcomes[static_cast<std::size_t>(outcome)] = state.outcomeCounts[outcome];
  }
  return result;
}

}  // namespace cardvale
