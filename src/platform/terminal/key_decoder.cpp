#include "platform/terminal/key_decoder.h"

#include <cstdint>
#include <optional>
#include <string>

#include "platform/cp437_glyphs.h"
#include "platform/extended_keys.h"

namespace cardvale {

namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr std::size_t kLongestSequence = 32;

Key extended(std::uint8_t scanCode) {
  return Key{0, scanCode};
}

// The key whose plain form, as the table of extended keys writes it, the sequence is.
std::optional<Key> tableKey(std::string_view plainForm) {
  for (const ExtendedKey& key : kExtendedKeys) {
    for (std::string_view sequence : key.sequences) {
      if (!sequence.empty() && sequence == plainForm) return extended(key.scanCode);
    }
  }
  return std::nullopt;
}

// The key of a final letter, the same after ESC O as after ESC [ (both ESC [ A and ESC O A are up).
std::optional<Key> letterKey(char final) {
  return tableKey(std::string("\x1b[") + final);
}

// Decodes a whole CSI sequence: ESC [, parameters, final byte. Modifiers (";5") are ignored, and
// the number of ESC [ n ~, the VT220 form of the editing and function keys, is read as a number.
std::optional<Key> csiKey(std::string_view sequence) {
  std::string_view params = sequence.substr(2, sequence.size() - 3);
  char final = sequence.back();
  for (char c : params) {
    if ((c < '0' || c > '9') && c != ';') return std::nullopt;  // private forms, mouse reports
  }
  if (final == '~') {
    int number = 0;
    for (char c : params) {
      if (c == ';') break;
      number = number * 10 + (c - '0');
      if (number > 99) return std::nullopt;
    }
    return tableKey("\x1b[" + std::to_string(number) + "~");
  }
  return letterKey(final);
}

// Decodes the Linux console's function keys ESC [ [ A to ESC [ [ E.
std::optional<Key> linuxFunctionKey(char final) {
  return tableKey(std::string("\x1b[[") + final);
}

// The length of a UTF-8 character from its lead byte; 0 for a byte that cannot start one.
std::size_t utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

char32_t decodeUtf8(std::string_view bytes) {
  auto b = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(bytes[i]));
  };
  switch (bytes.size()) {
    case 2:
      return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3:
      return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    default:
      return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  }
}

}  // namespace

std::vector<Key> KeyDecoder::feed(std::string_view bytes, double sinceLastByte) {
  std::vector<Key> keys;
  if (!bytes.empty() && sinceLastByte >= kEscapeWait) {
    if (waiting()) expire(keys);
    afterCarriageReturn_ = false;  // a line feed typed later is an Enter of its own
  }
  for (char c : bytes) feedByte(static_cast<unsigned char>(c), keys);
  return keys;
}

std::vector<Key> KeyDecoder::idle(double sinceLastByte) {
  std::vector<Key> keys;
  if (waiting() && sinceLastByte >= kEscapeWait) expire(keys);
  return keys;
}

// The wait is over: a lone Esc is the Esc key, an unfinished sequence or character is dropped.
void KeyDecoder::expire(std::vector<Key>& keys) {
  if (held_.size() == 1 && static_cast<unsigned char>(held_[0]) == kEsc) keys.push_back(Key{27, 0});
  held_.clear();
}

void KeyDecoder::feedByte(unsigned char byte, std::vector<Key>& keys) {
  if (held_.empty()) {
    startKey(byte, keys);
  } else if (static_cast<unsigned char>(held_[0]) != kEsc) {
    feedCharacterByte(byte, keys);
  } else {
    feedSequenceByte(byte, keys);
  }
}

// A byte inside a UTF-8 character.
void KeyDecoder::feedCharacterByte(unsigned char byte, std::vector<Key>& keys) {
  if ((byte & 0xC0) != 0x80) {
    held_.clear();
    startKey(byte, keys);
    return;
  }
  held_ += static_cast<char>(byte);
  if (held_.size() == utf8Length(static_cast<unsigned char>(held_[0]))) {
    if (auto code = cp437FromUnicode(decodeUtf8(held_))) keys.push_back(Key{*code, 0});
    held_.clear();
  }
}

// A byte after an Esc.
void KeyDecoder::feedSequenceByte(unsigned char byte, std::vector<Key>& keys) {
  if (held_.size() == 1) {
    if (byte == '[' || byte == 'O') {
      held_ += static_cast<char>(byte);
    } else {
      // Esc followed at once by something that starts no sequence: both are keys.
      keys.push_back(Key{27, 0});
      held_.clear();
      startKey(byte, keys);
    }
    return;
  }
  if (held_ == "\x1b[" && byte == '[') {
    held_ += '[';
    return;
  }
  if (held_ == "\x1b[[") {
    if (auto key = linuxFunctionKey(static_cast<char>(byte))) keys.push_back(*key);
    held_.clear();
    return;
  }
  if (held_[1] == 'O') {
    // SS3: an optional modifier digit, then one final byte.
    if (byte >= '0' && byte <= '9' && held_.size() < 4) {
      held_ += static_cast<char>(byte);
    } else {
      if (auto key = letterKey(static_cast<char>(byte))) keys.push_back(*key);
      held_.clear();
    }
    return;
  }
  feedCsiByte(byte, keys);
}

// A byte of a CSI sequence: parameter and intermediate bytes, then a final byte.
void KeyDecoder::feedCsiByte(unsigned char byte, std::vector<Key>& keys) {
  if (byte >= 0x20 && byte <= 0x3F) {
    held_ += static_cast<char>(byte);
    if (held_.size() > kLongestSequence) held_.clear();
    return;
  }
  if (byte >= 0x40 && byte <= 0x7E) {
    held_ += static_cast<char>(byte);
    if (auto key = csiKey(held_)) keys.push_back(*key);
    held_.clear();
    return;
  }
  // A control byte breaks the sequence off; the byte itself is a key of its own.
  held_.clear();
  startKey(byte, keys);
}

// A byte that arrives with nothing held.
void KeyDecoder::startKey(unsigned char byte, std::vector<Key>& keys) {
  bool carriageReturn = byte == '\r';
  bool lineFeedAfterReturn = byte == '\n' && afterCarriageReturn_;
  afterCarriageReturn_ = carriageReturn;
  if (lineFeedAfterReturn) return;  // CR LF is one Enter
  if (byte == kEsc || utf8Length(byte) != 0) {
    held_ = static_cast<char>(byte);
  } else if (byte == '\r' || byte == '\n') {
    keys.push_back(Key{13, 0});
  } else if (byte == 127 || byte == 8) {
    keys.push_back(Key{8, 0});
  } else if (byte != 0 && byte < 0x80) {
    keys.push_back(Key{byte, 0});
  }
}

}  // namespace cardvale
