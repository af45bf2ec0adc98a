// The key decoder: byte sequences as terminals send them, with the time between them, in; keys out.
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/extended_keys.h"

namespace cardvale {
namespace {

// Bytes that arrive together, `after` seconds after the byte before them.
struct Chunk {
  // Held as a std::string so that a chunk can contain a zero byte, which the "code 0" case builds
  // with an explicit length.
  std::string bytes;
  double after = 0;
};

// One row of the table: the chunks are fed in order, and the keys are everything that comes out of
// those feeds and of the final quiet spell together.
struct Case {
  const char* what;
  std::vector<Chunk> input;
  // In seconds, like Chunk::after; 0.03 is long enough to release a held Esc and 0.01 is not.
  double quietAfter;  // how long nothing more arrives at the end
  std::vector<Key> keys;
};

// A key that has a character leaves its scan code 0. Characters are code page 437 bytes, so é is
// expected as 130 and £ as 156.
Key ch(unsigned char c) {
  return Key{c, 0};
}
// The reverse of ch(): the character is 0 and the scan code tells the key, such as 72 for up.
Key ext(std::uint8_t scanCode) {
  return Key{0, scanCode};
}

// Far longer than the decoder's wait, so nothing can still be held after it.
constexpr double kLater = 1.0;
constexpr Key kEsc{27, 0};
constexpr Key kEnter{13, 0};

// The timing rows pin the wait from both sides: "[A" 0.024 after Esc still completes the up key,
// while at 0.025 the Esc is released and "[" and "A" are typed characters. A sequence that got as
// far as ESC [ is treated differently from a lone Esc: when it times out it gives no key at all.
// Modifiers are discarded, so ESC [1;5D is plain left, 75. In the last row the literal is split
// before "a" because a hex escape takes in every hex digit that follows, and "\xc3a" would be one
// escape.
const Case cases[] = {
    {"plain letters", {{"aZ 7"}}, kLater, {ch('a'), ch('Z'), ch(' '), ch('7')}},
    {"carriage return is Enter", {{"\r"}}, kLater, {kEnter}},
    {"line feed is Enter", {{"\n"}}, kLater, {kEnter}},
    {"CR LF together is one Enter", {{"\r\n"}}, kLater, {kEnter}},
    {"CR then LF much later are two", {{"\r"}, {"\n", kLater}}, kLater, {kEnter, kEnter}},
    {"delete is Backspace", {{"\x7f"}}, kLater, {ch(8)}},
    {"Ctrl-H is Backspace", {{"\b"}}, kLater, {ch(8)}},
    {"control letters keep their codes", {{"\x01\t"}}, kLater, {ch(1), ch(9)}},
    {"code 0 is dropped", {{std::string("\0", 1)}}, kLater, {}},
    {"lone Esc after the wait", {{"\x1b"}}, 0.03, {kEsc}},
    {"lone Esc still held before the wait", {{"\x1b"}}, 0.01, {}},
    {"Esc Esc", {{"\x1b\x1b"}}, 0.03, {kEsc, kEsc}},
    {"Esc then a letter at once", {{"\x1bx"}}, kLater, {kEsc, ch('x')}},
    {"rest of a sequence within the wait", {{"\x1b"}, {"[A", 0.024}}, kLater, {ext(72)}},
    {"rest just at the wait is typed keys",
     {{"\x1b"}, {"[A", 0.025}},
     kLater,
     {kEsc, ch('['), ch('A')}},
    {"unfinished sequence times out unseen", {{"\x1b["}, {"x", 0.05}}, kLater, {ch('x')}},
    {"up CSI", {{"\x1b[A"}}, kLater, {ext(72)}},
    {"down CSI", {{"\x1b[B"}}, kLater, {ext(80)}},
    {"right CSI", {{"\x1b[C"}}, kLater, {ext(77)}},
    {"left CSI", {{"\x1b[D"}}, kLater, {ext(75)}},
    {"arrows SS3", {{"\x1bOA\x1bOB\x1bOC\x1bOD"}}, kLater, {ext(72), ext(80), ext(77), ext(75)}},
    {"ctrl-left with modifier", {{"\x1b[1;5D"}}, kLater, {ext(75)}},
    {"home forms", {{"\x1b[H\x1bOH\x1b[1~\x1b[7~"}}, kLater, {ext(71), ext(71), ext(71), ext(71)}},
    {"end forms", {{"\x1b[F\x1bOF\x1b[4~\x1b[8~"}}, kLater, {ext(79), ext(79), ext(79), ext(79)}},
    {"insert delete page keys",
     {{"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"}},
     kLater,
     {ext(82), ext(83), ext(73), ext(81)}},
    {"F1-F4 SS3", {{"\x1bOP\x1bOQ\x1bOR\x1bOS"}}, kLater, {ext(59), ext(60), ext(61), ext(62)}},
    {"F1-F4 VT220",
     {{"\x1b[11~\x1b[12~\x1b[13~\x1b[14~"}},
     kLater,
     {ext(59), ext(60), ext(61), ext(62)}},
    {"F1-F5 Linux console",
     {{"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"}},
     kLater,
     {ext(59), ext(60), ext(61), ext(62), ext(63)}},
    {"F5-F10",
     {{"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"}},
     kLater,
     {ext(63), ext(64), ext(65), ext(66), ext(67), ext(68)}},
    {"shifted F1 xterm", {{"\x1b[1;2P"}}, kLater, {ext(59)}},
    {"unknown sequences dropped", {{"\x1b[Z\x1b[23~\x1b[99~\x1b[?1;2c\x1b[I\x1bOx"}}, kLater, {}},
    {"sequence broken by a control byte", {{"\x1b[1\r"}}, kLater, {kEnter}},
    {"keys around a sequence", {{"ab\x1b[Ac"}}, kLater, {ch('a'), ch('b'), ext(72), ch('c')}},
    {"accented letters and pound", {{"éü£Ñ"}}, kLater, {ch(130), ch(129), ch(156), ch(165)}},
    {"glyph of a low code", {{"♥"}}, kLater, {ch(3)}},
    {"UTF-8 split across reads", {{"\xc3"}, {"\xa9", 0.001}}, kLater, {ch(130)}},
    {"characters without a code dropped", {{"€x😀"}}, kLater, {ch('x')}},
    {"bytes that are not UTF-8 dropped",
     {{"\xff\xc3"
       "a\x80"}},
     kLater,
     {ch('a')}},
};

TEST(KeyDecoder, ByteSequencesBecomeKeys) {
  for (const Case& c : cases) {
    // A new decoder for each row, so bytes held at the end of one cannot leak into the next.
    KeyDecoder decoder;
    std::vector<Key> keys;
    for (const Chunk& chunk : c.input) {
      for (Key key : decoder.feed(chunk.bytes, chunk.after)) keys.push_back(key);
    }
    // Without this last call a trailing Esc would stay in the decoder, since no later byte comes
    // to settle it.
    for (Key key : decoder.idle(c.quietAfter)) keys.push_back(key);
    // The sizes must agree before the loop below indexes both lists; a mismatch ends the test
    // here, and later rows are not run.
    ASSERT_EQ(keys.size(), c.keys.size()) << c.what;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(keys[i].character, c.keys[i].character) << c.what << " key " << i;
      EXPECT_EQ(keys[i].scanCode, c.keys[i].scanCode) << c.what << " key " << i;
    }
  }
}

TEST(KeyDecoder, HoldsAnEscOnlyUntilTheWaitIsOver) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.feed("\x1b", 0).empty());
  EXPECT_TRUE(decoder.waiting());
  EXPECT_TRUE(decoder.idle(KeyDecoder::kEscapeWait / 2).empty());
  EXPECT_TRUE(decoder.waiting());
  // The whole wait is passed in this one call, so the Esc is due whether or not the earlier half
  // counts towards it.
  std::vector<Key> keys = decoder.idle(KeyDecoder::kEscapeWait);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0], kEsc);
  EXPECT_FALSE(decoder.waiting());
}

// Every sequence of the extended keys' table is its key, also with a modifier, and after ESC O
// where it ends in a letter; each key and each browser name stands in the table once.
TEST(KeyDecoder, EachSequenceOfTheTableIsItsKey) {
  std::set<std::uint8_t> scanCodes;
  std::set<std::string_view> names;
  for (const ExtendedKey& key : kExtendedKeys) {
    // insert() gives false in second for a value already there, which is how a duplicate shows.
    // The int{} makes the message print a number, not a character.
    EXPECT_TRUE(scanCodes.insert(key.scanCode).second) << int{key.scanCode};
    // Several keys may go without a browser name, so empty ones are kept out of the uniqueness
    // check.
    if (!key.browserName.empty()) {
      EXPECT_TRUE(names.insert(key.browserName).second) << key.browserName;
    }
    // The first sequence is required; later places may be empty and are skipped below.
    EXPECT_FALSE(key.sequences[0].empty()) << int{key.scanCode};
    for (std::string_view plain : key.sequences) {
      if (plain.empty()) continue;
      std::vector<std::string> forms{std::string(plain)};
      const char final = plain.back();
      // Three bytes are ESC, an introducer and a final letter: ESC [ A is also tried as ESC O A,
      // ESC O 5 A and ESC [1;5 A. A sequence ending in ~ gets its modifier before the ~, so ESC
      // [3~ becomes ESC [3;2~. Other shapes are tried only as they stand.
      if (plain.size() == 3) {
        forms.push_back(std::string("\x1bO") + final);
        forms.push_back(std::string("\x1bO5") + final);
        forms.push_back(std::string("\x1b[1;5") + final);
      } else if (final == '~') {
        forms.push_back(std::string(plain.substr(0, plain.size() - 1)) + ";2~");
      }
      for (const std::string& form : forms) {
        KeyDecoder decoder;
        // There is no idle() call here: a complete sequence has to give its key from feed()
        // itself, without waiting.
        const std::vector<Key> keys = decoder.feed(form, kLater);
        // The message leaves out the leading ESC, so a terminal showing it prints the sequence as
        // text and does not act on it.
        ASSERT_EQ(keys.size(), 1u) << form.substr(1);
        EXPECT_EQ(keys[0], ext(key.scanCode)) << form.substr(1);
      }
    }
  }
}

}  // namespace
}  // namespace cardvale
