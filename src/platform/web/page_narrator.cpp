#include "platform/web/page_narrator.h"

#include <emscripten.h>

#include "platform/cp437_glyphs.h"
#include "platform/narration_stream.h"

// The page's side (page.js) keeps the lines until the game next waits, pauses or yields.
// NOLINTBEGIN: Emscripten's macros define the JavaScript functions.
EM_JS(void, cv_say, (const char* line), { cardvalePage.say(UTF8ToString(line)); });
EM_JS(void, cv_ask, (const char* line, int kind), { cardvalePage.ask(UTF8ToString(line), kind); });
// NOLINTEND

namespace cardvale {

void PageNarrator::say(std::string_view line) {
  cv_say(cp437Words(line).c_str());
}

void PageNarrator::ask(const Question& question) {
  cv_ask(cp437Words(questionLine(question)).c_str(), static_cast<int>(question.kind));
}

}  // namespace cardvale
