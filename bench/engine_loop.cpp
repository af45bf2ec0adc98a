// The rules with no screen, and the whole automatic game on the headless console.
#include <filesystem>

#include "app/run_game.h"
#include "bench_hooks.h"
#include "engine/card_tables.h"
#include "engine/deal_hand.h"
#include "engine/hand_evaluation.h"
#include "engine/shoe.h"
#include "engine/table_rules.h"
#include "game_signature.h"
#include "platform/headless_platform.h"
#include "runs.h"
#include "strategy/auto_player.h"

namespace bench {

using namespace cardvale;

// Unlike automaticAnswers, these take 100 of chips and answer 1 to the mode question, with no
// strategy to follow. childSession skips the entry that is a bare Enter, having already sent it.
std::vector<std::string> normalPlayAnswers() {
  return {"\r", "Ann\r", "100\r", "5\r", "1\r"};
}

namespace {

// The settlement's arithmetic, in the order the rules test the outcomes, without the messages.
void settle(GameState& state) {
  const float player = state.totals[kPlayer];
  const float dealer = state.totals[kDealer];
  const float wager = state.stakeMultiplier * state.stake;
  HandOutcome outcome = NoOutcome;
  float change = 0;
  // Pays three to two on the stake without the multiplier: 5 / 2 * 3 = 7.5. The tests from the
  // dealer's bust on need NoOutcome, so this result stands even against a dealer's blackjack.
  if (state.blackjack[kPlayer]) outcome = PlayerBlackjack, change = state.stake / 2 * 3;
  if (player > kBustLimit) outcome = LosePlayerBust, change = -wager;
  if (dealer > kBustLimit && outcome == NoOutcome) outcome = WinDealerBust, change = wager;
  // Comes before the tie: a player's 21 that is not a blackjack equals the dealer's 21 but loses
  // to it.
  if (state.blackjack[kDealer] && !state.blackjack[kPlayer] && outcome == NoOutcome) {
    outcome = LoseDealerBlackjack, change = -wager;
  }
  if (player == dealer && outcome == NoOutcome) outcome = HandsTied, change = 0;
  if (dealer < player && outcome == NoOutcome) outcome = WinDealerNotBust, change = wager;
  if (player < dealer && outcome == NoOutcome) outcome = LoseNotBust, change = -wager;
  state.outcome = outcome;
  state.chips += change;
  state.outcomeCounts[outcome] += 1;
}

}  // namespace

Rate engineAlone(int hands) {
  // The console is there only for the shuffling message, on a platform that shows nothing.
  HeadlessPlatform platform;
  Console console(platform);
  SeededRandom random(kSeed);
  Game game(console, random);
  GameState& state = game.state;
  loadCardTables(state);
  state.mode = PlayMode::Automatic;
  state.stake = 5;
  // Out of reach of the play: 2,000,000 hands lost at 5 each would cost 1e7, a hundredth of this.
  state.chips = 1e9f;
  for (std::size_t value = 2; value <= 11; ++value) {
    state.strategy.standAt[value] = value <= 6 ? 13 : 17;
  }
  state.strategy.maxHands = 1e9f;
  state.strategy.walkAwayLevel = 2e9f;
  shuffleShoe(game);

  // Timing starts after the set-up and the first shuffle; the reshuffles inside the loop do count.
  const double wall0 = wallSeconds();
  const double cpu0 = cpuSeconds();
  std::string key;
  for (int n = 0; n < hands; ++n) {
    dealHand(game);
    state.playerToAct = true;
    state.playerBust = false;
    state.stakeMultiplier = 1;
    while (state.playerToAct) {
      handTotal(state, kPlayer);
      key = decideTurnKey(game, std::string());
      if (key == "C") dealCard(game, kPlayer);
      if (key == " ") state.playerToAct = false;
      handTotal(state, kPlayer);
      adjustAces(state, kPlayer);
      // Tested only after adjustAces, so that the bust is judged on the adjusted total.
      if (state.totals[kPlayer] > kBustLimit) state.playerToAct = false, state.playerBust = true;
    }
    setBlackjackFlag(state, kPlayer);
    handTotal(state, kDealer);
    // The dealer draws only when the hand is still open, so the player's bust and blackjack flags
    // must be set before this loop.
    while (state.totals[kDealer] < kDealerStandsAt && !state.hands[kDealer].isFull() &&
           !state.playerBust && !state.blackjack[kPlayer] && shoeHasCardLeft(state)) {
      dealCard(game, kDealer);
      handTotal(state, kDealer);
      adjustAces(state, kDealer);
    }
    setBlackjackFlag(state, kDealer);
    settle(state);
    // The returned key steers nothing here: the loop ends by its count alone.
    key = decideBetweenHandsKey(game);
    if (state.chips > state.maxChips) state.maxChips = state.chips;
    // Rebuilt only between hands; within a hand, the dealer's loop stops when the shoe runs out.
    if (shoeNeedsRebuild(state)) shuffleShoe(game);
  }
  return Rate{static_cast<double>(hands), wallSeconds() - wall0, cpuSeconds() - cpu0};
}

HeadlessRun headlessGame(int maxHands) {
  HeadlessPlatform platform;
  for (const std::string& line : automaticAnswers(maxHands)) platform.typeKeys(line);
  Console console(platform);
  SeededRandom random(kSeed);
  Game game(console, random);
  // Read after the answers are typed and the game is built, so neither counts. What runGame
  // allocates while starting does, and addHeadless cancels it by subtracting the 1,000-hand game
  // from the 9,999-hand one.
  const std::uint64_t allocations0 = counters().allocations.load();
  const double wall0 = wallSeconds();
  const double cpu0 = cpuSeconds();
  try {
    runGame(game);
  } catch (const ScriptEnded&) {
    // The game waits at its summary: the hands are over.
  }
  HeadlessRun run;
  run.rate = Rate{game.state.handNumber, wallSeconds() - wall0, cpuSeconds() - cpu0};
  run.allocations = counters().allocations.load() - allocations0;
  run.signature = gameSignature(game.state);
  return run;
}

WorkDirectory::WorkDirectory() {
  // A writable array, because mkdtemp replaces the X's in place with a unique suffix.
  char pattern[] = "/tmp/cardvale-bench-XXXXXX";
  path_ = mkdtemp(pattern);
  std::filesystem::copy_file(std::filesystem::path(CARDVALE_SOURCE_DIR) / "data/CARDVALE.HST",
                             std::filesystem::path(path_) / "CARDVALE.HST");
}

WorkDirectory::~WorkDirectory() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace bench
