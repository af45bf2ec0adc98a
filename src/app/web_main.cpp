// The program entry in a web page: the browser platform, the files in the browser's storage, a
// generator seeded from the time of day, and the game. When a game ends the next one begins, as
// if the program were started again.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "app/run_game.h"
#include "platform/web/web_platform.h"

namespace {

// The score file must be there before the first game ends: a first visit gets the template that
// is shipped with the page. Written and synced so that it is stored before the game begins.
void seedScoreFile() {
  const char* const kScoreFile = "CARDVALE.HST";
  if (access(kScoreFile, F_OK) == 0) return;
  std::FILE* in = std::fopen("/template/CARDVALE.HST", "rb");
  if (in == nullptr) return;
  const int out = open(kScoreFile, O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (out >= 0) {
    char buffer[4096];
    std::size_t count;
    bool written = true;
    while (written && (count = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
      written = write(out, buffer, count) == static_cast<ssize_t>(count);
    }
    written = fsync(out) == 0 && written;
    close(out);
    // A half-written template would end the first game on a read failure; leave none.
    if (!written) unlink(kScoreFile);
  }
  std::fclose(in);
}

}  // namespace

int main() {
  using namespace cardvale;
  if (!openBrowserStorage("/cardvale")) {
    std::fprintf(stderr, "cardvale: the scores will not outlast the page\n");
  }
  seedScoreFile();
  WebPlatform platform;
  for (;;) {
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
