// The program entry in a web page: the browser platform, the files in the browser's storage, a
// generator seeded from the time of day, and the game. When a game ends the next one begins, as
// if the program were started again.
#include <cstdio>
#include <string>

#include "app/run_game.h"
#include "platform/web/web_platform.h"
#include "records/game_folder.h"

int main() {
  using namespace cardvale;
  const std::string folder = "/cardvale";
  if (!openBrowserStorage(folder)) {
    std::fprintf(stderr, "cardvale: the scores will not outlast the page\n");
  }
  // The score file must be there before the first game ends: a first visit gets a copy of the
  // template shipped with the page, synced to the storage before the game begins.
  std::string why;
  if (!prepareGameFolder(folder, "/template/CARDVALE.HST", why)) {
    std::fprintf(stderr, "cardvale: %s\n", why.c_str());
  }
  WebPlatform platform;
  for (;;) {
    beginWebGame();
    Console console(platform);
    SeededRandom random(webSeed());
    Game game(console, random);
    try {
      runGame(game);
    } catch (const ErrorHandlerFailed& failure) {
      std::fprintf(stderr, "cardvale: the error screen itself failed with code %d\n", failure.code);
    }
  }
}
