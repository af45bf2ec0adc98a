/*
 * Builds the help and version texts and answers the two options that ask for them.
 * answerCommandLine scans the arguments, has usageText or versionText build the whole answer as
 * one string, then writes it and turns the result of the write into an exit status. The Program
 * value passes through to usageText, which words the help for the command or for the game program.
 * wantsPlainStream is a separate scan of the same arguments, and nothing is kept between calls.
 */
#include "app/usage_text.h"

#include <cstdio>
#include <string_view>

#include "app/installed_files.h"
#include "install_paths.h"
#include "version.h"

namespace cardvale {

std::string usageText(Program program) {
  const bool command = program == Program::Command;
  const std::string scoreTemplate = command ? installedFile(kTemplateFromCommand, kTemplatePath)
                                            : installedFile(kTemplateFromProgram, kTemplatePath);
  std::string text = command ? "Usage: cardvale [--shared] [--plain] [-h | --help | --version]\n"
                             : "Usage: cardvale [--plain] [--help | --version]\n";
  text +=
      "\n"
      "Casino blackjack for the terminal. Bring \u00a320 to \u00a31,000 of chips, stake "
      "\u00a35 to\n"
      "\u00a325 a hand in steps of \u00a35 (after a hand, up to \u00a350 as your chips "
      "allow), and\n"
      "play against the dealer from a four-pack shoe, or let an automatic strategy\n"
      "play for you. It needs a UTF-8 terminal of at least 80 columns and 24 rows.\n"
      "\n"
      "Keys: C a card, D double down, Space stick; after a hand S changes the stake,\n"
      "Q quits and any other key deals the next hand. Enter answers a question and\n"
      "goes on from the rules, the summary, the high scores and the credits.\n"
      "\n";
  if (command) {
    text +=
        "Files: it plays in the folder it is started in when that holds CARDVALE.HST,\n"
        "the score file; otherwise in $XDG_DATA_HOME/cardvale (~/.local/share/cardvale\n"
        "when XDG_DATA_HOME is not set), which it makes on first use with a copy of\n" +
        scoreTemplate +
        ".\n"
        "Strategy files (NAME.KST) go in the same folder unless the name has a folder.\n"
        "\n"
        "With --shared it plays on the machine's shared table, " +
        std::string(kSharedFolder) +
        ":\n"
        "one score table for all the members of group " +
        kSharedGroup +
        ". Strategy files saved\n"
        "there are shared with the other players. The administrator adds a player with\n"
        "'adduser NAME " +
        kSharedGroup + "'; the player then logs in again.\n";
  } else {
    text +=
        "Files: this game program plays in the folder it is started in. That folder must\n"
        "hold CARDVALE.HST, the score file, before the first game ends; a fresh one is a\n"
        "copy of " +
        scoreTemplate +
        ".\n"
        "Strategy files (NAME.KST) go in the same folder unless the name has a folder.\n"
        "The cardvale command picks a folder for you.\n";
  }
  text += "\n";
  // The options' texts start in one column, after the longest option, "-h, --help".
  if (command) text += "  --shared     play on the shared table\n";
  text +=
      "  --plain      the game as lines of words on standard output, one event a line,\n"
      "               for a screen reader or a program; no window size, any terminal or\n"
      "               pipe (a line feed is Enter)\n";
  // Only the command's text offers -h; answerCommandLine itself matches the long forms alone.
  text += command ? "  -h, --help   show this and exit\n" : "  --help       show this and exit\n";
  text +=
      "  --version    show the version and exit\n"
      "\n"
      "The manual page has the rest: man 6 cardvale\n";
  return text;
}

// Matches the whole word at any position after the program's name, so "--plain=1" does not count.
bool wantsPlainStream(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--plain") return true;
  }
  return false;
}

std::string versionText() {
  return std::string("cardvale ") + kVersion + "\n";
}

// The first match decides: "--plain --version --help" prints the version and never reaches --help.
// The status is set only when the result is true; on false the caller's value is left as it was.
bool answerCommandLine(int argc, char** argv, Program program, ExitStatus& status) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument != "--help" && argument != "--version") continue;
    const std::string text = argument == "--help" ? usageText(program) : versionText();
    // Standard output may be buffered, so a full disk can go unnoticed by fputs and show only at
    // the flush; both must succeed.
    const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    if (!written) std::fputs("cardvale: cannot write to standard output\n", stderr);
    status = written ? ExitStatus::Normal : ExitStatus::Failed;
    // A failed write still counts as answered, so the caller gets true with Failed.
    return true;
  }
  return false;
}

}  // namespace cardvale
