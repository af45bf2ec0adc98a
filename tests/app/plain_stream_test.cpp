// The built game with --plain: the whole game as lines of words, driven as a program or a blind
// player drives it, by reading each question and writing its answer, through pipes and through
// a pseudo-terminal with TERM=dumb.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/exit_status.h"
#include "support/shipped_score_file.h"
#include "support/temp_directory.h"

namespace cardvale {
namespace {

using Clock = std::chrono::steady_clock;

// The game program with --plain in the test's folder, its standard input and output pipes or a
// pseudo-terminal.
class PlainGame {
 public:
  PlainGame(bool pseudoTerminal, const char* term) {
    if (pseudoTerminal) {
      winsize size{25, 80, 0, 0};
      int master = -1;
      pid_ = forkpty(&master, nullptr, nullptr, &size);
      if (pid_ == 0) exec(term);
      in_ = out_ = master;
      return;
    }
    int toGame[2], fromGame[2];
    if (pipe(toGame) != 0 || pipe(fromGame) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toGame[0], STDIN_FILENO);
      dup2(fromGame[1], STDOUT_FILENO);
      for (int end : {toGame[0], toGame[1], fromGame[0], fromGame[1]}) close(end);
      exec(term);
    }
    close(toGame[0]);
    close(fromGame[1]);
    in_ = toGame[1];
    out_ = fromGame[0];
  }
  ~PlainGame() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (in_ >= 0) close(in_);
    if (out_ >= 0 && out_ != in_) close(out_);
  }
  bool started() const { return pid_ > 0; }

  // The next line the game writes, without its line end; false when none comes in time.
  bool readLine(std::string& line, double seconds = 20) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      const std::size_t end = pending_.find('\n');
      if (end != std::string::npos) {
        line = pending_.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        pending_.erase(0, end + 1);
        return true;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd fd{out_, POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
      char bytes[4096];
      const ssize_t n = read(out_, bytes, sizeof bytes);
      if (n <= 0) return false;
      all_.append(bytes, static_cast<std::size_t>(n));
      pending_.append(bytes, static_cast<std::size_t>(n));
    }
  }
  void send(const std::string& bytes) {
    ssize_t ignored = write(in_, bytes.data(), bytes.size());
    static_cast<void>(ignored);
  }
  // Closes the game's input: the end of it.
  void endInput() {
    if (in_ != out_) close(in_);
    in_ = -1;
  }
  // The exit status once the game has ended, -1 if it does not in time.
  int status(double seconds = 20) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
      int raw = 0;
      if (waitpid(pid_, &raw, WNOHANG) == pid_) {
        reaped_ = true;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      }
      std::string line;
      if (!readLine(line, 0.05)) continue;
    }
    return -1;
  }
  // Everything the game wrote.
  const std::string& output() const { return all_; }

 private:
  [[noreturn]] static void exec(const char* term) {
    if (term) setenv("TERM", term, 1);
    execl(CARDVALE_BINARY, CARDVALE_BINARY, "--plain", static_cast<char*>(nullptr));
    _exit(127);
  }

  pid_t pid_ = -1;
  bool reaped_ = false;
  int in_ = -1;
  int out_ = -1;
  std::string pending_;
  std::string all_;
};

bool isQuestion(const std::string& line) {
  return line.size() > 2 && line.back() == ']' && line.find(" [") != std::string::npos;
}
bool startsWith(const std::string& line, const char* start) {
  return line.rfind(start, 0) == 0;
}
// A hand's first line, "Hand 2."; not a result such as "Hand tied.".
bool isNewHand(const std::string& line) {
  return std::regex_match(line, std::regex("Hand [0-9]+\\."));
}

// What a game driven by its questions alone said.
struct Played {
  std::set<std::string> questions;  // each question's text before its answers
  std::vector<std::string> lines;
  int hands = 0;
  int status = -1;
};

// Plays three hands, taking a card at each first question of a hand and typing a key during
// each of the dealer's pauses (the type-ahead the game allows), then quits and goes on through
// the closing screens.
Played playThreeHands(PlainGame& game) {
  Played played;
  bool typedAhead = false;
  std::string line;
  while (game.readLine(line)) {
    played.lines.push_back(line);
    if (isNewHand(line)) {
      ++played.hands;
      typedAhead = false;
    }
    if (line == "The dealer draws a card face down.") {
      // Answered before it is asked: the next hand, or the end after the third.
      if (!typedAhead) game.send(played.hands < 3 ? "x" : "q");
      typedAhead = true;
    }
    if (!isQuestion(line)) continue;
    const std::string question = line.substr(0, line.rfind(" ["));
    played.questions.insert(question);
    if (startsWith(line, "Press Enter to") || startsWith(line, "Yes (Y)")) {
      game.send("\n");
    } else if (startsWith(line, "Enter your name:")) {
      game.send("Ann\n");
    } else if (startsWith(line, "How much money")) {
      // Refused first; then a slip rubbed out before the answer.
      const bool first = std::count(played.lines.begin(), played.lines.end(), line) == 1;
      game.send(first ? "19\n" : "1\b100\n");
    } else if (startsWith(line, "How much do you want to stake") ||
               startsWith(line, "Enter new stake")) {
      game.send("5\n");
    } else if (startsWith(line, "Do you want to play each hand")) {
      game.send("1\n");
    } else if (startsWith(line, "Press C for a card, D")) {
      game.send("c");
    } else if (startsWith(line, "Press C for a card")) {
      game.send(" ");
    } else if (startsWith(line, "Press S to change stake")) {
      if (!typedAhead) game.send(played.hands < 3 ? "x" : "q");
      typedAhead = true;
    }
  }
  played.status = game.status();
  return played;
}

void expectAWholeGameSaid(const PlainGame& game, const Played& played) {
  EXPECT_EQ(played.status, exitCode(ExitStatus::Normal));
  EXPECT_EQ(played.hands, 3);
  // Every question of a game played by hand.
  for (const char* question :
       {"Press Enter to continue",
        "Enter your name:", "How much money do you want to take to the casino? (£20-£1,000) £",
        "How much do you want to stake on each hand (£5-£25) £",
        "Do you want to play each hand (1) or test an automatic strategy (2)?",
        "Press C for a card, D to double down or SPACE to stick",
        "Press S to change stake, Q to quit or any other key for another hand.",
        "Press Enter to finish"}) {
    EXPECT_TRUE(played.questions.count(question)) << question;
  }
  const std::vector<std::string>& lines = played.lines;
  auto has = [&](const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  };
  EXPECT_TRUE(has("19"));  // the answer echoed as typed
  EXPECT_TRUE(has("1\b \b100"));
  EXPECT_TRUE(has("Refused: the answer must be an amount from £20 to £1,000."));
  // Each hand: its cards in words, its result in the screen's words and the chips after it.
  const std::regex card(
      "(The dealer gets|You get|The dealer's card is) the "
      "(Ace|Two|Three|Four|Five|Six|Seven|Eight|Nine|Ten|Jack|Queen|King) of "
      "(hearts|diamonds|clubs|spades)\\.");
  const std::set<std::string> results = {"B L A C K J A C K !!! - You win!",
                                         "You lose - you're bust!", "You win!!!", "You lose.",
                                         "Hand tied."};
  int hand = 0, cardsSaid = 0, resultsSaid = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (isNewHand(lines[i])) {
      ++hand;
      EXPECT_EQ(lines[i], "Hand " + std::to_string(hand) + ".");
    }
    if (std::regex_match(lines[i], card)) ++cardsSaid;
    if (results.count(lines[i])) {
      ++resultsSaid;
      ASSERT_LT(i + 1, lines.size());
      EXPECT_TRUE(std::regex_match(lines[i + 1], std::regex("Chips £[0-9.]+, stake £5\\.")))
          << lines[i + 1];
    }
  }
  EXPECT_EQ(resultsSaid, 3);
  // The dealer's first card and the player's two in each hand, and the card asked for.
  EXPECT_GE(cardsSaid, 3 * 4);
  EXPECT_TRUE(has("End of the game - cash in your chips!"));
  EXPECT_TRUE(has("In this game there were 3 hands with the following results:"));
  EXPECT_TRUE(has("High Scores - most profitable sessions"));
  // Nothing but words: no escape byte, no box-drawing or shade character (U+2500 to U+259F,
  // E2 94 80 to E2 96 9F in UTF-8).
  const std::string& out = game.output();
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
  EXPECT_FALSE(std::regex_search(out, std::regex("\xe2(\x94|\x95|\x96)")));
}

class PlainStreamTest : public InTempDirectory {
 protected:
  void SetUp() override {
    InTempDirectory::SetUp();
    testing::shipScoreFile();
  }
};

TEST_F(PlainStreamTest, AWholeGameThroughPipesDrivenByItsQuestions) {
  PlainGame game(false, nullptr);
  ASSERT_TRUE(game.started());
  const Played played = playThreeHands(game);
  expectAWholeGameSaid(game, played);
  // The same score file as the full-screen game: one game recorded.
  EXPECT_EQ(readFile("CARDVALE.HST").substr(0, 5), " 1 \r\n");
}

TEST_F(PlainStreamTest, AWholeGameOnADumbPseudoTerminal) {
  PlainGame game(true, "dumb");
  ASSERT_TRUE(game.started());
  const Played played = playThreeHands(game);
  expectAWholeGameSaid(game, played);
}

// At the end of its input the game ends as when the terminal goes away, with the same status.
TEST_F(PlainStreamTest, TheEndOfTheInputEndsTheGameAsAGoneTerminal) {
  PlainGame game(false, nullptr);
  ASSERT_TRUE(game.started());
  game.send("\nAnn\n");
  game.endInput();
  EXPECT_EQ(game.status(), exitCode(ExitStatus::TerminalGone));
  EXPECT_NE(game.output().find("How much money do you want to take to the casino?"),
            std::string::npos);
}

}  // namespace
}  // namespace cardvale
