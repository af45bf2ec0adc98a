// The manual page's list of steps (ERL), of failure codes (ERR) and of exit statuses against the
// game's own: each step the error screen can show falls in a number or range the page lists, each
// number the page lists is a step, and the page explains exactly the codes the game can raise and
// the statuses it ends with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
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

// The page's text without its requests: .B, .BR and .I give their words (the words of .BR run
// together, as the fonts alternate), every other request is left out, and lines are joined.
std::string plainText(const std::string& roff) {
  std::string text;
  std::istringstream lines(roff);
  const std::regex word(R"re("([^"]*)"|(\S+))re");
  for (std::string line; std::getline(lines, line);) {
    std::string words = line;
    if (!line.empty() && line[0] == '.') {
      const bool run = line.rfind(".BR ", 0) == 0;
      if (!run && line.rfind(".B ", 0) != 0 && line.rfind(".I ", 0) != 0) continue;
      words.clear();
      const std::string rest = line.substr(line.find(' ') + 1);
      for (std::sregex_iterator w(rest.begin(), rest.end(), word), end; w != end; ++w) {
        if (!run && !words.empty()) words += ' ';
        words += (*w)[1].matched ? (*w)[1].str() : (*w)[2].str();
      }
    }
    if (!text.empty() && !words.empty() && words[0] != ',' && words[0] != '.') text += ' ';
    text += words;
  }
  return text;
}

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// What the error screen's narration says of a code is what the page says of it.
TEST(ManualPage, SaysWhatEachFailureCodeMeansInTheNarrationsWords) {
  const std::string codes =
      section(manualPage(), "The codes:", "When the error screen itself fails");
  // Each entry: its heading's numbers, then its text.
  std::vector<std::pair<std::vector<int>, std::string>> entries;
  const std::regex entry(R"(\.TP\n\.BR? ([^\n]*)\n((?:[^\n]*\n)*?)(?=\.TP\n|\.PP\n|$))");
  for (std::sregex_iterator e(codes.begin(), codes.end(), entry), end; e != end; ++e) {
    std::vector<int> numbers;
    const std::string heading = (*e)[1];
    const std::regex number(R"(\d+)");
    for (std::sregex_iterator n(heading.begin(), heading.end(), number), none; n != none; ++n) {
      numbers.push_back(std::stoi(n->str()));
    }
    entries.emplace_back(numbers, lowered(plainText((*e)[2])));
  }
  for (int code : kAllFailureCodes) {
    const FailureWords words = failureWords(code);
    ASSERT_NE(std::string(words.meaning), "") << code;
    ASSERT_NE(std::string(words.advice), "") << code;
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& e) {
      return std::find(e.first.begin(), e.first.end(), code) != e.first.end();
    });
    ASSERT_NE(found, entries.end()) << code;
    EXPECT_NE(found->second.find(lowered(words.meaning)), std::string::npos)
        << code << ": " << words.meaning << "\n"
        << found->second;
    EXPECT_NE(found->second.find(lowered(words.advice)), std::string::npos)
        << code << ": " << words.advice << "\n"
        << found->second;
  }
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
