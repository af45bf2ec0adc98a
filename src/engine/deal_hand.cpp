#include "engine/deal_hand.h"

#include "core/number_forms.h"
#include "engine/hand_evaluation.h"
#include "engine/narration.h"
#include "engine/shoe.h"
#include "engine/table_rules.h"

namespace cardvale {

void dealHand(Game& game) {
  GameState& state = game.state;
  state.handNumber += 1;
  state.hands[kDealer] = HandCards{};
  state.hands[kPlayer] = HandCards{};
  if (game.console.narrating()) game.console.say("Hand " + numberWords(state.handNumber) + ".");
  // The dealer holds a single card until his turn.
  dealAndSay(game, kDealer);
  dealAndSay(game, kPlayer);
  dealAndSay(game, kPlayer);
  // Two cards go over 21 only as two aces: the first one then counts 1.
  handTotal(state, kPlayer);
  if (state.totals[kPlayer] > kBustLimit) {
    lowerAce(state, kPlayer, 1);
    handTotal(state, kPlayer);
  }
}

}  // namespace cardvale
