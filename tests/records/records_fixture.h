#pragma once
// Helpers for the record tests: a fresh working directory per test, whole-file reads and writes,
// and running an action with the file size limited, as on a full disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "ui/run_error.h"

namespace cardvale {

// Each test runs in a directory of its own, removed afterwards.
class InTempDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    original_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "cardvale-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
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
  static std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The names in the working directory, to see that nothing was left behind.
  static std::set<std::string> listing() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

 private:
  std::filesystem::path original_;
  std::filesystem::path directory_;
};

// The RunError that the action raises; a failure of the test when it raises none.
template <typename Action>
RunError runErrorOf(Action&& action) {
  try {
    action();
  } catch (const RunError& error) {
    return error;
  }
  ADD_FAILURE() << "no RunError raised";
  return RunError{0, 0};
}

// Runs the action in a child process whose files may not grow beyond limit bytes (writes past it
// fail as on a full disk) and returns the RunError it raised, code 0 for none.
inline RunError runErrorWithFileSizeLimit(rlim_t limit, const std::function<void()>& action) {
  int channel[2];
  if (::pipe(channel) != 0) return RunError{-1, 0};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit size{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &size);
    RunError result{0, 0};
    try {
      action();
    } catch (const RunError& error) {
      result = error;
    }
    const bool sent = ::write(channel[1], &result, sizeof result) == sizeof result;
    ::_exit(sent ? 0 : 1);
  }
  ::close(channel[1]);
  RunError result{-1, 0};
  if (::read(channel[0], &result, sizeof result) != sizeof result) result = RunError{-1, 0};
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return result;
}

}  // namespace cardvale
