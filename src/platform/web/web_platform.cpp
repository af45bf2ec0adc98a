#include "platform/web/web_platform.h"

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "platform/cp437_glyphs.h"
#include "platform/extended_keys.h"
#include "platform/text_look.h"

// The page's side (page.js) keeps the key queue, the latest frame and the canvas; these are the
// calls into it. Those that wait are Asyncify imports: the game is suspended until they resolve.

// NOLINTBEGIN: Emscripten's macros define the JavaScript functions.
EM_JS(void, cv_set_glyph, (int code, int codePoint), { cardvalePage.setGlyph(code, codePoint); });
EM_JS(int, cv_take_key, (), { return cardvalePage.takeKey(); });
EM_JS(void, cv_share_key_count, (volatile std::int32_t * count),
      { cardvalePage.shareKeyCount(count); });
EM_JS(void, cv_set_grid, (int rows, int columns), { cardvalePage.setGrid(rows, columns); });
EM_JS(void, cv_set_scan_code, (const char* key, int scanCode),
      { cardvalePage.setScanCode(UTF8ToString(key), scanCode); });
EM_JS(void, cv_set_control_key, (const char* key, int character),
      { cardvalePage.setControlKey(UTF8ToString(key), character); });
EM_JS(void, cv_set_color, (int color, int rgb), { cardvalePage.setColor(color, rgb); });
EM_JS(void, cv_set_cell, (int width, int height, int baseline),
      { cardvalePage.setCell(width, height, baseline); });
EM_JS(void, cv_add_touch_key, (int kind, const char* label, const char* keys),
      { cardvalePage.addTouchKey(kind, UTF8ToString(label), UTF8ToString(keys)); });
EM_JS(void, cv_show,
      (const void* cells, int size, int cursorRow, int cursorColumn, int cursorVisible, int border),
      {
        cardvalePage.show(HEAPU8.subarray(cells, cells + size), cursorRow, cursorColumn,
                          cursorVisible, border);
      });
EM_JS(double, cv_test_seed, (), { return cardvalePage.testSeed(); });
EM_ASYNC_JS(void, cv_wait_key, (), { await cardvalePage.waitForKey(); });
EM_ASYNC_JS(void, cv_sleep, (double milliseconds), { await cardvalePage.sleep(milliseconds); });
EM_ASYNC_JS(void, cv_yield, (), { await cardvalePage.yieldNow(); });
EM_ASYNC_JS(void, cv_game_begins, (), { await cardvalePage.gameBegins(); });
EM_ASYNC_JS(int, cv_mount_storage, (const char* folder), {
  var path = UTF8ToString(folder);
  try {
    FS.mkdir(path);
  } catch (e) {
  }
  try {
    FS.mount(IDBFS, {}, path);
    await new Promise(function(resolve, reject) {
      FS.syncfs(
          true, function(err) { err ? reject(err) : resolve(); });
    });
    cardvaleFiles.folder = path;
    // The files as read: a sync stores only what changes after this.
    IDBFS.getLocalSet(
        FS.lookupPath(path).node.mount, function(err, local) {
          if (err) return;
          Object.keys(local.entries).forEach(function(name) {
            cardvaleFiles.known.set(name, local.entries[name].timestamp.getTime());
          });
        });
    return 1;
  } catch (e) {
    // No storage at all (some private windows, locked-down browsers): the files live in the
    // page's memory, and the visitor is told once.
    console.error("cardvale: the browser's storage cannot be used:", e);
    try {
      FS.unmount(path);
    } catch (ignored) {
    }
    cardvalePage.notice(
        "Scores and strategies cannot be kept in this browser: they last as long as this page.");
    return 0;
  }
});
EM_JS(int, cv_keep_in_page, (const char* from, const char* to), {
  try {
    var bytes = FS.readFile(UTF8ToString(from));
    var path = UTF8ToString(to);
    FS.writeFile(path, bytes);
    cardvaleFiles.unkept.set(path, bytes);
    return 1;
  } catch (e) {
    return 0;
  }
});
EM_JS(void, cv_notice, (const char* text), { cardvalePage.notice(UTF8ToString(text)); });
EM_JS(void, cv_game_under_way, (int underWay), { cardvalePage.gameUnderWay(underWay > 0); });
// NOLINTEND

// The files' side (file_sync.js): asks for the tabs' lock, which the page then holds until
// another tab asks for it.
extern "C" void cardvale_hold_storage();

namespace cardvale {

namespace {

// While the game runs without waiting, the browser gets its thread back this often, to draw and
// to take keys: the terminal's 30 frames a second.
constexpr double kYieldIntervalMs = 1000.0 / 30;
constexpr unsigned kChecksPerClockReading = 8;

// How many keys the page's queue holds, written by the page whenever the queue changes. Keys only
// arrive while the game is suspended, so a poll that finds none here needs no call to the page.
volatile std::int32_t keysWaiting = 0;

// The keys on the page of a touch screen for each kind of question: each button's label and the
// keys it types; no keys is the phone's own keyboard, for a name.
struct TouchKey {
  const char* label;
  const char* keys;
};
constexpr TouchKey kDigitKeys[] = {{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"},
                                   {"5", "5"}, {"6", "6"}, {"7", "7"}, {"8", "8"},
                                   {"9", "9"}, {"0", "0"}, {".", "."}};
constexpr TouchKey kEnterKey{"Enter", "\r"};
constexpr TouchKey kBackspaceKey{"Backspace", "\b"};

void addTouchKeys(int kind, std::initializer_list<TouchKey> keys) {
  for (const TouchKey& key : keys) cv_add_touch_key(kind, key.label, key.keys);
}

// Before the game's first question: every key it asks for somewhere.
constexpr int kAnyQuestion = -1;

void giveTouchKeys() {
  addTouchKeys(kAnyQuestion, {kEnterKey,
                              {"C", "C"},
                              {"D", "D"},
                              {"Space", " "},
                              {"S", "S"},
                              {"Q", "Q"},
                              {"Y", "Y"},
                              {"N", "N"}});
  addTouchKeys(static_cast<int>(AnswerKind::Line), {{"Type", ""}, kBackspaceKey, kEnterKey});
  for (const TouchKey& digit : kDigitKeys) {
    addTouchKeys(static_cast<int>(AnswerKind::Number), {digit});
  }
  addTouchKeys(static_cast<int>(AnswerKind::Number), {kBackspaceKey, kEnterKey});
  addTouchKeys(static_cast<int>(AnswerKind::YesNo), {{"Y", "Y\r"}, {"N", "N\r"}});
  addTouchKeys(static_cast<int>(AnswerKind::Enter), {kEnterKey});
  addTouchKeys(static_cast<int>(AnswerKind::CardOrStick), {{"C", "C"}, {"Space", " "}});
  addTouchKeys(static_cast<int>(AnswerKind::CardDoubleOrStick),
               {{"C", "C"}, {"D", "D"}, {"Space", " "}});
  addTouchKeys(static_cast<int>(AnswerKind::StakeQuitOrHand),
               {{"S", "S"}, {"Q", "Q"}, {"Another hand", "\r"}});
}

static_assert(sizeof(ScreenCell) == 3, "the page reads the cells as three bytes each");
static_assert(sizeof(Screen) == 3 * kRows * kColumns);

}  // namespace

std::uint64_t webSeed() {
  const double testSeed = cv_test_seed();
  if (testSeed >= 0) return static_cast<std::uint64_t>(testSeed);
  // The page's clock reads whole milliseconds; the fraction of its steady clock fills in below.
  const double microseconds = std::fmod(emscripten_get_now() * 1000.0, 1000.0);
  return timeOfDaySeed() + static_cast<std::uint64_t>(microseconds * 1000.0);
}

void beginWebGame() {
  cv_game_begins();
}

bool openBrowserStorage(const std::string& folder) {
  // Emscripten starts with a umask of 0777, under which new files could be read by no one.
  umask(022);
  const bool mounted = cv_mount_storage(folder.c_str()) != 0;
  return chdir(folder.c_str()) == 0 && mounted;
}

bool keepInPageMemory(const std::string& from, const std::string& to) {
  return cv_keep_in_page(from.c_str(), to.c_str()) != 0;
}

void showNotice(const std::string& text) {
  cv_notice(text.c_str());
}

void setGameUnderWay(bool underWay) {
  cv_game_under_way(underWay ? 1 : 0);
  if (underWay) cardvale_hold_storage();
}

WebPlatform::WebPlatform() {
  for (int color = 0; color < 16; ++color) {
    cv_set_color(color, static_cast<int>(kVgaPalette[color]));
  }
  cv_set_cell(kCellWidth, kCellHeight, kGlyphBaseline);
  cv_set_grid(kRows, kColumns);
  // The browser's names of the extended keys the game takes; F5 stays the browser's reload.
  for (const ExtendedKey& key : kExtendedKeys) {
    if (!key.browserName.empty())
      cv_set_scan_code(std::string(key.browserName).c_str(), key.scanCode);
  }
  // The keys of a line typed; Tab is not the game's, it moves the focus on, out of the game.
  cv_set_control_key("Enter", '\r');
  cv_set_control_key("Backspace", '\b');
  cv_set_control_key("Escape", 27);
  giveTouchKeys();
  for (int code = 0; code < 256; ++code) {
    cv_set_glyph(code, static_cast<int>(cp437Glyph(static_cast<std::uint8_t>(code))));
  }
  cv_share_key_count(&keysWaiting);
  lastYield_ = emscripten_get_now();
}

std::optional<Key> WebPlatform::takeKey() {
  if (keysWaiting == 0) return std::nullopt;
  const int key = cv_take_key();
  if (key < 0) return std::nullopt;
  return Key{static_cast<std::uint8_t>(key & 0xff), static_cast<std::uint8_t>(key >> 8)};
}

void WebPlatform::waitForKey() {
  narrator_.handOver();
  cv_wait_key();
  lastYield_ = emscripten_get_now();
}

void WebPlatform::sleepFor(double seconds) {
  if (seconds > 0) {
    narrator_.handOver();
    cv_sleep(seconds * 1000.0);
  }
  lastYield_ = emscripten_get_now();
}

double WebPlatform::secondsSinceMidnight() {
  return clock_.secondsSinceMidnight();
}

CalendarDate WebPlatform::today() {
  return LocalClock::today();
}

// The page keeps the frame and draws it at its next animation frame, so frames shown faster
// than the display refreshes cost one copy each.
void WebPlatform::show(const Frame& frame) {
  cv_show(frame.screen.cells.data(), static_cast<int>(sizeof frame.screen.cells), frame.cursorRow,
          frame.cursorColumn, frame.cursorVisible ? 1 : 0, frame.border);
  yieldIfDue();
}

bool WebPlatform::frameTimeReached() const {
  return emscripten_get_now() - lastYield_ >= kYieldIntervalMs;
}

// Asked every few console operations: the clock, a call out to the page, is read at every
// eighth question only, which still comes round many times a frame.
bool WebPlatform::frameDue() {
  if (++frameChecks_ % kChecksPerClockReading != 0) return false;
  return frameTimeReached();
}

void WebPlatform::yieldIfDue() {
  if (!frameTimeReached()) return;
  narrator_.handOver();
  cv_yield();
  lastYield_ = emscripten_get_now();
}

}  // namespace cardvale
