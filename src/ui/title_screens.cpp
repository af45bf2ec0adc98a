/*
 * Draws the game's fixed screens as runs of console calls: a colour, a text, a line end, and for
 * much of the prose a matching say for the narrator. Below a clear no row is addressed by number;
 * each follows from the line ends before it, so one added or dropped moves everything beneath. The
 * banner and the credits clear the screen first, while the rules and the prompts carry on from the
 * cursor. Both Enter prompts end in askEnter, which announces the question and then reads the
 * line.
 */
#include "ui/title_screens.h"

#include "core/number_forms.h"
#include "core/random.h"
#include "core/run_error.h"
#include "ui/colors.h"
#include "ui/console.h"
#include "ui/number_printing.h"

namespace cardvale {

// External linkage comes from the extern declaration in the header; without it a const at
// namespace scope would be private to this file.
const char* const kDownloadAddress = "https://cardvale.example.org/games";

namespace {

// The banner's two colours: red accents and black.
constexpr Color kBannerColor1 = color::kRed;
constexpr Color kBannerColor2 = color::kBlack;

}  // namespace

// The banner on rows 1 to 9 of a cleared light-grey screen; the cursor ends at row 10.
void showTitleBanner(Console& console, Random& random, const BannerText& banner) {
  markStep(Step::kTitleBanner);
  console.setTextMode();
  console.setColors(color::kBlack, color::kLightGray, color::kLightGray);
  console.clearScreen();
  // No line end follows a shade row: its 80th character already carries the cursor to the next
  // row. So the shades fill rows 1 and 2, row 3 stays blank, the title stands on row 4, the year
  // on row 6 and the lower shades on rows 8 and 9.
  drawShadeRow(console, random, banner);
  drawShadeRow(console, random, banner);
  console.setForeground(kBannerColor1);
  console.endLine();
  console.printBlanks(29);
  console.printText(banner.title);
  console.printText("  v");
  // The number brings its own sign position and a blank after it, so 1.08 shows as "v 1.08 " with
  // no blank printed here.
  printNumber(console, banner.version);
  console.endLine();
  console.endLine();
  console.setForeground(kBannerColor2);
  console.printBlanks(26);
  console.printText("(c) ");
  printNumber(console, banner.year);
  console.printText(" ");
  console.printText(banner.creditName);
  console.endLine();
  console.endLine();
  drawShadeRow(console, random, banner);
  drawShadeRow(console, random, banner);
  // The sentence is joined from several strings, work that is wasted when no narrator takes it.
  if (console.narrating()) {
    console.say(banner.title + " v" + numberWords(banner.version) + ", (c) " +
                numberWords(banner.year) + " " + banner.creditName);
  }
}

// A row of 80 shade characters, each red or black at random.
void drawShadeRow(Console& console, Random& random, const BannerText& banner) {
  markStep(Step::kShadeRow);
  for (int i = 0; i < 80; ++i) {
    // A real in [0, 1) doubled and cut to a whole number is 0 or 1: 0.3 gives 1 + 0, red, and 0.5
    // gives 1 + 1, black. Each cell uses up one real, 320 for a whole banner, so a change in the
    // count shifts every later draw from the same generator.
    bool first = 1 + static_cast<int>(2 * random.nextReal()) == 1;
    console.setForeground(first ? kBannerColor1 : kBannerColor2);
    console.printText(banner.shadeChar);
  }
  console.setForeground(color::kBlack);
}

// Takes eleven rows from wherever the cursor stands, in the colours already set.
void showRules(Console& console) {
  static const char* const kRules[] = {
      " In this version of the popular casino card game you try to make your hand",
      " total as close to 21 as possible without going over. Picture cards count as",
      " 10, Aces as 1 or 11 (whichever is better). If you beat the dealer's score",
      " you win an amount equal to the stake - if he beats you you lose the stake.",
      nullptr,
      " If your first two cards score exactly 21 that's Blackjack! You win 1.5 times",
      " the stake. If you 'double down' this means you play double stake for the hand",
      " but can draw only one card.",
      nullptr,
      " The dealer always draws a card if his score is less than 17 but always stands",
      " at 17 or more.",
  };
  for (const char* line : kRules) {
    // A null entry is a paragraph break: nothing is printed or said, but the line end below still
    // runs and leaves a blank row.
    if (line) {
      console.printText(line);
      console.say(line);
    }
    console.endLine();
  }
}

// A blank line and " Press Enter to continue"; whatever is typed is discarded.
void waitForEnter(Console& console) {
  markStep(Step::kWaitForEnter);
  console.setForeground(color::kBlack);
  console.endLine();
  askEnter(console, " Press Enter to continue");
}

void askEnter(Console& console, std::string_view prompt) {
  // Announced before the read, because inputText prints the prompt and then waits for the line;
  // afterwards the narrator would hear of the question only once it was answered.
  console.ask(Question{prompt, AnswerKind::Enter, {}});
  console.inputText(prompt, false);
}

namespace {

// The credits' heading: the banner's line, then the thanks.
void showCreditsHeading(Console& console, const BannerText& banner) {
  console.setForeground(color::kBlack);
  console.printBlanks(12);
  console.printText(banner.title);
  console.printText(" v");
  printNumber(console, banner.version);
  console.printText("   (c)");
  printNumber(console, banner.year);
  console.printText(" ");
  console.printText(banner.creditName);
  console.endLine();
  console.endLine();

  console.setForeground(kBannerColor1);
  console.printText("Thanks for playing ");
  console.printText(banner.title);
  console.printText(" - I hope you enjoyed it.");
  console.say("Thanks for playing " + banner.title + " - I hope you enjoyed it.");
  console.endLine();
  console.endLine();
}

// Where more games are to be had, with the rows that would advertise them.
void showMoreGames(Console& console) {
  console.setForeground(kBannerColor2);
  console.printText("Interested in more games?");
  console.endLine();
  console.printText("-------------------------");
  console.endLine();
  console.printText("Latest versions of this game, those below and others can be downloaded at");
  console.endLine();
  console.printText(kDownloadAddress);
  // One sentence for the narrator, though the screen breaks it over two rows.
  console.say("Latest versions of this game, those below and others can be downloaded at " +
              std::string(kDownloadAddress));
  console.endLine();
  console.endLine();

  // The four rows that would advertise other games are left empty.
  console.setForeground(kBannerColor1);
  // With the line end before and the empty item after, rows 9 to 14 of the credits stay blank.
  for (int i = 0; i < 4; ++i) console.endLine();
  console.printText("");
  console.endLine();
}

void showDisclaimer(Console& console) {
  console.setForeground(kBannerColor2);
  console.printText("Disclaimer");
  console.endLine();
  console.printText("----------");
  console.endLine();
  // The last line is longer than a row and wraps onto the next one.
  static constexpr char kLastLine[] =
      "or inability to use this software, even if I have been advised of the possibility of "
      "such loss.";
  static const char* const kDisclaimer[] = {
      "This software is provided 'as is'. I make no warranty,express or implied,",
      "of the merchantability of this software or its fitness for any particular",
      "purpose. In no circumstances shall I be liable for any damage,loss of profits,",
      "or any indirect or consequential loss arising out of the use of this software",
      kLastLine,
  };
  // The row of dashes is only drawn; the narrator gets the heading and the lines.
  console.say("Disclaimer");
  for (const char* line : kDisclaimer) {
    console.printText(line);
    console.say(line);
    console.endLine();
  }
  console.endLine();
}

}  // namespace

// The rows are budgeted: if each banner line fits one row, the heading takes rows 1 to 4, the
// games 5 to 14 and the disclaimer 15 to 23, which leaves the prompt on row 24, the last that
// scrolls. One more row would push the title off the top. No background is set here, so the clear
// keeps the one left by the screen before.
void showCredits(Console& console, const BannerText& banner) {
  markStep(Step::kCredits);
  console.clearScreen();
  showCreditsHeading(console, banner);
  showMoreGames(console);
  showDisclaimer(console);
  askToFinish(console);
}

void askToFinish(Console& console) {
  console.setForeground(color::kBlack);
  askEnter(console, "Press Enter to finish");
}

}  // namespace cardvale
