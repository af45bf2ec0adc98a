#pragma once
// The four suits of a pack, numbered as the game has always numbered them, and their glyphs.
#include <array>

namespace cardvale {

enum class Suit : int { None = 0, Hearts = 1, Diamonds = 2, Clubs = 3, Spades = 4 };

// The order in which a pack is built.
inline constexpr std::array kSuits = {Suit::Hearts, Suit::Diamonds, Suit::Clubs, Suit::Spades};

// Hearts and diamonds are red, clubs and spades black.
constexpr bool isRed(Suit suit) {
  return suit == Suit::Hearts || suit == Suit::Diamonds;
}

// The suit's glyph in code page 437: 3 to 6, the heart to the spade.
constexpr char suitGlyph(Suit suit) {
  return static_cast<char>(2 + static_cast<int>(suit));
}

// The suit's name, as a card is said in words: "Three of diamonds".
constexpr const char* suitName(Suit suit) {
  switch (suit) {
    case Suit::Hearts:
      return "hearts";
    case Suit::Diamonds:
      return "diamonds";
    case Suit::Clubs:
      return "clubs";
    case Suit::Spades:
      return "spades";
    case Suit::None:
      break;
  }
  return "no suit";
}

}  // namespace cardvale
