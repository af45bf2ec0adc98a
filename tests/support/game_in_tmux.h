#pragma once
// The built game on a real pseudo-terminal, in a tmux server of its own: the screen as the
// terminal shows it, keys typed into it, and the terminal's modes before and after the game.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "support/files.h"
#include "support/shipped_score_file.h"
#include "support/test_leftovers.h"

namespace cardvale::testing {

namespace fs = std::filesystem;

// The output of a shell command.
std::string run(const std::string& command);
// Calls the check every 50 ms until it holds or the seconds have passed.
bool eventually(const std::function<bool()>& check, double seconds = 10);
// Whether the tmux command is on the PATH.
bool tmuxInstalled();

// In a test or its SetUp: skips the test, with the reason, where tmux is missing. CI checks that
// tmux is there, so it never skips these.
#define CARDVALE_SKIP_WITHOUT_TMUX()                                                      \
  if (!::cardvale::testing::tmuxInstalled())                                              \
  GTEST_SKIP() << "tmux is not installed: this test plays the built game in a tmux pane " \
                  "(Debian: apt-get install tmux)"

// Inline, since the test programs define CARDVALE_BINARY and CARDVALE_SOURCE_DIR.
// The game in a tmux pane of its own, run by a small script that records the terminal's modes
// before and after it and its exit status, in a fresh working directory with the score file.
class GameInTmux {
 public:
  // With job control the script runs the game as a job of its own: Ctrl-Z stops it, the script
  // notes the modes, waits for a line and brings the game back with fg. A launcher (setpriv,
  // prlimit, env -C) starts the game as a user would, with nothing of the script's own in it.
  // The program is the built game unless another copy is named (one that other users may reach).
  GameInTmux(int columns, int rows, bool jobControl = false, const std::string& prelude = "",
             const std::string& launcher = "", const std::string& program = CARDVALE_BINARY) {
    std::string pattern = (fs::temp_directory_path() / "cardvale-pty-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp: " + pattern);
    dir_ = pattern;
    removeWhenTestEnds(dir_);
    shipScoreFile(dir_ / "CARDVALE.HST");
    // A trapped INT is not ignored in the game, but lets the script carry on after it.
    std::ofstream script(dir_ / "run.sh");
    script << "trap : INT\n"
           << prelude << (jobControl ? "set -m\n" : "") << "stty -g > before\n"
           << launcher << (launcher.empty() ? "" : " ") << "'" << program << "'\n";
    if (jobControl) script << "stty -g > stopped\nread line\nfg\n";
    // The pane stays for the test to read until the terminal goes: then the read ends, whatever
    // signals are ignored (a sleep would outlive a pane that was killed before it started).
    script << "echo $? > status\nstty -g > after\nexec cat > /dev/null\n";
    script.close();
    // The server's socket is in the folder, not in a shared one of tmux's.
    socket_ = dir_ / "tmux";
    stopTmuxWhenTestEnds(socket_);
    // tmux starts the command with the user's own shell, and not every shell runs a lone command
    // in its own place: exec makes the script the pane's process (the game's parent) for all.
    tmux("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " -c '" +
         dir_.string() + "' 'exec sh run.sh'");
  }
  ~GameInTmux() {
    tmux("kill-server");
    fs::remove_all(dir_);
  }
  GameInTmux(const GameInTmux&) = delete;
  GameInTmux& operator=(const GameInTmux&) = delete;

  std::string tmux(const std::string& arguments) {
    return run("env -u TMUX tmux -f /dev/null -S '" + socket_.string() + "' " + arguments +
               " 2>&1");
  }
  // The pane's rows as text, or with tmux's colour codes.
  std::string screen(bool colours = false) {
    return tmux(std::string("capture-pane -p") + (colours ? " -e" : ""));
  }
  std::string row(int number, bool colours = false) {
    std::stringstream rows(screen(colours));
    std::string line;
    for (int i = 0; i < number && std::getline(rows, line);) ++i;
    return line;
  }
  std::string show(const std::string& format) {
    std::string out = tmux("display -p '" + format + "'");
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  void keys(const std::string& keys) { tmux("send-keys " + keys); }
  bool screenShows(const std::string& text, double seconds = 10) {
    return eventually([&] { return screen().find(text) != std::string::npos; }, seconds);
  }
  // The game's process id: the child of the script's shell.
  pid_t gamePid() {
    std::string shell = show("#{pane_pid}");
    std::string children = readFile("/proc/" + shell + "/task/" + shell + "/children");
    return static_cast<pid_t>(std::atol(children.c_str()));
  }
  // Whether the script has written the file in full (the shell creates it before writing).
  bool written(const std::string& name, double seconds = 10) {
    return eventually([&] { return readFile(dir_ / name).ends_with('\n'); }, seconds);
  }
  bool ended() { return written("after"); }
  // Answers the opening questions as Bob, typing each answer once its question shows.
  bool answerOpeningQuestions(const std::string& chips, const std::string& stake,
                              const std::string& mode) {
    const std::pair<const char*, std::string> answers[] = {
        {" Press Enter to continue", "Enter"},
        {" Enter your name:", "Bob Enter"},
        {"(£20-£1,000) £", chips + " Enter"},
        {"(£5-£25) £", stake + " Enter"},
        {"test an automatic strategy (2)?", mode + " Enter"},
    };
    for (const auto& [question, answer] : answers) {
      if (!screenShows(question)) return false;
      keys(answer);
    }
    return true;
  }
  // Answers the automatic strategy's questions once each shows: no file to load, at most
  // `hands` hands, walk away at `walkAway`, stand at `standAt` against every dealer's first
  // card, and save it under the name typed by `nameKeys` (tmux keys).
  bool answerStrategy(const std::string& hands, const std::string& walkAway,
                      const std::string& standAt, const std::string& nameKeys) {
    if (!screenShows("Yes (Y) or No (N) ?")) return false;
    keys("n Enter");
    if (!screenShows("how many hands do you want to play at most?")) return false;
    keys(hands + " Enter");
    if (!screenShows("at what level of chips will you walk away £")) return false;
    keys(walkAway + " Enter");
    for (int value = 2; value <= 11; ++value) {
      if (!screenShows("worth " + std::to_string(value) + " then stand at")) return false;
      keys(standAt + " Enter");
    }
    if (!screenShows("save this strategy as:")) return false;
    keys(nameKeys);
    keys("Enter");
    return true;
  }
  // Presses Enter at each closing screen until the game has ended.
  bool answerClosingScreens() {
    std::string answered;
    return eventually(
        [&] {
          if (written("after", 0)) return true;
          std::string s = screen();
          if (s != answered && s.find("Press Enter to") != std::string::npos) {
            answered = s;
            keys("Enter");
          }
          return false;
        },
        30);
  }
  std::string status() { return readFile(dir_ / "status"); }
  std::string modesBefore() { return readFile(dir_ / "before"); }
  std::string modesAfter() { return readFile(dir_ / "after"); }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
  fs::path socket_;
};

}  // namespace cardvale::testing
