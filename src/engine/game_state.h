#pragma once
// The one record of the whole run. Every number the game keeps is a float, as printing and
// comparisons depend on single precision; flags hold 0 or 1.
#include <array>
#include <cstddef>
#include <string>

#include "core/run_error.h"
#include "records/score_board.h"
#include "ui/suit.h"

namespace cardvale {

// A card: rank 1 ace (11), 2-10, 11 jack, 12 queen, 13 king, 14 ace counting 1, 0 no card;
// its suit, none for no card.
struct ShoeCard {
  float rank = 0;
  Suit suit = Suit::None;
};

inline constexpr int kShoePositions = 312;

// Positions 1 to 312; only 1 to 52 x packs ever hold cards. Position 0 stands for no card.
struct Shoe {
  std::array<ShoeCard, kShoePositions + 1> cards{};
  float packs = 0;
  float cardsDealt = 0;  // also the position of the last card dealt
};

inline constexpr int kSlots = 8;

// Slots 1 to 8, each 0 (empty) or the shoe position of the card dealt into it.
struct HandCards {
  std::array<float, kSlots + 1> slots{};

  // No third card: a dealt hand that has taken no card since.
  bool hasTwoCards() const { return slots[3] == 0; }
  // A card in the last slot: nothing more is dealt into the hand.
  bool isFull() const { return slots[kSlots] != 0; }
};

// Hand 1 is always the dealer's, hand 2 the player's.
enum class Hand : int { Dealer = 1, Player = 2 };
inline constexpr Hand kDealer = Hand::Dealer;
inline constexpr Hand kPlayer = Hand::Player;
inline constexpr std::array kHands = {kDealer, kPlayer};

// A table numbered by an enum's values from 1 to the last, as the game's tables are numbered;
// entry 0 stands for none. A value outside it (only a bug can make one) is RunError 9.
template <typename Enum, Enum kLast, typename T>
struct EnumTable {
  static constexpr std::size_t kLastIndex = static_cast<std::size_t>(kLast);
  std::array<T, kLastIndex + 1> entries{};

  T& operator[](Enum value) { return entries[checked(value)]; }
  const T& operator[](Enum value) const { return entries[checked(value)]; }

 private:
  static std::size_t checked(Enum value) {
    const auto index = static_cast<std::size_t>(value);
    if (index < 1 || index > kLastIndex) raiseRunError(kBadIndex);
    return index;
  }
};

// By hand: the dealer's entry and the player's.
template <typename T>
using ByHand = EnumTable<Hand, kPlayer, T>;

// The seven ways a hand ends, and none before its settlement. The names stand unqualified, as
// the rules speak of them, but do not turn into numbers by themselves.
enum class HandOutcome : int {
  NoOutcome = 0,
  PlayerBlackjack = 1,
  WinDealerNotBust = 2,
  WinDealerBust = 3,
  HandsTied = 4,
  LosePlayerBust = 5,
  LoseNotBust = 6,
  LoseDealerBlackjack = 7,
};
using enum HandOutcome;
inline constexpr std::array kHandOutcomes = {PlayerBlackjack,    WinDealerNotBust, WinDealerBust,
                                             HandsTied,          LosePlayerBust,   LoseNotBust,
                                             LoseDealerBlackjack};

// By outcome: an entry for each of the seven.
template <typename T>
using ByOutcome = EnumTable<HandOutcome, LoseDealerBlackjack, T>;

struct CardTables {
  std::array<std::string, 15> cardName{};  // by rank 0..14
  std::array<float, 15> cardValue{};
};

// The lowest and highest dealer's first-card values that a strategy stands by: two up to an ace.
inline constexpr int kFirstDealerValue = 2;
inline constexpr int kLastDealerValue = 11;

// The automatic player's settings.
struct Strategy {
  std::array<float, kLastDealerValue + 1> standAt{};  // by the dealer's first card value
  float maxHands = 0;
  float walkAwayLevel = 0;
  float reserved = 0;
  std::string fileName;
};

// Who plays the hands: the player at the keyboard or the automatic player.
enum class PlayMode { Keyboard, Automatic };

struct GameState {
  std::string playerName;
  float chips = 0;
  float startChips = 0;
  float maxChips = 0;
  float stake = 0;
  float stakeMultiplier = 0;
  PlayMode mode = PlayMode::Keyboard;
  bool playing = false;
  float handNumber = 0;
  float pauseSeconds = 0;
  Shoe shoe;
  ByHand<HandCards> hands{};
  ByHand<float> totals{};
  ByHand<bool> blackjack{};  // two cards worth 21
  bool playerToAct = false;
  bool playerBust = false;
  HandOutcome outcome = NoOutcome;
  ByOutcome<float> outcomeCounts{};
  ByOutcome<std::string> outcomeText{};  // each outcome's line on the summary
  std::string lastKey;
  Strategy strategy;
  ScoreBoard scoreBoard;
  CardTables tables;
  std::string title;
  float version = 0;
  float year = 0;
  std::string creditName;
  std::string shadeChar;
};

}  // namespace cardvale
