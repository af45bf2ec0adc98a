#pragma once
// The text console: a 25x80 grid of cells with colours and a cursor, printing by the fit rule,
// scrolling of rows 1 to 24, line entry and key polling. Pure code: it reaches the keyboard,
// clock and display only through the Platform.
#include <optional>
#include <string>
#include <string_view>

#include "core/run_error.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "ui/colors.h"
#include "ui/cursor_position.h"

namespace cardvale {

// Whether the console keeps its grid. One that shows nothing (the strategy lab's games, which
// no one watches) moves its cursor and colours as any other but writes no cell, so that the
// rules run at the speed of the rules alone.
enum class Display { Shown, Unseen };

class Console {
 public:
  explicit Console(Platform& platform, Display display = Display::Shown);

  // Selects the colour text screen; the first call clears it to grey on black.
  void setTextMode();
  // Sets the colours given; one left out keeps its value. A colour is checked where a number
  // becomes one, so that these take any colour as it stands.
  void setColors(std::optional<Color> foreground, std::optional<Color> background = std::nullopt,
                 std::optional<Color> border = std::nullopt) {
    // Backgrounds 8-15 show as 0-7.
    if (foreground) foreground_ = foreground->number();
    if (background) background_ = background->number() & 7;
    if (border) border_ = border->number();
  }
  void setForeground(Color foreground) { setColors(foreground); }
  void setBackground(Color background) { setColors(std::nullopt, background); }
  // All 25 rows become blanks in the current colours; the cursor goes home.
  void clearScreen();
  // Row 1-25, column 1-80; outside them RunError 5.
  void moveCursor(Row row, Column column) {
    checkRange(row.value - 1, kRows - 1);
    checkRange(column.value - 1, kColumns - 1);
    row_ = row.value;
    column_ = column.value;
    wrapPending_ = false;
    noteOutput();
  }
  // Prints one item by the fit rule.
  void printText(std::string_view text) { printItem(text.data(), text.size()); }
  // Writes n blanks (0-79) from the cursor, without the fit rule.
  void printBlanks(int n);
  // Cursor to column 1 of the next row, scrolling at the bottom.
  void endLine() {
    // Above row 24 with no scroll owed, which is nearly every line end, only the cursor moves.
    if (wrapPending_ || row_ >= kScrollBottom) {
      endLineScrolling();
      return;
    }
    column_ = 1;
    ++row_;
    noteOutput();
  }
  // Line entry: the prompt, then a line typed; the first text item or number of the line.
  std::string inputText(std::string_view prompt, bool questionMark);
  float inputNumber(std::string_view prompt, bool questionMark);
  // The next waiting key at once: empty, one character, or code 0 and a scan code.
  std::string pollKey();
  float secondsSinceMidnight();
  // Today as MM-DD-YYYY.
  std::string dateText();
  // Brings the display up to date, then sleeps about the given time (for the pause timer).
  void sleepFor(double seconds);
  // Brings the display up to date.
  void present();

  // The game's events in words, for the platform's narrator if it has one. The blanks around a
  // text are left out.
  void say(std::string_view line);
  // A question now asked. A question of one key is asked right after its text is printed: the
  // cursor stands at its end (trailing blanks not counted) at every wait until the next question
  // or the next clear, so that a terminal's screen reader finds it there.
  void ask(const Question& question);
  // An answer refused, with the rule it broke: "a multiple of £5 from £5 to £25".
  void refuse(std::string_view rule);
  // Whether a platform takes the events: the routines that build a line of words for it skip
  // the work when none does.
  bool narrating() const { return narrator_ != nullptr; }

  const Screen& screen() const { return screen_; }
  bool shown() const { return shown_; }
  Row cursorRow() const { return Row{row_}; }
  Column cursorColumn() const { return Column{column_}; }
  Color foreground() const { return Color::fromNumber(foreground_); }
  Color background() const { return Color::fromNumber(background_); }
  Color border() const { return Color::fromNumber(border_); }
  // Whether a scroll is owed: the cursor stands past column 80 of row 24 until the next output.
  bool wrapPending() const { return wrapPending_; }

 private:
  static constexpr int kScrollBottom = 24;  // rows 1 to 24 scroll; row 25 never moves

  // RunError 5 unless 0 <= value <= high: one unsigned comparison.
  static void checkRange(int value, int high) {
    if (static_cast<unsigned>(value) > static_cast<unsigned>(high)) raiseRunError(kBadArgument);
  }
  void endLineScrolling();
  // An item as its first character and its length: two plain arguments, which WebAssembly passes
  // in registers, where a string_view would go through memory at every call.
  void printItem(const char* characters, std::size_t length);
  void printTextAcrossRows(std::string_view text);
  void fillRow(const char* characters, std::size_t length);
  std::string readLine(std::string_view prompt, bool questionMark);
  void putCharacter(char character);
  void performPendingScroll();
  void lineFeed();
  void scrollUp();
  void eraseBack();
  // Every drawing operation passes here: it ends a run of empty polls and counts towards the
  // next frame check. Drawing never calls out to the platform, so that the browser's build keeps
  // the drawing code free of the bookkeeping that a suspended game needs.
  void noteOutput() {
    lastPollEmpty_ = false;
    ++opsSinceFrameCheck_;
  }
  [[gnu::noinline]] void checkFrame();
  // Brings the display up to date before a wait for a key, the cursor at the question asked.
  void presentWaiting();

  static constexpr unsigned kOpsPerFrameCheck = 64;

  Platform& platform_;
  bool shown_ = true;
  Screen screen_{};
  bool textMode_ = false;
  int foreground_ = 7;
  int background_ = 0;
  int border_ = 0;
  int row_ = 1;
  int column_ = 1;
  bool wrapPending_ = false;
  bool cursorVisible_ = false;
  // Where the question of one key being answered ends; row 0 when there is none.
  int focusRow_ = 0;
  int focusColumn_ = 0;
  Narrator* narrator_ = nullptr;
  bool lastPollEmpty_ = false;
  unsigned opsSinceFrameCheck_ = 0;
};

}  // namespace cardvale
