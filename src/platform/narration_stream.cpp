#include "platform/narration_stream.h"

namespace cardvale {

std::string questionLine(const Question& question) {
  std::string line(question.text);
  line += " [";
  if (!question.answers.empty()) {
    line += question.answers;
    line += ": ";
  }
  line += answersOf(question.kind);
  line += "]";
  return line;
}

void NarrationStream::say(std::string_view line) {
  write(line);
  write("\n");
}

void NarrationStream::ask(const Question& question) {
  write(questionLine(question));
  write("\n");
}

void NarrationStream::typed(char character) {
  // A control character typed is echoed as the screen shows it, never as a control.
  const auto code = static_cast<unsigned char>(character);
  write(code < 32 || code == 127 ? std::string_view("?") : std::string_view(&character, 1));
}

// Rubbed out as a teletype does: back, blank, back.
void NarrationStream::erased() {
  write("\b \b");
}

void NarrationStream::entered() {
  write("\n");
}

}  // namespace cardvale
