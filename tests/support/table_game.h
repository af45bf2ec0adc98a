#pragma once
// A game on the headless console for hand tests: the tables loaded, a shoe of four packs in
// order, and helpers that stack the shoe and play a hand by the main flow's order.
#include <string_view>
#include <vector>

#include "core/random.h"
#include "engine/deal_hand.h"
#include "engine/game.h"
#include "platform/headless_platform.h"
#include "support/sequence_random.h"
#include "ui/console.h"

namespace cardvale::testing {

// A card written as rank and suit letters: "AS" the ace of spades, "TH" the ten of hearts,
// "9C", "QD"; ranks A 2-9 T J Q K, suits H D C S.
ShoeCard card(std::string_view text);
// Cards separated by blanks: "9H AS 5C".
std::vector<ShoeCard> cards(std::string_view text);

// Ann with £100 of chips and a £5 stake, mode 1, playing, pauses of 0.75 s, hand number 0; the
// shoe freshly shuffled by exchanges that change nothing, so it lies in pack, suit, rank order
// and the screen is the green shuffling screen.
struct TableGame {
  TableGame();

  const Screen& screen() const { return console.screen(); }

  HeadlessPlatform platform;
  Console console{platform};
  SequenceRandom random{{0.0f}};
  Game game{console, random};
  GameState& state = game.state;
};

// Places the cards at positions cardsDealt + 1 onwards, so that dealCard deals them in order.
void stackShoe(GameState& state, std::string_view cardsText);

}  // namespace cardvale::testing
