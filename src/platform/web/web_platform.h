#pragma once
// The platform in a web page, built with Emscripten: keys from the page's key queue, the local
// clock and date, frames drawn on the page's canvas at its animation frames. Every wait suspends
// the game (Asyncify) and hands the browser back its thread, so an idle page uses no processor.
#include <cstdint>
#include <string>

#include "platform/local_clock.h"
#include "platform/platform.h"
#include "platform/web/page_narrator.h"

namespace cardvale {

// A seed for the random generator: the page's test seed when it has one, else the time of day.
std::uint64_t webSeed();

// Mounts the browser's own storage (IndexedDB) at the folder, loads what it holds and makes the
// folder current. A file closed after writing is made durable by its fsync, which waits for the
// storage. False when the storage cannot be reached: the folder then lasts as long as the page.
bool openBrowserStorage(const std::string& folder);

// Copies the file into the page's memory alone, where the storage refused it: a refused save
// leaves it there as it was. False when it cannot be copied.
bool keepInPageMemory(const std::string& from, const std::string& to);

// A line on the page above the game, for the visitor: shown once.
void showNotice(const std::string& text);

// At the start of each game: a new version of the page, fetched while the last game was played,
// is taken now (the page loads afresh, and this call does not return); otherwise the page asks
// its host whether there is one.
void beginWebGame();

// Whether a game is under way: the page then asks a visitor who leaves or reloads it whether to
// leave, in the browser's own words. A game that gets under way asks for the tabs' lock, without
// waiting for it, so that its saves find it held.
void setGameUnderWay(bool underWay);

class WebPlatform : public Platform {
 public:
  // Hands the page the code page 437 glyphs, the palette, the cell and the keys it takes, so
  // that it draws what the terminal draws and types what the terminal types.
  WebPlatform();

  std::optional<Key> takeKey() override;
  void waitForKey() override;
  void sleepFor(double seconds) override;
  double secondsSinceMidnight() override;
  CalendarDate today() override;
  void show(const Frame& frame) override;
  bool frameDue() override;
  Narrator* narrator() override { return &narrator_; }

 private:
  // Lets the browser run (draw, take keys) while the game keeps busy without waiting.
  void yieldIfDue();
  bool frameTimeReached() const;

  double lastYield_ = 0;
  unsigned frameChecks_ = 0;
  LocalClock clock_;
  PageNarrator narrator_;
};

}  // namespace cardvale
