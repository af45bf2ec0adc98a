/*
 * Runs shell commands and polls conditions for tests that play the game in tmux. Command output is
 * gathered through a pipe until it closes, and the search for tmux is made once per process and
 * remembered.
 */
#include "support/game_in_tmux.h"

#include <stdio.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace cardvale::testing {

namespace fs = std::filesystem;

// The output of a shell command.
std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

bool eventually(const std::function<bool()>& check, double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (check()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // A last look after the deadline means that even zero seconds gives one check.
  return check();
}

bool tmuxInstalled() {
  static const bool installed = std::system("command -v tmux >/dev/null 2>&1") == 0;
  return installed;
}

}  // namespace cardvale::testing
