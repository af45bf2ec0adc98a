// The version has one source, project() in CMakeLists.txt; the package's changelog must name it
// in its newest entry, which dpkg reads as the package's version history.
#include "version.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace cardvale {
namespace {

TEST(Version, TheChangelogsNewestEntryIsThisVersion) {
  std::ifstream changelog(std::string(CARDVALE_SOURCE_DIR) + "/packaging/deb/changelog");
  std::string first;
  ASSERT_TRUE(std::getline(changelog, first));
  EXPECT_EQ(first.rfind(std::string("cardvale (") + kVersion + ") ", 0), 0u) << first;
}

}  // namespace
}  // namespace cardvale
