#pragma once
// A fresh working directory for each test that reads or writes files, removed afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "core/run_error.h"
#include "support/files.h"
#include "support/test_leftovers.h"

namespace cardvale {

using testing::readFile;

// Each test runs in a directory of its own, removed afterwards.
class InTempDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    original_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "cardvale-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    testing::removeWhenTestEnds(directory_);
    std::filesystem::current_path(directory_);
    currentStep = 0;
  }
  void TearDown() override {
    std::filesystem::current_path(original_);
    std::filesystem::permissions(directory_, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(directory_);
  }

  static void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  // The names in the working directory, to see that nothing was left behind.
  static std::set<std::string> listing() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // The test's own folder, the working folder as the test starts.
  const std::filesystem::path& directory() const { return directory_; }

 private:
  std::filesystem::path original_;
  std::filesystem::path directory_;
};

}  // namespace cardvale
