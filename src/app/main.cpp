// The program entry: the real terminal, a generator seeded from the time of day, and the game.
#include <cstdio>

int main() {
  std::fputs("cardvale: the terminal layer is not wired in yet\n", stderr);
  return 1;
}
