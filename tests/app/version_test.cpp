// The version has one source, the file VERSION, which project() reads; the files that name it
// again by hand (the package's changelog, which dpkg reads as the package's version history, and
// the list of changes) must name it in their newest entry.
#include "version.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace cardvale {
namespace {

// The first line of the source's file that starts with the given text, or "" when none does.
std::string firstLineStarting(const std::string& file, const std::string& start) {
  std::ifstream in(std::string(CARDVALE_SOURCE_DIR) + "/" + file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(start, 0) == 0) return line;
  }
  return "";
}

TEST(Version, IsTheOneInTheFileVersion) {
  std::ifstream in(std::string(CARDVALE_SOURCE_DIR) + "/VERSION");
  std::string written;
  ASSERT_TRUE(std::getline(in, written));
  EXPECT_EQ(written, kVersion);
}

TEST(Version, TheNewestEntriesNameIt) {
  struct Case {
    const char* file;
    const char* entryStart;  // how every entry's heading begins
    std::string expected;    // the newest entry's heading begins so
  };
  const Case cases[] = {
      {"debian/changelog", "cardvale (", std::string("cardvale (") + kVersion + ") "},
      {"NEWS", "Cardvale ", std::string("Cardvale ") + kVersion + " ("},
  };
  for (const Case& c : cases) {
    const std::string newest = firstLineStarting(c.file, c.entryStart);
    EXPECT_EQ(newest.rfind(c.expected, 0), 0u) << c.file << ": " << newest;
  }
}

}  // namespace
}  // namespace cardvale
