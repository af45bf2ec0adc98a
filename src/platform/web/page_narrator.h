#pragma once
// The narration in a web page: each line goes to the page's live region, where a screen reader
// says it, and each question also sets the touch keys for its kind. What is typed the screen
// reader echoes itself.
#include "platform/narrator.h"

namespace cardvale {

class PageNarrator : public Narrator {
 public:
  void say(std::string_view line) override;
  void ask(const Question& question) override;
  void typed(char) override {}
  void erased() override {}
  void entered() override {}
};

}  // namespace cardvale
