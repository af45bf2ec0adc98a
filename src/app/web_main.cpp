// The program entry in a web page: the browser platform, the files in the browser's storage, a
// generator seeded from the time of day, and the game. When a game ends the next one begins, as
// if the program were started again.
#include <cstdio>
#include <string>

#include "app/run_game.h"
#include "platform/web/web_platform.h"
#include "records/game_folder.h"
#include "records/score_file.h"

int main() {
  using namespace cardvale;
  const std::string folder = "/cardvale";
  if (!openBrowserStorage(folder)) {
    std::fprintf(stderr, "cardvale: the scores will not outlast the page\n");
  }
  // The score file must be there before the first game ends: a first visit gets a copy of the
  // template shipped with the page, synced to the storage before the game begins. A storage that
  // is full or refuses it leaves the copy in the page's memory, and the visitor is told; each
  // game's end then says that its score could not be kept.
  const std::string scoreTemplate = "/template/CARDVALE.HST";
  std::string why;
  if (!prepareGameFolder(folder, scoreTemplate, why)) {
    std::fprintf(stderr, "cardvale: %s\n", why.c_str());
    if (keepInPageMemory(scoreTemplate, folder + "/" + std::string(kScoreFileName))) {
      showNotice(
          "Scores and strategies cannot be kept: the browser's storage for this page is full "
          "or refused.");
    }
  }
  WebPlatform platform;
  for (;;) {
    beginWebGame();
    Console console(platform);
    SeededRandom random(webSeed());
    Game game(console, random);
    game.underWay = setGameUnderWay;
    try {
      runGame(game);
    } catch (const ErrorHandlerFailed& failure) {
      std::fprintf(stderr, "cardvale: the error screen itself failed with code %d\n", failure.code);
    }
  }
}
