// The manual page's list of steps (ERL), of failure codes (ERR) and of exit statuses against the
// game's own: each step the error screen can show falls in a number or range the page lists, each
// number the page lists is a step, and the page explains exactly the codes the game can raise and
// the statuses it ends with.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/exit_status.h"
#include "core/run_error.h"

namespace cardvale {
namespace {

std::string manualPage() {
  std::ifstream in(std::string(CARDVALE_SOURCE_DIR) + "/man/cardvale.6.in");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The part of the page from the line holding `from` to the line holding `to`.
std::string section(const std::string& page, const std::string& from, const std::string& to) {
  const std::size_t start = page.find(from);
  const std::size_t end = page.find(to, start);
  EXPECT_NE(start, std::string::npos) << from;
  EXPECT_NE(end, std::string::npos) << to;
  return page.substr(start, end - start);
}

// The numbers of the .B and .BR lines that head each entry (.TP) of a section; "a to b" is a
// range, each lone number a range of one.
std::vector<std::pair<int, int>> listedNumbers(const std::string& text) {
  std::vector<std::pair<int, int>> ranges;
  const std::regex heading(R"(\.TP\n\.BR? ([^\n]*))");
  const std::regex token(R"((\d+)|(" to "))");
  for (std::sregex_iterator line(text.begin(), text.end(), heading), end; line != end; ++line) {
    const std::string numbers = (*line)[1];
    bool range = false;
    for (std::sregex_iterator t(numbers.begin(), numbers.end(), token), none; t != none; ++t) {
      if ((*t)[2].matched) {
        range = true;
        continue;
      }
      const int n = std::stoi((*t)[1]);
      if (range && !ranges.empty()) {
        ranges.back().second = n;
      } else {
        ranges.emplace_back(n, n);
      }
      range = false;
    }
  }
  return ranges;
}

TEST(ManualPage, ListsEveryStepThatTheErrorScreenCanShow) {
  const std::string page = manualPage();
  const auto ranges = listedNumbers(section(page, "the number of the last step", "The codes:"));
  ASSERT_FALSE(ranges.empty());
  std::set<int> steps;
  for (Step step : kAllSteps) {
    const int n = static_cast<int>(step);
    steps.insert(n);
    // The error screen marks its own step after taking the failure's.
    if (step == Step::kErrorScreen) continue;
    bool listed = false;
    for (const auto& [low, high] : ranges) listed = listed || (low <= n && n <= high);
    EXPECT_TRUE(listed) << "step " << n << " is not in the manual page";
  }
  for (const auto& [low, high] : ranges) {
    EXPECT_TRUE(steps.count(low)) << low << " in the manual page is no step";
    EXPECT_TRUE(steps.count(high)) << high << " in the manual page is no step";
  }
}

TEST(ManualPage, ExplainsExactlyTheFailureCodes) {
  const std::string page = manualPage();
  const auto ranges =
      listedNumbers(section(page, "The codes:", "When the error screen itself fails"));
  std::set<int> listed;
  for (const auto& [low, high] : ranges) {
    EXPECT_EQ(low, high) << "a range of codes in the manual page";
    listed.insert(low);
  }
  const std::set<int> codes(std::begin(kAllFailureCodes), std::end(kAllFailureCodes));
  EXPECT_EQ(listed, codes);
}

TEST(ManualPage, ListsExactlyTheExitStatuses) {
  const std::string page = manualPage();
  std::set<int> listed;
  for (const auto& [low, high] :
       listedNumbers(section(page, ".SH EXIT STATUS", ".SH DIAGNOSTICS"))) {
    EXPECT_EQ(low, high) << "a range of statuses in the manual page";
    listed.insert(low);
  }
  std::set<int> statuses;
  for (ExitStatus status : kExitStatuses) statuses.insert(exitCode(status));
  EXPECT_EQ(listed, statuses);
}

}  // namespace
}  // namespace cardvale
