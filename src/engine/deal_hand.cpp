#include "engine/deal_hand.h"

#include "engine/hand_evaluation.h"
#include "engine/shoe.h"
#include "engine/table_rules.h"

namespace cardvale {

void dealHand(Game& game) {
  GameState& state = game.state;
  state.handNumber += 1;
  state.hands[kDealer] = HandCards{};
  state.hands[kPlayer] = HandCards{};
  // The dealer holds a single card until his turn.
  dealCard(game, kDealer);
  dealCard(game, kPlayer);
  dealCard(game, kPlayer);
  // Two cards go over 21 only as two aces: the first one then counts 1.
  handTotal(state, kPlayer);
  if (state.totals[kPlayer] > kBustLimit) {
    lowerAce(state, kPlayer, 1);
    handTotal(state, kPlayer);
  }
}

}  // namespace cardvale
