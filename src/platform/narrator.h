#pragma once
// The game's second view: what happens, said in words, one event a line. The game reports its
// events (a card dealt, a question with the answers it takes, a refusal and its rule, a result,
// the summary, an error and its meaning) and every view that is not the grid takes them.
#include <cstdint>
#include <string_view>

namespace cardvale {

// What a question takes, so that a view can offer the keys for it.
enum class AnswerKind : std::uint8_t {
  Line,               // a line of text, ended by Enter
  Number,             // a number, typed and ended by Enter
  YesNo,              // Y or N, typed and ended by Enter
  Enter,              // Enter goes on; whatever is typed first is dropped
  CardOrStick,        // C or Space, one key
  CardDoubleOrStick,  // C, D or Space, one key
  StakeQuitOrHand,    // S, Q or any other key, one key
};

// Whether the answer is a line typed and ended by Enter, or a single key.
constexpr bool isLineAnswer(AnswerKind kind) {
  return kind == AnswerKind::Line || kind == AnswerKind::Number || kind == AnswerKind::YesNo ||
         kind == AnswerKind::Enter;
}

// A question as the game asks it; texts in code page 437, without the blanks around them.
struct Question {
  std::string_view text;  // the question in the game's own words
  AnswerKind kind;
  std::string_view answers;  // the answers it takes, in words
};

class Narrator {
 public:
  virtual ~Narrator() = default;
  // One event, in words.
  virtual void say(std::string_view line) = 0;
  // A question that the game now waits to have answered.
  virtual void ask(const Question& question) = 0;
  // A character typed at a line question, as it is echoed; and one rubbed out.
  virtual void typed(char character) = 0;
  virtual void erased() = 0;
  // Enter has ended the line.
  virtual void entered() = 0;
};

// The answers of each kind of question, in words, for a view that says them.
constexpr std::string_view answersOf(AnswerKind kind) {
  switch (kind) {
    case AnswerKind::Line:
      return "type it and press Enter";
    case AnswerKind::Number:
      return "type a number and press Enter";
    case AnswerKind::YesNo:
      return "type Y or N and press Enter";
    case AnswerKind::Enter:
      return "press Enter";
    case AnswerKind::CardOrStick:
      return "press C or Space";
    case AnswerKind::CardDoubleOrStick:
      return "press C, D or Space";
    case AnswerKind::StakeQuitOrHand:
      return "press S, Q or any other key";
  }
  return {};
}

}  // namespace cardvale
