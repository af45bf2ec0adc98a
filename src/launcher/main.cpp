// The cardvale command: refuses what it does not take, answers --help and --version, picks the
// game folder (or the shared table's, with --shared) and starts the game program in it, which
// then plays as in any folder.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/installed_files.h"
#include "app/usage_text.h"
#include "install_paths.h"
#include "launcher/command_line.h"
#include "launcher/folder_choice.h"
#include "launcher/shared_table.h"
#include "records/game_folder.h"
#include "records/score_file.h"

namespace {

// The line as it may be shown: the paths in it come from the environment, and a control
// character (an escape sequence) would reach the terminal as a command, not as text.
std::string printable(const std::string& text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool c1 = byte == 0xc2 && i + 1 < text.size() &&
                    static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9f;
    if (byte < 0x20 || byte == 0x7f || c1) {
      shown += '?';
      if (c1) ++i;
    } else {
      shown += text[i];
    }
  }
  return shown;
}

int fail(const std::string& why) {
  std::fprintf(stderr, "cardvale: %s\n", printable(why).c_str());
  // The game did not start: the folder could not be made or the program could not be run.
  return cardvale::exitCode(cardvale::ExitStatus::NotStarted);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace cardvale;
  std::string unknown;
  auto options = commandOptions(argc, argv, unknown);
  if (!options) {
    // A typo would otherwise start a game of another kind than the one asked for.
    std::fprintf(stderr, "cardvale: unknown option '%s': cardvale --help lists the options\n",
                 printable(unknown).c_str());
    return exitCode(ExitStatus::UnknownOption);
  }
  // The command line in the options' long forms, as the game program is started with it.
  std::vector<char*> arguments{argv[0]};
  for (std::string& option : *options) arguments.push_back(option.data());
  arguments.push_back(nullptr);
  argc = static_cast<int>(arguments.size()) - 1;
  argv = arguments.data();

  ExitStatus status = ExitStatus::Normal;
  if (answerCommandLine(argc, argv, Program::Command, status)) return exitCode(status);

  // Found before the folder changes, since the paths may be relative to this program.
  const std::string program = installedFile(kProgramFromCommand, kProgramPath);
  const std::string scoreTemplate = installedFile(kTemplateFromCommand, kTemplatePath);
  if (wantsSharedTable(argc, argv)) {
    std::string why;
    if (!enterSharedTable(scoreTemplate, why)) return fail(why);
  } else if (startFolderHasScoreFile()) {
    if (scoreFileIsTemplate(".", scoreTemplate)) {
      return fail("this folder's " + std::string(kScoreFileName) + " is the score-file template " +
                  scoreTemplate + ": start cardvale in another folder");
    }
  } else {
    std::string why;
    const std::string folder = userGameFolder(why);
    if (folder.empty()) return fail(why);
    if (!prepareGameFolder(folder, scoreTemplate, why)) return fail(why);
    if (scoreFileIsTemplate(folder, scoreTemplate)) {
      return fail("the game folder " + folder + " holds the score-file template " + scoreTemplate +
                  ": install the template in a folder of its own");
    }
    // Strategy files named without a folder then go here too.
    if (::chdir(folder.c_str()) != 0) {
      return fail("cannot enter the game folder " + folder + ": " + std::strerror(errno));
    }
  }
  ::execv(program.c_str(), argv);
  return fail("cannot start the game program " + program + ": " + std::strerror(errno));
}
