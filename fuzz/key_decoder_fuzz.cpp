// The key decoder on arbitrary byte streams arriving in chunks after arbitrary gaps. Besides
// surviving them: every key is a character or a known scan code, no key comes from nothing,
// chunking without pauses changes nothing, a pause ends every held sequence, and a printable
// byte after a pause is that key.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace {

using cardvale::Key;
using cardvale::KeyDecoder;

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "key decoder: %s\n", what);
  std::abort();
}

bool knownScanCode(std::uint8_t code) {
  namespace scan = cardvale::scan;
  return code == scan::kUp || code == scan::kDown || code == scan::kLeft || code == scan::kRight ||
         code == scan::kHome || code == scan::kEnd || code == scan::kPageUp ||
         code == scan::kPageDown || code == scan::kInsert || code == scan::kDelete ||
         (code >= scan::kF1 && code <= scan::kF1 + 9);
}

void append(std::vector<Key>& keys, const std::vector<Key>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
}

}  // namespace

// Input: chunks of [length byte][gap byte][bytes]; the gap byte is in milliseconds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KeyDecoder timed;
  KeyDecoder whole;   // the same bytes as one stream, every gap short
  KeyDecoder single;  // the same bytes one at a time, every gap short
  std::vector<Key> timedKeys, wholeKeys, singleKeys;
  std::string all;
  std::size_t at = 0;
  while (at + 2 <= size) {
    const std::size_t length = std::min<std::size_t>(data[at], size - at - 2);
    const double gap = data[at + 1] / 1000.0;
    const std::string chunk(reinterpret_cast<const char*>(data + at + 2), length);
    at += 2 + length;
    if (gap >= KeyDecoder::kEscapeWait) append(timedKeys, timed.idle(gap));
    const bool afterPause = gap >= KeyDecoder::kEscapeWait && !chunk.empty();
    const std::vector<Key> keys = timed.feed(chunk, gap);
    if (afterPause) {
      const unsigned char first = static_cast<unsigned char>(chunk[0]);
      if (first >= 0x20 && first < 0x7F) {
        require(!keys.empty() && keys[0] == Key{first, 0},
                "a printable byte after a pause is lost");
      }
    }
    append(timedKeys, keys);
    all += chunk;
  }
  append(timedKeys, timed.idle(1.0));
  require(!timed.waiting(), "a pause leaves bytes held");

  append(wholeKeys, whole.feed(all, 0));
  append(wholeKeys, whole.idle(1.0));
  for (char c : all) append(singleKeys, single.feed(std::string(1, c), 0));
  append(singleKeys, single.idle(1.0));
  require(wholeKeys == singleKeys, "the keys depend on how the bytes are split");

  for (const std::vector<Key>* keys : {&timedKeys, &wholeKeys}) {
    require(keys->size() <= all.size(), "more keys than bytes");
    for (const Key& key : *keys) {
      require((key.character != 0) != (key.scanCode != 0), "a key with both or neither code");
      require(key.character != 0 || knownScanCode(key.scanCode), "an unknown scan code");
    }
  }
  return 0;
}
