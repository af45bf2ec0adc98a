// The cardvale command: the folder it picks and makes, and the one line with status 4 when it
// cannot play. It runs from an installation laid out in the test's folder as this build installs
// it (the folders a packager may move included), without a terminal, so the game program it
// starts ends at once with status 2.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "install_paths.h"
#include "support/temp_directory.h"

namespace cardvale {
namespace {

namespace fs = std::filesystem;

// The installation in the test's folder: the command in stage/bin, the game program and the
// template where this build's command looks for them.
const fs::path kCommandFolder = "stage/bin";
const fs::path kProgram = (kCommandFolder / kProgramFromCommand).lexically_normal();
const fs::path kTemplate = (kCommandFolder / kTemplateFromCommand).lexically_normal();
constexpr const char* kGameRan = "cardvale: standard input is not a terminal\n";
constexpr const char* kNoFolder =
    "cardvale: there is no folder to play in: neither XDG_DATA_HOME nor HOME is set to a full "
    "path\n";

class CommandTest : public InTempDirectory {
 protected:
  void SetUp() override {
    InTempDirectory::SetUp();
    fs::create_directories(kCommandFolder);
    fs::copy_file(CARDVALE_LAUNCHER, kCommandFolder / "cardvale");
    fs::create_directories(kProgram.parent_path());
    fs::create_symlink(CARDVALE_BINARY, kProgram);
    fs::create_directories(kTemplate.parent_path());
    fs::copy_file(fs::path(CARDVALE_SOURCE_DIR) / "data/CARDVALE.HST", kTemplate);
    fs::create_directories("start");
    fs::create_directories("home");
    writeFile("file", "");
    fs::create_directories("plain");
    writeFile("plain/cardvale", "");
  }

  // The text with each @ made the test's folder, and each % the template's folder in it.
  std::string here(const std::string& text) const {
    std::string result;
    for (const char c : text) {
      result += c == '@'   ? directory().string()
                : c == '%' ? kTemplate.parent_path().string()
                           : std::string(1, c);
    }
    return result;
  }

  // Runs the command in the start folder with only PATH and the settings given; its status and
  // stderr.
  int run(const std::string& settings, std::string& err, const std::string& start = "start",
          const std::string& arguments = "") const {
    std::string out;
    const int status = runWithOutput(settings, out, err, start, arguments);
    EXPECT_EQ(out, "");
    return status;
  }
  // The same with the arguments given (as the shell takes them), and what went to stdout.
  int runWithOutput(const std::string& settings, std::string& out, std::string& err,
                    const std::string& start, const std::string& arguments) const {
    const std::string command = "cd '" + here(start) + "' && env -i PATH=\"$PATH\" " +
                                here(settings) + " '" + here("@/stage/bin/cardvale") + "' " +
                                arguments + " </dev/null >'" + here("@/out") + "' 2>'" +
                                here("@/err") + "'";
    const int status = std::system(command.c_str());
    err = readFile("err");
    out = readFile("out");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(CommandTest, PicksOrMakesTheGameFolderOrSaysInOneLineWhyNot) {
  enum class Template { Shipped, Missing, Empty };
  struct Case {
    const char* label;
    const char* settings;
    Template scoreTemplate;
    int status;
    const char* err;
    const char* made;  // the folder made with a copy of the template; none for a refusal
  };
  const Case cases[] = {
      {"HOME", "HOME=@/home", Template::Shipped, 2, kGameRan, "home/.local/share/cardvale"},
      {"XDG_DATA_HOME", "XDG_DATA_HOME=@/data HOME=@/home", Template::Shipped, 2, kGameRan,
       "data/cardvale"},
      {"relative XDG_DATA_HOME", "XDG_DATA_HOME=data HOME=@/home", Template::Shipped, 2, kGameRan,
       "home/.local/share/cardvale"},
      {"no HOME", "", Template::Shipped, 4, kNoFolder, nullptr},
      {"relative HOME", "HOME=home", Template::Shipped, 4, kNoFolder, nullptr},
      {"XDG_DATA_HOME under a file", "XDG_DATA_HOME=@/file", Template::Shipped, 4,
       "cardvale: cannot make the game folder @/file/cardvale: Not a directory\n", nullptr},
      {"a file where the folder goes", "XDG_DATA_HOME=@/plain", Template::Shipped, 4,
       "cardvale: cannot make the game folder @/plain/cardvale: Not a directory\n", nullptr},
      // An escape, a delete and a C1 control in a path reach the terminal as question marks.
      {"control characters in the folder's name", "XDG_DATA_HOME='@/file/\x1b[1m\x7f\xc2\x9bx'",
       Template::Shipped, 4,
       "cardvale: cannot make the game folder @/file/?[1m??x/cardvale: Not a directory\n", nullptr},
      {"no template", "HOME=@/home", Template::Missing, 4,
       "cardvale: cannot read the score-file template "
       "@/%/CARDVALE.HST: No such file or directory\n",
       nullptr},
      {"empty template", "HOME=@/home", Template::Empty, 4,
       "cardvale: the score-file template @/%/CARDVALE.HST is empty\n", nullptr},
  };
  const std::string shipped = readFile(kTemplate);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all("home/.local");
    fs::remove_all("data");
    fs::remove(kTemplate);
    if (c.scoreTemplate != Template::Missing) {
      writeFile(kTemplate, c.scoreTemplate == Template::Shipped ? shipped : "");
    }
    std::string err;
    EXPECT_EQ(run(c.settings, err), c.status);
    EXPECT_EQ(err, here(c.err));
    if (c.made != nullptr) {
      EXPECT_EQ(readFile(std::string(c.made) + "/CARDVALE.HST"), shipped);
      struct stat status {};
      ASSERT_EQ(::stat(c.made, &status), 0);
      EXPECT_EQ(status.st_mode & 0777, 0700u);
    } else {
      // Nothing is left half made: not a folder, not a score file.
      EXPECT_FALSE(fs::exists("home/.local"));
      EXPECT_FALSE(fs::exists("data"));
    }
    EXPECT_TRUE(fs::is_empty("start"));
  }
}

// An argument the command does not take (a typo of an option, say) starts no game of another
// kind than the one asked for: one line names it, the status is 5, and nothing is made; that
// holds beside options it takes, --help among them.
TEST_F(CommandTest, RefusesAnArgumentItDoesNotTakeInOneLine) {
  struct Case {
    const char* arguments;  // as the shell takes them
    const char* named;      // the argument as the line names it
  };
  const Case cases[] = {
      {"--sahred", "--sahred"},
      {"--Shared", "--Shared"},
      {"-x", "-x"},
      {"--help=1", "--help=1"},
      {"-", "-"},
      {"''", ""},
      {"play", "play"},
      {"--help --sahred", "--sahred"},
      {"--shared -hh", "-hh"},
      {R"x("$(printf '\055\055\033[1m')")x", "--?[1m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    std::string err;
    EXPECT_EQ(run("HOME=@/home", err, "start", c.arguments), 5);
    EXPECT_EQ(err, std::string("cardvale: unknown option '") + c.named +
                       "': cardvale --help lists the options\n");
    EXPECT_FALSE(fs::exists("home/.local"));
    EXPECT_TRUE(fs::is_empty("start"));
  }
}

// -h is --help: the same usage, the same status, no game.
TEST_F(CommandTest, TakesDashHForHelp) {
  std::string help;
  std::string err;
  ASSERT_EQ(runWithOutput("HOME=@/home", help, err, "start", "--help"), 0);
  EXPECT_NE(help.find("Usage: cardvale "), std::string::npos) << help;
  std::string out;
  EXPECT_EQ(runWithOutput("HOME=@/home", out, err, "start", "-h"), 0);
  EXPECT_EQ(out, help);
  EXPECT_EQ(err, "");
  EXPECT_FALSE(fs::exists("home/.local"));
}

// A template that opens but cannot be read (a folder in its place) leaves no score file half
// made in the player's folder, which the next start would take for a table.
TEST_F(CommandTest, ATemplateThatCannotBeReadLeavesNoScoreFile) {
  fs::remove(kTemplate);
  fs::create_directories(kTemplate);
  std::string err;
  EXPECT_EQ(run("HOME=@/home", err), 4);
  EXPECT_EQ(err, here("cardvale: cannot copy the score-file template to "
                      "@/home/.local/share/cardvale/CARDVALE.HST: Is a directory\n"));
  EXPECT_FALSE(fs::exists("home/.local/share/cardvale/CARDVALE.HST"));
}

// Wherever the template is reached from, as the start folder's score file or as the game folder,
// the command refuses to play on it: a game would write its table into the template.
TEST_F(CommandTest, RefusesToPlayOnTheTemplate) {
  enum class Route { None, SymbolicLink, HardLink };
  struct Case {
    const char* label;
    const char* start;
    Route route;       // how start/CARDVALE.HST or the game folder reaches the template
    const char* name;  // the name made, for a route
    const char* target;
    const char* settings;
    const char* err;
  };
  const char* kStartRefused =
      "cardvale: this folder's CARDVALE.HST is the score-file template "
      "@/%/CARDVALE.HST: start cardvale in another folder\n";
  const Case cases[] = {
      {"started in the template's folder", "%", Route::None, "", "", "HOME=@/home", kStartRefused},
      {"a link to the template", "start", Route::SymbolicLink, "start/CARDVALE.HST",
       "%/CARDVALE.HST", "HOME=@/home", kStartRefused},
      {"a hard link of the template", "start", Route::HardLink, "start/CARDVALE.HST",
       "%/CARDVALE.HST", "HOME=@/home", kStartRefused},
      {"a game folder that is the template's", "start", Route::SymbolicLink, "data/cardvale", "%",
       "XDG_DATA_HOME=@/data HOME=@/home",
       "cardvale: the game folder @/data/cardvale holds the score-file template "
       "@/%/CARDVALE.HST: install the template in a folder of its own\n"},
  };
  const std::string shipped = readFile(kTemplate);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all("data");
    fs::create_directories("data");
    if (c.route == Route::SymbolicLink) fs::create_symlink(directory() / here(c.target), c.name);
    if (c.route == Route::HardLink) fs::create_hard_link(here(c.target), c.name);
    std::string err;
    EXPECT_EQ(run(c.settings, err, c.start), 4);
    EXPECT_EQ(err, here(c.err));
    EXPECT_FALSE(fs::exists("home/.local"));
    EXPECT_EQ(readFile(kTemplate), shipped);
    fs::remove("start/CARDVALE.HST");
  }
}

}  // namespace
}  // namespace cardvale

namespace cardvale {
namespace {

// The command hands --plain to the game, which plays in the folder picked, with no terminal:
// here its input ends after the name, which ends it as a gone terminal would.
TEST_F(CommandTest, PlaysThePlainStreamInTheFolderItPicks) {
  writeFile("input", "\nAnn\n");
  const std::string command = "cd start && env -i PATH=\"$PATH\" HOME='" + here("@/home") + "' '" +
                              here("@/stage/bin/cardvale") + "' --plain <'" + here("@/input") +
                              "' >'" + here("@/out") + "' 2>'" + here("@/err") + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(readFile("err"), "");
  const std::string out = readFile("out");
  EXPECT_NE(out.find("Enter your name: [a name that is not blank: type it and press Enter]\nAnn\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
  EXPECT_TRUE(fs::exists("home/.local/share/cardvale/CARDVALE.HST"));
}

}  // namespace
}  // namespace cardvale
