/*
 * Looks each argument up in kCommandOptions and collects the long forms, so -h comes back as
 * --help; the first argument not listed ends the scan, and no partial list is returned.
 */
#include "launcher/command_line.h"

namespace cardvale {

std::optional<std::vector<std::string>> commandOptions(int argc, char** argv,
                                                       std::string& unknown) {
  std::vector<std::string> options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const CommandOption* known = nullptr;
    for (const CommandOption& option : kCommandOptions) {
      if (option.typed == argument) known = &option;
    }
    if (known == nullptr) {
      unknown = argument;
      return std::nullopt;
    }
    options.emplace_back(known->meaning);
  }
  return options;
}

}  // namespace cardvale
