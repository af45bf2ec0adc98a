#pragma once
// The narration in a web page: each line goes to the page's live region, where a screen reader
// says it, and each question also sets the touch keys for its kind. What is typed the screen
// reader echoes itself.
#include <deque>
#include <string>

#include "platform/narrator.h"

namespace cardvale {

class PageNarrator : public Narrator {
 public:
  // The live region keeps this many of its latest lines for a screen reader to read back.
  static constexpr std::size_t kLinesKept = 200;

  PageNarrator();
  void say(std::string_view line) override;
  void ask(const Question& question) override;
  void typed(char) override {}
  void erased() override {}
  void entered() override {}

  // Hands the page the lines said since the last time, and the kind of the question asked last,
  // as the game waits for a key, pauses or lets the page run. Only the latest lines that the
  // region keeps go: an automatic game says thousands between two such times, which the page
  // would lay out only to let them go, holding up its frames and the storage's answers.
  void handOver();

 private:
  std::deque<std::string> lines_;
  int questionKind_ = -1;  // the kind of the last question, until it is handed over
};

}  // namespace cardvale
