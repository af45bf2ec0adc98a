#include "platform/web/page_narrator.h"

#include <emscripten.h>

#include "platform/cp437_glyphs.h"
#include "platform/narration_stream.h"

// The page's side (page.js) keeps the lines until the game next waits, pauses or yields.
// NOLINTBEGIN: Emscripten's macros define the JavaScript functions.
EM_JS(void, cv_say, (const char* line), { cardvalePage.say(UTF8ToString(line)); });
EM_JS(void, cv_set_question_kind, (int kind), { cardvalePage.setQuestionKind(kind); });
EM_JS(void, cv_set_lines_kept, (int lines), { cardvalePage.setLinesKept(lines); });
// NOLINTEND

namespace cardvale {

PageNarrator::PageNarrator() {
  cv_set_lines_kept(static_cast<int>(kLinesKept));
}

void PageNarrator::say(std::string_view line) {
  if (lines_.size() == kLinesKept) lines_.pop_front();
  lines_.emplace_back(line);
}

void PageNarrator::ask(const Question& question) {
  say(questionLine(question));
  questionKind_ = static_cast<int>(question.kind);
}

void PageNarrator::handOver() {
  for (const std::string& line : lines_) cv_say(cp437Words(line).c_str());
  lines_.clear();
  if (questionKind_ >= 0) cv_set_question_kind(questionKind_);
  questionKind_ = -1;
}

}  // namespace cardvale
