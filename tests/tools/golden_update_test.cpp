// Golden rows renewed from what the screen draws now: a row planted stale in a test's source is
// written there as the screen draws it, the rest of the source is left as it was, and the row
// then passes.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/golden_rows.h"
#include "support/temp_directory.h"

namespace cardvale {
namespace {

using testing::expectRows;
using testing::GoldenRow;

// A row of text from column 1 in the colours given, on a row of bright white on green.
void put(Screen& screen, int row, const std::string& text, int foreground) {
  for (int column = 1; column <= kColumns; ++column) {
    const auto at = static_cast<std::size_t>(column - 1);
    ScreenCell& cell = screen.at(row, column);
    cell.character = at < text.size() ? static_cast<std::uint8_t>(text[at]) : ' ';
    cell.foreground = static_cast<std::uint8_t>(at < text.size() ? foreground : 15);
    cell.background = 2;
  }
}

// The stake prompt reworded: "change the stake" where the test still has "change stake".
Screen reworded() {
  Screen screen;
  put(screen, 1, " Dealer - hand number 1", 15);
  put(screen, 2, " Press S to change the stake, Q to quit or any other key for another hand.", 10);
  put(screen, 3,
      " \x9c"
      "20",
      15);
  put(screen, 4, " Hand tied.", 15);
  return screen;
}

const GoldenRow kStale[] = {
    {1, "·Dealer - hand number 1", "15/2*80"},
    {2, "·Press S to change stake, Q to quit or any other key for another hand.",
     "10/2*70 15/2*10"},
    {3, "·£20", "15/2*80"},
    {4, "·You lose."},  // its colours not compared
};

// The stale rows as a test's source holds them, with the long row split as clang-format does.
const char kSource[] = R"(  expectRows(screen, {
                         {1, "·Dealer - hand number 1", "15/2*80"},
                         {2,
                          "·Press S to change stake, Q to quit or any other key for "
                          "another hand.",
                          "10/2*70 15/2*10"},
                         {3, "·£20", "15/2*80"},
                         {4, "·You lose."},
                     });
)";

class GoldenUpdateTest : public InTempDirectory {
 protected:
  void SetUp() override {
    InTempDirectory::SetUp();
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "python3 is not installed: make golden-update needs it";
    }
    std::filesystem::create_directory("renewals");
    ASSERT_EQ(::setenv(testing::kGoldenUpdateVariable, (directory() / "renewals").c_str(), 1), 0);
  }
  void TearDown() override {
    ::unsetenv(testing::kGoldenUpdateVariable);
    InTempDirectory::TearDown();
  }

  // Compares the stale rows with the reworded screen, as a test written in `source` would, and
  // gives the failures reported.
  static std::string compareStaleRows(const std::string& source) {
    ::testing::TestPartResultArray failures;
    {
      ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      const Screen screen = reworded();
      expectRows(screen, {kStale[0], kStale[1], kStale[2], kStale[3]}, source);
    }
    std::string said;
    for (int i = 0; i < failures.size(); ++i)
      said += std::string(failures.GetTestPartResult(i).message()) + "\n";
    return said;
  }

  // Runs the renewal over what the tests wrote; gives its exit status and what it said.
  static int renew(std::string& said) {
    const std::string command = std::string("python3 '") + CARDVALE_SOURCE_DIR +
                                "/tools/golden_update.py' --no-format renewals >said 2>&1";
    const int status = std::system(command.c_str());
    said = readFile("said");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(GoldenUpdateTest, AStaleRowIsRenewedAndThenPasses) {
  writeFile("fixture_test.cpp", kSource);
  const std::string source = (directory() / "fixture_test.cpp").string();
  const std::string renewal =
      "\n(if the screen was meant to change: make golden-update renews the row)\n";
  EXPECT_EQ(
      compareStaleRows(source),
      "Failed\nrow 2 draws \"·Press S to change the stake, Q to quit or any other key for another "
      "hand.\" where the test has \"·Press S to change stake, Q to quit or any other key "
      "for another hand.\"" +
          renewal +
          "Failed\nrow 2 has the colours \"10/2*74 15/2*6\" where the test has \"10/2*70 "
          "15/2*10\"" +
          renewal + "Failed\nrow 4 draws \"·Hand tied.\" where the test has \"·You lose.\"" +
          renewal);

  std::string said;
  EXPECT_EQ(renew(said), 0) << said;
  const std::string renewedText =
      "·Press S to change the stake, Q to quit or any other key for another hand.";
  EXPECT_EQ(said, source + ": row 2: \"" + renewedText + "\" 10/2*74 15/2*6\n" + source +
                      ": row 4: \"·Hand tied.\"\n");
  EXPECT_EQ(readFile("fixture_test.cpp"), R"(  expectRows(screen, {
                         {1, "·Dealer - hand number 1", "15/2*80"},
                         {2, ")" + renewedText +
                                              R"(", "10/2*74 15/2*6"},
                         {3, "·£20", "15/2*80"},
                         {4, "·Hand tied."},
                     });
)");
  // The renewed row is what the screen draws.
  ::testing::TestPartResultArray failures;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    expectRows(reworded(), {{2, renewedText.c_str(), "10/2*74 15/2*6"}}, source);
  }
  EXPECT_EQ(failures.size(), 0);
}

TEST_F(GoldenUpdateTest, ARowWrittenOtherwiseIsNamedAndLeftAsItWas) {
  const std::string written =
      "  EXPECT_EQ(rowText(screen, 2), screenRow(\"·Press S to change stake, Q to quit or any "
      "other key for another hand.\"));\n";
  writeFile("fixture_test.cpp", written);
  const std::string source = (directory() / "fixture_test.cpp").string();
  compareStaleRows(source);
  std::string said;
  EXPECT_EQ(renew(said), 1) << said;
  EXPECT_EQ(said, source +
                      ": row 2 \"·Press S to change stake, Q to quit or any other key for another "
                      "hand.\" is not written as {2, \"text\", \"colours\"}: it now draws \"·Press "
                      "S to change the stake, Q to quit or any other key for another hand.\" in "
                      "10/2*74 15/2*6\n" +
                      source +
                      ": row 4 \"·You lose.\" is not written as {4, \"text\"}: it now draws "
                      "\"·Hand tied.\"\n");
  EXPECT_EQ(readFile("fixture_test.cpp"), written);
}

}  // namespace
}  // namespace cardvale
