#pragma once
// The cardvale command's options, one line each: what is typed and the option it stands for.
// The game program it starts gets the command line in those long forms, and ignores the ones
// that are the command's alone.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cardvale {

struct CommandOption {
  std::string_view typed;
  std::string_view meaning;  // its own name, or the long option that a short one stands for
};

inline constexpr CommandOption kCommandOptions[] = {
    {"--shared", "--shared"}, {"--plain", "--plain"},     {"--help", "--help"},
    {"-h", "--help"},         {"--version", "--version"},
};

// The arguments after the program's name, each as the option it stands for; none, with the
// first argument that is no option of the command in unknown, when there is one.
std::optional<std::vector<std::string>> commandOptions(int argc, char** argv, std::string& unknown);

}  // namespace cardvale
