#pragma once
// The narration as a stream of lines, one event a line, as a teletype prints it: each event a
// line of its own, a question followed by what it takes, an answer echoed as it is typed and ended
// by Enter. Nothing is ever redrawn.
#include <string>
#include <string_view>

#include "platform/narrator.h"

namespace cardvale {

// A question as a line: its text, then the answers it takes in square brackets.
std::string questionLine(const Question& question);

class NarrationStream : public Narrator {
 public:
  void say(std::string_view line) override;
  void ask(const Question& question) override;
  void typed(char character) override;
  void erased() override;
  void entered() override;

 protected:
  // Writes the text, in code page 437; line feeds and backspaces stand as they are.
  virtual void write(std::string_view text) = 0;
};

// The stream kept as text, for a test to read.
class NarrationRecord : public NarrationStream {
 public:
  const std::string& text() const { return text_; }

 protected:
  void write(std::string_view text) override { text_ += text; }

 private:
  std::string text_;
};

}  // namespace cardvale
