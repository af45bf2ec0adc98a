#pragma once
// The title banner, the rules, the press-Enter pause and the credits screen.
#include <string>
#include <string_view>

namespace cardvale {

class Console;
class Random;

// The constants that the banners show.
struct BannerText {
  std::string title;  // "Cardvale"
  float version;      // 1.08
  float year;         // 2003
  std::string creditName;
  std::string shadeChar;  // the light shade
};

// Where the latest versions of the game can be fetched; shown on the credits screen.
extern const char* const kDownloadAddress;

void showTitleBanner(Console& console, Random& random, const BannerText& banner);
void drawShadeRow(Console& console, Random& random, const BannerText& banner);
void showRules(Console& console);
void waitForEnter(Console& console);
// Asks a question that Enter answers, and reads the line; whatever is typed is dropped.
void askEnter(Console& console, std::string_view prompt);
void showCredits(Console& console, const BannerText& banner);
// The game's last question, in black, after the credits or a run error's report.
void askToFinish(Console& console);

}  // namespace cardvale
