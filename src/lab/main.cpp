// The strategy lab: many automatic games of each strategy file, with no screen, on every core.
#include <unistd.h>

#include <string>
#include <vector>

#include "lab/lab_command.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return cardvale::runLab(arguments, isatty(STDERR_FILENO) == 1);
}
