#pragma once
// Turns the bytes a terminal sends for the keyboard into the game's keys: code page 437
// characters, and code 0 with a PC scan code for the arrows, function and editing keys.
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace cardvale {

class KeyDecoder {
 public:
  // How long an Esc waits for the rest of an escape sequence before it counts as the Esc key.
  static constexpr double kEscapeWait = 0.025;

  // Decodes bytes that arrived `sinceLastByte` seconds after the byte before them.
  std::vector<Key> feed(std::string_view bytes, double sinceLastByte);
  // Nothing more arrived for `sinceLastByte` seconds: a lone Esc held that long becomes a key.
  std::vector<Key> idle(double sinceLastByte);
  // Whether bytes are held for the rest of a sequence, so the reader should call idle() soon.
  bool waiting() const { return !held_.empty(); }

 private:
  void feedByte(unsigned char byte, std::vector<Key>& keys);
  void feedCharacterByte(unsigned char byte, std::vector<Key>& keys);
  void feedSequenceByte(unsigned char byte, std::vector<Key>& keys);
  void feedCsiByte(unsigned char byte, std::vector<Key>& keys);
  void startKey(unsigned char byte, std::vector<Key>& keys);
  void expire(std::vector<Key>& keys);

  std::string held_;  // an escape sequence or a UTF-8 character begun but not finished
  bool afterCarriageReturn_ = false;
};

}  // namespace cardvale
