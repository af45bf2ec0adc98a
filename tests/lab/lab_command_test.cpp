// The built cardvale-lab as a player runs it: its report, JSON, picture, refusals and --best.
#include "lab/lab_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <regex>
#include <thread>
#include <vector>

#include "app/run_game.h"
#include "lab_fixture.h"
#include "platform/headless_platform.h"
#include "strategy/strategy_file.h"
#include "support/script_end.h"
#include "support/shipped_score_file.h"
#include "ui/colors.h"

namespace cardvale {
namespace {

// What one run of the lab left behind. The status stays outside 0 to 255 when the process did not
// exit by itself, so a run ended by a signal can't pass for any exit code.
struct Ran {
  int status = -1;
  std::string out;
  std::string err;
};

// The tests start the built program as a separate process and judge it by its exit status, its two
// output streams and the files it writes. The child inherits the test's working directory, so the
// plain file names in its arguments and in the assertions mean the same files.
class LabCommandTest : public LabTest {
 protected:
  // Runs cardvale-lab with the arguments, standard output and error into files of the folder.
  static Ran lab(const std::vector<std::string>& arguments) {
    // The program's path is both the file that execv runs and, by convention, the child's argv[0].
    std::vector<std::string> words = {CARDVALE_LAB};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // execv takes a null-terminated array of writable char pointers. These point into the strings
    // of words, which must therefore stay alive and unchanged until the call. The array is built
    // before the fork, so the child has little left to do but open its files and start the
    // program.
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    // Only the child runs this block. Descriptors 1 and 2 survive execv, so they have to be
    // redirected before it. O_TRUNC keeps an earlier run's output from showing through a shorter
    // one.
    if (child == 0) {
      const int out = open("lab.out", O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = open("lab.err", O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, STDOUT_FILENO);
      dup2(err, STDERR_FILENO);
      execv(argv[0], argv.data());
      // Reached only if execv fails. _exit, unlike exit, leaves without running the test program's
      // exit handlers or flushing its copied stream buffers, which would print pending test output
      // twice.
      _exit(127);
    }
    Ran ran;
    int status = 0;
    // The files are read only after the child has ended, when its output is complete.
    waitpid(child, &status, 0);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ran.out = readFile("lab.out");
    ran.err = readFile("lab.err");
    std::filesystem::remove("lab.out");
    std::filesystem::remove("lab.err");
    return ran;
  }
  // Finds the first number stored under a key. The quotes around the key make the match exact:
  // "hands" does not match "hands_tied". With two strategies in the JSON, a key that belongs to a
  // strategy gives the value of the first one.
  static double jsonValue(const std::string& json, const std::string& key) {
    std::smatch match;
    const std::regex pattern("\"" + key + "\": (-?[0-9.e+-]+)");
    // An ASSERT can't be used in a function that returns a value, so a missing key records a
    // failure and gives 0, and the test runs on.
    if (!std::regex_search(json, match, pattern)) {
      ADD_FAILURE() << "no " << key;
      return 0;
    }
    return std::stod(match[1]);
  }
  // The base set-up comes first because the two strategy files go into the folder it prepares.
  // Both walk away at £200 or after 100 hands; they differ only in their stand-at totals, so a
  // difference between their results comes from those or from chance.
  void SetUp() override {
    LabTest::SetUp();
    writeStrategy("BASIC.KST", 200, 100, kBasic);
    writeStrategy("TIMID.KST", 200, 100, {15, 15, 15, 15, 15, 15, 15, 15, 15, 15});
  }
};

TEST_F(LabCommandTest, AStrategyFileThatCannotBeReadIsToldInOneLineWithTheGamesCode) {
  // A file of thirteen lines: one item short.
  std::string shortFile = readFile("BASIC.KST");
  // BASIC.KST ends in five lines of 17. rfind picks the last of them, and cutting there removes
  // that whole line and nothing else.
  shortFile.resize(shortFile.rfind(" 17 \r\n"));
  writeFile("SHORT.KST", shortFile);
  struct Case {
    std::string file;
    int code;
  };
  // The good file comes first, so the empty standard output also shows that nothing is reported
  // for it when a later file fails.
  for (const Case& c : {Case{"MISSING.KST", kFileNotFound}, Case{"SHORT.KST", kInputPastEnd}}) {
    const Ran ran = lab({"--games", "10", "BASIC.KST", c.file});
    EXPECT_EQ(ran.status, kLabFailed);
    EXPECT_EQ(ran.err, "cardvale-lab: " + c.file + ": error " + std::to_string(c.code) + ", " +
                           failureMeaning(c.code) + "\n");
    EXPECT_EQ(ran.out, "");
  }
}

TEST_F(LabCommandTest, RefusesTheChipsAndStakesThatTheGameRefuses) {
  // Several values sit just past a limit: 19.5 and 1000.5 around the 20 to 1000 chips accepted
  // below, and 4294967296, which is one more than a 32-bit seed can hold. The C library's strtod
  // would accept 0x64 and inf, and would read 100abc as 100, so a bare conversion is not enough.
  // 1e40 is beyond the range of a float. The lone --games is followed by BASIC.KST, which then
  // stands where its number should be.
  const std::vector<std::vector<std::string>> refused = {
      {"--chips", "19.5"}, {"--chips", "1000.5"},    {"--chips", "lots"},   {"--stake", "7"},
      {"--stake", "30"},   {"--stake", "0"},         {"--stake", "2.5"},    {"--games", "0"},
      {"--seed", "-1"},    {"--seed", "4294967296"}, {"--jobs", "0"},       {"--frobnicate"},
      {"--games"},         {"--chips", "0x64"},      {"--chips", "100abc"}, {"--chips", "inf"},
      {"--chips", "1e40"},
  };
  for (const auto& options : refused) {
    std::vector<std::string> arguments = options;
    arguments.push_back("BASIC.KST");
    const Ran ran = lab(arguments);
    EXPECT_EQ(ran.status, kLabUsage) << options[0];
    // rfind with position 0 tests only the start of the text. Together with the single newline
    // counted next, it holds each refusal to one line under the program's name.
    EXPECT_EQ(ran.err.rfind("cardvale-lab: ", 0), 0u) << ran.err;
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
  }
  // A run needs a strategy file, except with --best, which refuses one.
  EXPECT_EQ(lab({}).status, kLabUsage);
  EXPECT_EQ(lab({"--best", "BASIC.KST"}).status, kLabUsage);
  // The limits themselves are accepted.
  for (const auto& options :
       std::vector<std::vector<std::string>>{{"--chips", "20", "--stake", "25"},
                                             {"--chips", "1000", "--stake", "5"},
                                             {"--chips", "1e2", "--stake", "1d1"},
                                             {"--chips", " 99.99", "--stake", "+5"}}) {
    std::vector<std::string> arguments = options;
    arguments.insert(arguments.end(), {"--games", "20", "BASIC.KST"});
    EXPECT_EQ(lab(arguments).status, kLabDone) << options[1];
  }
}

TEST_F(LabCommandTest, TheSameSeedGivesTheSameFiguresOnOneThreadAndOnAll) {
  // One run is held to a single thread and the other takes the lab's own choice. The outputs are
  // compared as whole texts, so even the last printed digit must not depend on how the games were
  // shared out.
  const Ran one = lab({"--games", "3000", "--seed", "1", "--json", "--jobs", "1", "BASIC.KST"});
  const Ran all = lab({"--games", "3000", "--seed", "1", "--json", "BASIC.KST"});
  ASSERT_EQ(one.status, kLabDone) << one.err;
  EXPECT_EQ(one.out, all.out);
  EXPECT_EQ(one.err, "");
  const double games = jsonValue(one.out, "games");
  const double hands = jsonValue(one.out, "hands");
  EXPECT_EQ(games, 3000);
  EXPECT_GE(hands, games);
  // BASIC.KST stops a game after 100 hands, so 3000 games can't pass 300,000. The lower bound
  // holds because each game plays at least one hand.
  EXPECT_LE(hands, 100 * games);
  // A game's mean result is the result per hand times the hands a game.
  EXPECT_NEAR(jsonValue(one.out, "mean_result_per_game"),
              jsonValue(one.out, "mean_result_per_hand") * hands / games, 1e-6);
  // No --stake is given, so the divisor is the default stake of £5: a mean of -£0.10 a hand is a
  // share of -0.02.
  EXPECT_NEAR(jsonValue(one.out, "mean_result_per_hand_share_of_stake"),
              jsonValue(one.out, "mean_result_per_hand") / 5, 1e-9);
}

TEST_F(LabCommandTest, TheJsonKeepsItsKeysForScripts) {
  const Ran ran = lab({"--games", "50", "--seed", "3", "--json", "BASIC.KST", "TIMID.KST"});
  ASSERT_EQ(ran.status, kLabDone) << ran.err;
  std::string keys;
  // Matches a quoted lower-case name only when a colon follows, so text values such as file names
  // are left out. The names are joined in the order found, so moving, renaming or repeating a key
  // fails the comparison as surely as dropping one.
  const std::regex key(R"re("([a-z_]+)":)re");
  for (auto it = std::sregex_iterator(ran.out.begin(), ran.out.end(), key);
       it != std::sregex_iterator(); ++it) {
    keys += (*it)[1].str() + " ";
  }
  const std::string strategy =
      "file stand_at max_hands walk_away_level games hands mean_result_per_game "
      "mean_result_per_game_margin mean_result_per_hand mean_result_per_hand_margin "
      "mean_result_per_game_share_of_stake mean_result_per_hand_share_of_stake "
      "share_below_minimum share_at_walk_away share_at_max_hands outcomes player_blackjack "
      "win_dealer_not_bust win_dealer_bust hands_tied lose_player_bust lose_not_bust "
      "lose_dealer_blackjack final_chips_lowest final_chips_quartiles final_chips_highest ";
  // The strategy's keys come twice, once for each file, while two files make one comparison.
  EXPECT_EQ(keys, "seed games_per_strategy chips stake strategies " + strategy + strategy +
                      "comparisons better worse difference_per_hand difference_per_hand_margin "
                      "difference_per_game difference_per_game_margin larger_than_margin ");
  // The outcomes add up to the hands.
  double outcomes = 0;
  // jsonValue takes the first match, so both the seven counts and the hands they are compared with
  // belong to BASIC.KST.
  for (const char* outcome :
       {"player_blackjack", "win_dealer_not_bust", "win_dealer_bust", "hands_tied",
        "lose_player_bust", "lose_not_bust", "lose_dealer_blackjack"}) {
    outcomes += jsonValue(ran.out, outcome);
  }
  EXPECT_EQ(outcomes, jsonValue(ran.out, "hands"));
}

TEST_F(LabCommandTest, ARunWithoutASeedPrintsTheOneThatRepeatsIt) {
  const Ran first = lab({"--games", "300", "--json", "BASIC.KST"});
  ASSERT_EQ(first.status, kLabDone);
  // A double holds whole numbers exactly up to 2^53, so a seed that --seed accepts comes through
  // the conversion unchanged.
  const auto seed = static_cast<std::uint64_t>(jsonValue(first.out, "seed"));
  const Ran again = lab({"--games", "300", "--json", "--seed", std::to_string(seed), "BASIC.KST"});
  EXPECT_EQ(again.out, first.out);
  const Ran text = lab({"--games", "300", "--seed", std::to_string(seed), "BASIC.KST"});
  EXPECT_NE(text.out.find("seed " + std::to_string(seed) + " (--seed " + std::to_string(seed)),
            std::string::npos)
      << text.out;
}

TEST_F(LabCommandTest, TheReportPutsTheStrategiesSideBySideAndSaysWhichIsBetter) {
  const Ran ran = lab({"--games", "4000", "--seed", "2", "BASIC.KST", "TIMID.KST"});
  ASSERT_EQ(ran.status, kLabDone) << ran.err;
  const std::string& out = ran.out;
  // The header row names both, and each figure has a column for each.
  EXPECT_NE(out.find("BASIC.KST"), std::string::npos);
  EXPECT_NE(out.find("TIMID.KST"), std::string::npos);
  // Every row of the table ends in the same column, the pound signs and the longest outcome
  // text too.
  const std::size_t tableStart = out.find("\n\n") + 2;
  // The table is the text between the first two blank lines. The cut leaves out the newline of its
  // last row.
  const std::string table = out.substr(tableStart, out.find("\n\n", tableStart) - tableStart);
  std::size_t rows = 0;
  std::size_t firstWidth = 0;
  // When no newline is left, find gives npos, and adding 1 would wrap to 0 and start the table
  // again. The break at the end of the loop stops that after the last row.
  for (std::size_t at = 0; at < table.size(); at = table.find('\n', at) + 1) {
    const std::string line = table.substr(at, table.find('\n', at) - at);
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes, whose top two bits are
    // 10. The pound sign is the two bytes C2 A3: A3 & C0 is 80, so it is skipped and the sign
    // counts as one column.
    const auto width = static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    }));
    if (rows++ == 0) firstWidth = width;
    EXPECT_EQ(width, firstWidth) << line;
    if (table.find('\n', at) == std::string::npos) break;
  }
  // Equal widths prove little if the blank lines cut out too small a piece, so a minimum number of
  // rows is required as well.
  EXPECT_GE(rows, 20u) << table;
  // Needs two amounts on the same row, one for each strategy, with a minus sign ahead of the pound
  // sign for a loss.
  const std::regex perHand(
      R"(result per hand \(95% margin\) +(-?£[0-9.]+) ± [0-9.]+ +(-?£[0-9.]+) ± )");
  EXPECT_TRUE(std::regex_search(out, perHand)) << out;
  const std::regex verdict(R"(\n(\S+) does better than (\S+) by £[0-9.]+ a hand \(± [0-9.]+, )");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(out, match, verdict)) << out;
  EXPECT_NE(match[1], match[2]);
  // The seven outcomes by the game's own texts, and a histogram for each strategy.
  for (const char* outcome :
       {"You win - blackjack!", "Hands tied", "You lose - only dealer had blackjack"}) {
    EXPECT_NE(out.find(outcome), std::string::npos) << outcome;
  }
  EXPECT_NE(out.find("Final chips of BASIC.KST"), std::string::npos);
  EXPECT_NE(out.find("Final chips of TIMID.KST"), std::string::npos);
  EXPECT_NE(out.find("######"), std::string::npos);
}

TEST_F(LabCommandTest, ThePictureHasAHistogramAndSampleGamesForEachStrategy) {
  const Ran ran =
      lab({"--games", "500", "--seed", "4", "--svg", "lab.svg", "BASIC.KST", "TIMID.KST"});
  ASSERT_EQ(ran.status, kLabDone) << ran.err;
  const std::string svg = readFile("lab.svg");
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  auto count = [&](const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1)) ++n;
    return n;
  };
  // Five sample games and a histogram for each strategy, each panel named.
  EXPECT_EQ(count("<polyline"), 10u);
  EXPECT_EQ(count("Final chips of 500 games"), 2u);
  EXPECT_EQ(count("Chips of 5 sample games"), 2u);
  // The colours come from the game's own table, so a change of palette there is followed here.
  EXPECT_GT(count(std::string("fill=\"") + color::kRgb[color::kRed.number()] + "\"/>"), 10u);
  EXPECT_NE(svg.find(color::kRgb[color::kGreen.number()]), std::string::npos);
  EXPECT_NE(svg.find(">BASIC.KST<"), std::string::npos);
  EXPECT_NE(svg.find(">TIMID.KST<"), std::string::npos);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  // Both histograms count games on the same scale: their axes have the same marks.
  std::vector<std::string> marks;
  // Picks the labels aligned at their end that hold digits alone.
  const std::regex mark(R"re(text-anchor="end"[^>]*>([0-9]+)</text>)re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), mark); it != std::sregex_iterator();
       ++it) {
    marks.push_back((*it)[1]);
  }
  ASSERT_EQ(marks.size() % 2, 0u);
  ASSERT_GE(marks.size(), 6u);
  // The labels come in document order, so the first half belongs to one strategy and the second
  // half to the other. The even count asserted above makes the split fair.
  const auto half = static_cast<std::ptrdiff_t>(marks.size() / 2);
  EXPECT_EQ(std::vector<std::string>(marks.begin(), marks.begin() + half),
            std::vector<std::string>(marks.begin() + half, marks.end()));
}

TEST_F(LabCommandTest, BestSavesTheTotalsFoundAsAStrategyFileThatTheGameLoads) {
  // No strategy file is named: the search supplies the ten totals, while the hands and the
  // walk-away level are taken from the options and must reach the saved file unchanged.
  const Ran ran = lab({"--best", "--games", "200", "--hands", "20", "--walk-away", "150", "--seed",
                       "3", "--save", "found"});
  ASSERT_EQ(ran.status, kLabDone) << ran.err;
  EXPECT_NE(ran.out.find("Saved as FOUND.KST: load it in the game as found."), std::string::npos)
      << ran.out;
  EXPECT_TRUE(std::filesystem::is_regular_file("FOUND.KST"));
  EXPECT_NE(ran.out.find("sure"), std::string::npos);
  Strategy saved;
  // Read by the name in lower case, although the file on disk is FOUND.KST.
  readStrategyFile("found.KST", saved);
  EXPECT_EQ(saved.maxHands, 20);
  EXPECT_EQ(saved.walkAwayLevel, 150);
  // standAt is indexed by the dealer's value itself, with no offset. Each total found must be a
  // whole number from 12 to 21.
  for (int v = kFirstDealerValue; v <= kLastDealerValue; ++v) {
    const float total = saved.standAt[static_cast<std::size_t>(v)];
    EXPECT_TRUE(total >= 12 && total <= 21 && total == std::floor(total)) << v << ": " << total;
  }

  // The game loads it by the name typed and plays by it.
  testing::shipScoreFile();
  HeadlessPlatform platform;
  // All the answers are queued before the game starts: Enter after the rules, the name, the chips,
  // the stake, mode 2, yes to loading a strategy, its name, and Enter once it is loaded. Nothing
  // is queued for the summary, so the game stops there for want of input.
  for (const char* line : {"", "Ann", "100", "5", "2", "y", "found", ""}) platform.typeLine(line);
  Console console(platform);
  SeededRandom random(7);
  Game game(console, random);
  EXPECT_FALSE(testing::runsToEnd([&] { runGame(game); }));  // waits at the summary
  EXPECT_EQ(game.state.strategy.standAt, saved.standAt);
  EXPECT_EQ(game.state.strategy.maxHands, 20);
  // At least one hand shows that the game was really played, and at most 20 that it kept to the
  // loaded limit.
  EXPECT_GE(game.state.handNumber, 1);
  EXPECT_LE(game.state.handNumber, 20);
}

TEST_F(LabCommandTest, ARunOverASecondShowsItsProgressOnATerminalAndNowhereElse) {
  // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test program.
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) {
    if (terminal >= 0) close(terminal);
    GTEST_SKIP() << "no pseudo-terminal to give the lab as its standard error";
  }
  // ptsname may return a static buffer, so the name is copied at once.
  const std::string side = ptsname(terminal);
  // A single thread makes the run long enough for progress to appear. With --json the report
  // contains a brace, which is how the check below would notice it on the terminal.
  std::vector<std::string> words = {CARDVALE_LAB, "--games", "20000",  "--jobs",   "1",
                                    "--seed",     "5",       "--json", "BASIC.KST"};
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const auto started = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    // Puts the child in a session of its own, away from the terminal the tests were started from.
    setsid();
    const int err = open(side.c_str(), O_RDWR);
    const int out = open("lab.out", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, STDERR_FILENO);
    dup2(out, STDOUT_FILENO);
    close(terminal);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // What the terminal shows, until the lab has gone and its side is closed.
  std::string shown;
  char buffer[4096];
  // The terminal is drained before waitpid: a child that filled its buffer would block in a write
  // while the test waited for it to end. Once the child's side is closed, read gives 0 or, on
  // Linux, an error, and either ends the loop.
  for (;;) {
    const ssize_t got = read(terminal, buffer, sizeof buffer);
    if (got <= 0) break;
    shown.append(buffer, static_cast<std::size_t>(got));
  }
  int status = 0;
  waitpid(child, &status, 0);
  close(terminal);
  const std::string out = readFile("lab.out");
  std::filesystem::remove("lab.out");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kLabDone) << shown;
  // Silence is excused only if the whole run, start-up included, took less than a second. A longer
  // run that shows nothing goes on to fail.
  if (shown.empty() && std::chrono::steady_clock::now() - started < std::chrono::seconds(1)) {
    GTEST_SKIP() << "20,000 games took under a second here, so the run rightly shows no progress";
  }
  EXPECT_NE(shown.find(" of 20,000 games, about "), std::string::npos) << shown;
  EXPECT_EQ(shown.back(), '\r') << shown;  // cleared before the report
  EXPECT_EQ(shown.find('{'), std::string::npos) << "the report went to the terminal";

  // The same run with standard error in a file shows nothing there.
  const Ran quiet = lab({"--games", "20000", "--jobs", "1", "--seed", "5", "--json", "BASIC.KST"});
  EXPECT_EQ(quiet.status, kLabDone);
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(quiet.out.substr(0, 200), out.substr(0, 200));
}

// The README shows the lab's picture of the strategy files in docs/lab: it is what the lab draws
// today (make lab-picture draws it again).
TEST_F(LabCommandTest, TheReadmesPictureIsTheOneTheLabDrawsToday) {
  const std::string docs = std::string(CARDVALE_SOURCE_DIR) + "/docs";
  for (const char* file : {"BASIC.KST", "TIMID.KST"}) {
    // SetUp has already written files of these names, and copy_file would throw on them without
    // overwrite_existing.
    std::filesystem::copy_file(docs + "/lab/" + file, file,
                               std::filesystem::copy_options::overwrite_existing);
  }
  // The picture depends on the number of games, the seed and the order of the files, so the one in
  // docs matches only if it was drawn with these same values.
  const Ran ran =
      lab({"--games", "20000", "--seed", "1", "--svg", "drawn.svg", "BASIC.KST", "TIMID.KST"});
  ASSERT_EQ(ran.status, kLabDone) << ran.err;
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing both pictures in full.
  EXPECT_TRUE(readFile("drawn.svg") == readFile(docs + "/lab.svg"))
      << "docs/lab.svg is not what cardvale-lab draws: make lab-picture";
  std::filesystem::remove("drawn.svg");
}

TEST(ProgressLineTest, ShowsTheGamesAndTimeLeftOnlyOnceARunHasTakenASecond) {
  ::testing::internal::CaptureStderr();
  {
    // Two reasons for silence are tested: a line that is switched off, and one that is on but less
    // than a second old. The inner block ends both objects before the capture is read, so whatever
    // they write on destruction counts too.
    ProgressLine hidden(false, 100);
    hidden.update(10);
    ProgressLine shown(true, 100);
    shown.update(10);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  ::testing::internal::CaptureStderr();
  {
    ProgressLine shown(true, 1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    // Half of the games took about 1.1 seconds, so the other half should need as long again, which
    // is shown as 1 s.
    shown.update(500);
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("\r500 of 1,000 games, about 1 s left"), std::string::npos) << err;
  // The line is cleared at the end, so the report starts on a clean one.
  EXPECT_EQ(err.back(), '\r');
}

}  // namespace
}  // namespace cardvale
