// The built game saving its files where players and administrators keep them: folders of other
// users and groups (the game run as real users with setpriv), links, backups beside the score
// file, a file-size limit (prlimit) and numbers too large for a float.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/file_descriptor.h"
#include "records/draft_file.h"
#include "records/score_file_lock.h"
#include "support/game_in_tmux.h"
#include "support/score_file_text.h"
#include "support/shipped_score_file.h"

namespace cardvale {
namespace {

namespace fs = std::filesystem;
using testing::eventually;
using testing::GameInTmux;
using testing::readFile;

constexpr uid_t kAnn = 4101;
constexpr uid_t kBob = 4102;
constexpr gid_t kPlayers = 4200;

// The 42 lines of a score file: the totals, then twenty entries of one name and score.
std::string scoreFile(const std::string& games, const std::string& net, const std::string& name,
                      const std::string& score) {
  return testing::scoreFileText([&](ScoreItem item, std::size_t) {
    if (item == ScoreItem::GamesPlayed) return games;
    if (item == ScoreItem::PlayersNet) return net;
    return item == ScoreItem::Name ? name : score;
  });
}

const std::string kShippedScores = testing::shippedScoreText();

// The first line of a score file, without its CR LF.
std::string firstLine(const fs::path& file) {
  const std::string bytes = readFile(file);
  return bytes.substr(0, bytes.find("\r\n"));
}

struct Played {
  std::string status;   // the game's exit status, as the script noted it
  std::string screens;  // every screen seen after the hand, one after another
  bool restored = false;
};

class SaveLayoutsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CARDVALE_SKIP_WITHOUT_TMUX();
    std::string pattern = (fs::temp_directory_path() / "cardvale-layout-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    testing::removeWhenTestEnds(root_);
    fs::permissions(root_, fs::perms(0755));
  }
  void TearDown() override {
    if (!root_.empty()) fs::remove_all(root_);
  }

  // A folder of the layout, owned and with the mode given.
  fs::path folder(const std::string& name, uid_t owner, gid_t group, mode_t mode) {
    fs::path path = root_ / name;
    fs::create_directories(path);
    EXPECT_EQ(::chown(path.c_str(), owner, group), 0);
    EXPECT_EQ(::chmod(path.c_str(), mode), 0);
    return path;
  }
  static void file(const fs::path& path, const std::string& bytes, uid_t owner, gid_t group,
                   mode_t mode) {
    std::ofstream(path, std::ios::binary) << bytes;
    EXPECT_EQ(::chown(path.c_str(), owner, group), 0);
    EXPECT_EQ(::chmod(path.c_str(), mode), 0);
  }

  // Plays one hand of mode 1, sticking on the first two cards, quits, and presses Enter at every
  // closing screen (or the error screen) until the game has ended.
  Played playOneHand(const std::string& launcher) {
    GameInTmux game(80, 25, false, "", launcher, program_);
    Played played;
    EXPECT_TRUE(game.answerOpeningQuestions("20", "5", "1"));
    bool stuck = false;
    EXPECT_TRUE(eventually([&] {
      const std::string s = game.screen();
      if (!stuck && s.find("SPACE to stick") != std::string::npos) {
        game.keys("Space");
        stuck = true;
      }
      return s.find("Q to quit") != std::string::npos;
    }));
    game.keys("q");
    endGame(game, played);
    return played;
  }

  // Presses Enter at each closing screen until the game has ended, noting every screen seen.
  static void endGame(GameInTmux& game, Played& played) {
    std::string answered;
    EXPECT_TRUE(eventually(
        [&] {
          if (game.written("after", 0)) return true;
          const std::string s = game.screen();
          if (s != answered && s.find("Press Enter to") != std::string::npos) {
            answered = s;
            played.screens += s;
            game.keys("Enter");
          }
          return false;
        },
        30));
    played.status = game.status();
    played.restored = !game.modesBefore().empty() && game.modesAfter() == game.modesBefore() &&
                      game.show("#{alternate_on}") == "0";
  }

  // The names in a folder that are drafts of the file.
  static std::set<std::string> draftsIn(const fs::path& path, const std::string& name) {
    std::set<std::string> drafts;
    for (const auto& entry : fs::directory_iterator(path)) {
      const std::string entryName = entry.path().filename().string();
      if (isDraftName(entryName, name) || entryName.find("cardvale-draft") != std::string::npos) {
        drafts.insert(entryName);
      }
    }
    return drafts;
  }

  fs::path root_;
  std::string program_ = CARDVALE_BINARY;  // the game that playOneHand starts
  const uid_t self_ = ::geteuid();
  const gid_t selfGroup_ = ::getegid();
};

// Whether every folder above this one lets other users pass through it.
bool othersMayEnter(const fs::path& path) {
  for (fs::path p = path; p != p.parent_path(); p = p.parent_path()) {
    struct stat status {};
    if (::stat(p.c_str(), &status) != 0 || (status.st_mode & S_IXOTH) == 0) return false;
  }
  return true;
}

// The game run as other users and groups of a layout, with setpriv. These users cannot reach
// the build folder (which may sit in a private home), so they play a copy of the game in the
// test's own folder.
class SaveLayoutsAsUsersTest : public SaveLayoutsTest {
 protected:
  void SetUp() override {
    CARDVALE_SKIP_WITHOUT_TMUX();
    if (::geteuid() != 0) GTEST_SKIP() << "needs root: plays the game as other users (setpriv)";
    if (std::system("command -v setpriv >/dev/null") != 0) {
      GTEST_SKIP() << "setpriv is not installed (Debian: util-linux)";
    }
    if (!othersMayEnter(fs::temp_directory_path())) {
      GTEST_SKIP() << "other users cannot enter " << fs::temp_directory_path()
                   << ": set TMPDIR to a folder they may pass through";
    }
    SaveLayoutsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const fs::path bin = folder("bin", 0, 0, 0755);
    fs::copy_file(CARDVALE_BINARY, bin / "cardvale");
    fs::permissions(bin / "cardvale", fs::perms(0755));
    program_ = (bin / "cardvale").string();
  }

  // Gives a symbolic link itself to the user.
  static void link(const fs::path& path, uid_t owner, gid_t group) {
    EXPECT_EQ(::lchown(path.c_str(), owner, group), 0);
  }
  // Starts the game in the folder as the user, with the groups given ("" for none).
  static std::string as(uid_t user, gid_t group, const std::string& groups, const fs::path& in) {
    return "setpriv --reuid=" + std::to_string(user) + " --regid=" + std::to_string(group) +
           (groups.empty() ? " --clear-groups" : " --groups=" + groups) + " env -C '" +
           in.string() + "'";
  }
};

TEST_F(SaveLayoutsAsUsersTest, BackupsBesideTheScoreFileSurviveASave) {
  const fs::path game = folder("game", kAnn, kAnn, 0755);
  file(game / "CARDVALE.HST", kShippedScores, kAnn, kAnn, 0644);
  const char* const backups[] = {"CARDVALE.HST.backup", "CARDVALE.HST.2003v1",
                                 "CARDVALE.HST.a1B2c3"};
  for (const char* backup : backups) {
    file(game / backup, scoreFile(" 9 ", " 0 ", backup, " 0 "), kAnn, kAnn, 0644);
  }
  const Played played = playOneHand(as(kAnn, kAnn, "", game));
  EXPECT_EQ(played.status, "0\n");
  EXPECT_EQ(firstLine(game / "CARDVALE.HST"), " 1 ");
  for (const char* backup : backups) {
    EXPECT_EQ(readFile(game / backup), scoreFile(" 9 ", " 0 ", backup, " 0 ")) << backup;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(game), {}), 4);
}

TEST_F(SaveLayoutsAsUsersTest, AGroupSharedFileKeepsItsGroup) {
  struct Case {
    const char* what;
    mode_t folderMode;
  };
  const Case cases[] = {{"without the set-group-ID bit", 0770}, {"with it", 02770}};
  const std::string players = std::to_string(kPlayers);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path game = folder(std::to_string(c.folderMode), 0, kPlayers, c.folderMode);
    file(game / "CARDVALE.HST", kShippedScores, kAnn, kPlayers, 0660);
    // Bob's own group is not the folder's: a save must still leave the file to the group.
    const uid_t members[] = {kBob, kAnn, kBob};
    for (int n = 1; n <= 3; ++n) {
      const uid_t member = members[n - 1];
      SCOPED_TRACE(member);
      const Played played = playOneHand(as(member, member, players, game));
      EXPECT_EQ(played.status, "0\n");
      EXPECT_EQ(firstLine(game / "CARDVALE.HST"), " " + std::to_string(n) + " ");
      struct stat status {};
      ASSERT_EQ(::stat((game / "CARDVALE.HST").c_str(), &status), 0);
      EXPECT_EQ(status.st_gid, kPlayers);
      EXPECT_EQ(status.st_mode & 07777, 0660u);
      EXPECT_TRUE(draftsIn(game, "CARDVALE.HST").empty());
    }
  }
}

TEST_F(SaveLayoutsAsUsersTest, AWritableFileInAClosedFolderIsWritten) {
  struct Case {
    const char* what;
    bool throughLink;  // the player's own folder holds a link to the shared file
  };
  const Case cases[] = {{"the file itself", false}, {"through a symbolic link", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path shared =
        folder(std::string("shared-") + (c.throughLink ? "link" : "file"), 0, 0, 0755);
    file(shared / "CARDVALE.HST", kShippedScores, 0, 0, 0666);
    fs::path game = shared;
    if (c.throughLink) {
      game = folder("ann", kAnn, kAnn, 0755);
      fs::create_symlink(shared / "CARDVALE.HST", game / "CARDVALE.HST");
      link(game / "CARDVALE.HST", kAnn, kAnn);  // Ann's link in Ann's folder
    }
    struct stat before {};
    ASSERT_EQ(::stat((shared / "CARDVALE.HST").c_str(), &before), 0);
    const Played played = playOneHand(as(kAnn, kAnn, "", game));
    EXPECT_EQ(played.status, "0\n");
    EXPECT_EQ(firstLine(shared / "CARDVALE.HST"), " 1 ");
    struct stat after {};
    ASSERT_EQ(::stat((shared / "CARDVALE.HST").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(fs::is_symlink(game / "CARDVALE.HST"), c.throughLink);
    EXPECT_TRUE(draftsIn(shared, "CARDVALE.HST").empty());
    fs::remove_all(root_ / "ann");
  }
}

// Bob's file that Ann may read but not write, in Ann's own folder: not replaced, even where a
// draft of Ann's could have its group and mode.
TEST_F(SaveLayoutsAsUsersTest, AnUnwritableFileIsRefusedWith75) {
  struct Case {
    const char* what;
    gid_t group;
  };
  const Case cases[] = {{"in Bob's group", kBob}, {"in a group Ann is in too", kPlayers}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path game = folder(std::string("game-") + std::to_string(c.group), kAnn, kAnn, 0755);
    file(game / "CARDVALE.HST", kShippedScores, kBob, c.group, 0644);
    const Played played = playOneHand(as(kAnn, kAnn, std::to_string(kPlayers), game));
    EXPECT_NE(played.screens.find(" ERR  75  --- ERL  5000"), std::string::npos) << played.screens;
    EXPECT_EQ(played.status, "1\n");
    EXPECT_TRUE(played.restored);
    EXPECT_EQ(readFile(game / "CARDVALE.HST"), kShippedScores);
    EXPECT_EQ(std::distance(fs::directory_iterator(game), {}), 1);
  }
}

// A file the player may write whose group no new file of the player's can have (Bob's file for
// everyone to write, or Ann's own in Bob's group, in Ann's folder): written in place, so that it
// keeps its owner and group.
TEST_F(SaveLayoutsAsUsersTest, AFileWhoseGroupADraftCannotHaveIsWrittenInPlace) {
  struct Case {
    const char* what;
    uid_t owner;
  };
  const Case cases[] = {{"Bob's file", kBob}, {"Ann's own file", kAnn}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path game = folder(std::string("anns-") + std::to_string(c.owner), kAnn, kAnn, 0755);
    file(game / "CARDVALE.HST", kShippedScores, c.owner, kBob, 0666);
    struct stat before {};
    ASSERT_EQ(::stat((game / "CARDVALE.HST").c_str(), &before), 0);
    const Played played = playOneHand(as(kAnn, kAnn, "", game));
    EXPECT_EQ(played.status, "0\n") << played.screens;
    EXPECT_EQ(firstLine(game / "CARDVALE.HST"), " 1 ");
    struct stat after {};
    ASSERT_EQ(::stat((game / "CARDVALE.HST").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, c.owner);
    EXPECT_EQ(after.st_gid, kBob);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(std::distance(fs::directory_iterator(game), {}), 1);
  }
}

// In a sticky folder no member may rename over another's file: the save writes it in place.
TEST_F(SaveLayoutsAsUsersTest, AnotherMembersFileInAStickyFolderIsSaved) {
  const mode_t modes[] = {01777, 03775};
  const std::string players = std::to_string(kPlayers);
  for (const mode_t mode : modes) {
    SCOPED_TRACE(mode);
    const fs::path game = folder("sticky-" + std::to_string(mode), 0, kPlayers, mode);
    file(game / "CARDVALE.HST", kShippedScores, kAnn, kPlayers, 0664);
    struct stat before {};
    ASSERT_EQ(::stat((game / "CARDVALE.HST").c_str(), &before), 0);
    const Played played = playOneHand(as(kBob, kBob, players, game));
    EXPECT_EQ(played.status, "0\n") << played.screens;
    EXPECT_EQ(firstLine(game / "CARDVALE.HST"), " 1 ");
    struct stat after {};
    ASSERT_EQ(::stat((game / "CARDVALE.HST").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, kAnn);
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    EXPECT_TRUE(draftsIn(game, "CARDVALE.HST").empty());
  }
}

// The attributes of a file, names and values, the access control list among them.
std::string attributesOf(const fs::path& path) {
  std::string names(4096, '\0');
  const ssize_t size = ::listxattr(path.c_str(), names.data(), names.size());
  if (size < 0) return "none: " + std::to_string(errno);
  names.resize(static_cast<std::size_t>(size));
  std::string all;
  for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
    const std::string name = names.c_str() + at;
    std::string value(4096, '\0');
    const ssize_t length = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
    value.resize(length < 0 ? 0 : static_cast<std::size_t>(length));
    all += name + "=" + value + "\n";
  }
  return all;
}

// An access control list that lets the user read the file besides its owner, group and others
// (the system's form of it: a version, then tag, permissions and id for each entry in order).
std::string accessListReadableBy(uid_t user) {
  struct Entry {
    std::uint16_t tag;
    std::uint16_t permissions;
    std::uint32_t id;
  };
  constexpr std::uint32_t kVersion = 2;
  constexpr std::uint32_t kNoId = 0xffffffff;
  const Entry entries[] = {
      {0x01, 6, kNoId}, {0x02, 4, user}, {0x04, 6, kNoId}, {0x10, 6, kNoId}, {0x20, 0, kNoId}};
  std::string bytes(reinterpret_cast<const char*>(&kVersion), sizeof kVersion);
  for (const Entry& entry : entries) bytes.append(reinterpret_cast<const char*>(&entry), 8);
  return bytes;
}

// A table that is root's, in a folder of the group, as the shared table is: no draft of a
// member's can be root's, so a member's save writes it in place, and it keeps its owner, group,
// mode, access control list and attributes, trusted.* among them. Out of the group, the member
// can then no longer read or write it.
TEST_F(SaveLayoutsAsUsersTest, RootsTableInAGroupFolderStaysRootsAndShutsOutAFormerMember) {
  const fs::path game = folder("root-table", 0, kPlayers, 02775);
  const fs::path score = game / "CARDVALE.HST";
  file(score, kShippedScores, 0, kPlayers, 0660);
  const std::string acl = accessListReadableBy(kAnn);
  if (::setxattr(score.c_str(), "trusted.cardvale", "root", 4, 0) != 0 ||
      ::setxattr(score.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
    GTEST_SKIP() << "this file system has no trusted.* attributes or access control lists";
  }
  const std::string attributes = attributesOf(score);
  struct stat before {};
  ASSERT_EQ(::stat(score.c_str(), &before), 0);
  const Played played = playOneHand(as(kBob, kBob, std::to_string(kPlayers), game));
  EXPECT_EQ(played.status, "0\n") << played.screens;
  EXPECT_EQ(firstLine(score), " 1 ");
  struct stat after {};
  ASSERT_EQ(::stat(score.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, 0u);
  EXPECT_EQ(after.st_gid, kPlayers);
  EXPECT_EQ(after.st_mode & 07777, 0660u);
  EXPECT_EQ(attributesOf(score), attributes);
  EXPECT_TRUE(draftsIn(game, "CARDVALE.HST").empty());

  const std::string table = readFile(score);
  const Played outside = playOneHand(as(kBob, kBob, "", game));
  EXPECT_NE(outside.screens.find(" ERR  75  --- ERL  5100"), std::string::npos) << outside.screens;
  EXPECT_EQ(outside.status, "1\n");
  EXPECT_EQ(readFile(score), table);
}

// In a folder the group shares, a member puts a link to a file of Ann's in place of the score
// file, or of a strategy file she is about to save, or makes a folder link to her home: Ann's
// game does not follow them, and her files are left as they were. So too when that member owns
// the shared folder itself.
TEST_F(SaveLayoutsAsUsersTest, APlantedLinkLeavesThePlayersFileAlone) {
  struct Case {
    const char* what;
    uid_t folderOwner;
    mode_t folderMode;
    const char* planted;  // the link Bob makes in the folder, to Ann's file or home
    const char* target;   // within Ann's home
    const char* saveAs;   // the strategy's name as typed; nullptr: a game of mode 1
    const char* ended;
  };
  const Case cases[] = {
      {"the score file in root's group folder", 0, 02775, "CARDVALE.HST", "budget.csv", nullptr,
       " ERR  75  --- ERL  5100"},
      {"the score file in Bob's group folder", kBob, 02775, "CARDVALE.HST", "budget.csv", nullptr,
       " ERR  75  --- ERL  5100"},
      {"the score file in Bob's world-writable folder", kBob, 01777, "CARDVALE.HST", "budget.csv",
       nullptr, " ERR  75  --- ERL  5100"},
      {"a strategy file in Bob's group folder", kBob, 02775, "S.KST", "thesis.txt", "s",
       " ERR  75  --- ERL  3200"},
      {"a folder link in the typed name", kBob, 02775, "sub", "", "sub/THESIS",
       " ERR  75  --- ERL  3200"},
  };
  const std::string players = std::to_string(kPlayers);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path game =
        folder("shared-" + std::to_string(++n), c.folderOwner, kPlayers, c.folderMode);
    const fs::path ann = folder("ann-" + std::to_string(n), kAnn, kAnn, 0700);
    // Files of Ann's that would even load as a score table or a strategy.
    file(ann / "budget.csv", kShippedScores, kAnn, kAnn, 0600);
    file(ann / "thesis.txt", "thesis\r\n", kAnn, kAnn, 0600);
    file(ann / "THESIS.KST", "thesis\r\n", kAnn, kAnn, 0600);
    if (c.saveAs != nullptr) file(game / "CARDVALE.HST", kShippedScores, kAnn, kPlayers, 0664);
    fs::create_symlink(ann / c.target, game / c.planted);
    link(game / c.planted, kBob, kBob);  // Bob's link
    Played played;
    if (c.saveAs == nullptr) {
      played = playOneHand(as(kAnn, kAnn, players, game));
    } else {
      GameInTmux tmux(80, 25, false, "", as(kAnn, kAnn, players, game), program_);
      ASSERT_TRUE(tmux.answerOpeningQuestions("100", "5", "2"));
      ASSERT_TRUE(tmux.answerStrategy("1", "1000", "17", c.saveAs));
      endGame(tmux, played);
    }
    EXPECT_NE(played.screens.find(c.ended), std::string::npos) << played.screens;
    EXPECT_EQ(played.status, "1\n");
    EXPECT_TRUE(played.restored);
    EXPECT_EQ(readFile(ann / "budget.csv"), kShippedScores);
    EXPECT_EQ(readFile(ann / "thesis.txt"), "thesis\r\n");
    EXPECT_EQ(readFile(ann / "THESIS.KST"), "thesis\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(ann), {}), 3);
    EXPECT_EQ(std::distance(fs::directory_iterator(game), {}), c.saveAs == nullptr ? 1 : 2);
  }
}

// The administrator's links are followed wherever they are: a link of root's in a folder of
// Bob's leads Ann's game to the table root keeps for the players.
TEST_F(SaveLayoutsAsUsersTest, RootsLinkIsFollowed) {
  const fs::path tables = folder("tables", 0, kPlayers, 02775);
  file(tables / "CARDVALE.HST", kShippedScores, 0, kPlayers, 0664);
  const fs::path game = folder("bobs", kBob, kPlayers, 02775);
  fs::create_symlink(tables / "CARDVALE.HST", game / "CARDVALE.HST");
  link(game / "CARDVALE.HST", 0, 0);
  const Played played = playOneHand(as(kAnn, kAnn, std::to_string(kPlayers), game));
  EXPECT_EQ(played.status, "0\n") << played.screens;
  EXPECT_EQ(firstLine(tables / "CARDVALE.HST"), " 1 ");
  EXPECT_TRUE(fs::is_symlink(game / "CARDVALE.HST"));
}

// In a folder the players may write but not list, drafts have names of the player's own, so
// that the one a killed save left is found and removed by the next save, score file and strategy
// file alike; the saves themselves leave none. The files are Ann's, so that her drafts may stand
// in for them (root's table she writes in place).
TEST_F(SaveLayoutsAsUsersTest, DraftsInAFolderThatMayNotBeListedAreFoundAgain) {
  const fs::path game = folder("unlisted", 0, kPlayers, 02730);
  file(game / "CARDVALE.HST", kShippedScores, kAnn, kPlayers, 0660);
  file(game / "T.KST", "old\r\n", kAnn, kPlayers, 0660);
  const std::string left[] = {(game / draftName("CARDVALE.HST", kAnn, 0)).string(),
                              (game / draftName("S.KST", kAnn, kDraftSlots - 1)).string()};
  // Bob's draft of the same name is not Ann's to remove.
  const std::string bobs = (game / draftName("CARDVALE.HST", kBob, 0)).string();
  for (const std::string& draft : {left[0], left[1], bobs}) {
    file(draft, "killed\r\n", draft == bobs ? kBob : kAnn, kPlayers, 0600);
  }
  EXPECT_NE(left[0], bobs);
  // Drafts of Ann's that saves going on hold, at every one of her names for T.KST: they stay,
  // and the strategy file they are drafts of is written in place instead.
  std::vector<std::string> held;
  std::vector<FileDescriptor> holds;
  for (int slot = 0; slot < kDraftSlots; ++slot) {
    held.push_back((game / draftName("T.KST", kAnn, slot)).string());
    file(held.back(), "saving\r\n", kAnn, kPlayers, 0600);
    holds.emplace_back(::open(held.back().c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_EQ(::flock(holds.back().get(), LOCK_EX | LOCK_NB), 0);
  }
  struct stat scoresBefore {};
  struct stat strategyBefore {};
  ASSERT_EQ(::stat((game / "CARDVALE.HST").c_str(), &scoresBefore), 0);
  ASSERT_EQ(::stat((game / "T.KST").c_str(), &strategyBefore), 0);
  GameInTmux tmux(80, 25, false, "", as(kAnn, kAnn, std::to_string(kPlayers), game), program_);
  ASSERT_TRUE(tmux.answerOpeningQuestions("100", "5", "2"));
  ASSERT_TRUE(tmux.answerStrategy("1", "1000", "17", "s"));
  Played played;
  endGame(tmux, played);
  EXPECT_EQ(played.status, "0\n") << played.screens;
  EXPECT_EQ(firstLine(game / "CARDVALE.HST"), " 1 ");
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(game)) names.insert(entry.path().string());
  std::set<std::string> expected{(game / "CARDVALE.HST").string(), (game / "S.KST").string(),
                                 (game / "T.KST").string(), bobs};
  expected.insert(held.begin(), held.end());
  EXPECT_EQ(names, expected);
  // The score file through a draft of Ann's own name, renamed over it.
  struct stat scoresAfter {};
  ASSERT_EQ(::stat((game / "CARDVALE.HST").c_str(), &scoresAfter), 0);
  EXPECT_NE(scoresAfter.st_ino, scoresBefore.st_ino);

  GameInTmux again(80, 25, false, "", as(kAnn, kAnn, std::to_string(kPlayers), game), program_);
  ASSERT_TRUE(again.answerOpeningQuestions("100", "5", "2"));
  ASSERT_TRUE(again.answerStrategy("1", "1000", "17", "t"));
  Played second;
  endGame(again, second);
  EXPECT_EQ(second.status, "0\n") << second.screens;
  for (const std::string& draft : held) EXPECT_EQ(readFile(draft), "saving\r\n");
  struct stat strategyAfter {};
  ASSERT_EQ(::stat((game / "T.KST").c_str(), &strategyAfter), 0);
  EXPECT_EQ(strategyAfter.st_ino, strategyBefore.st_ino);
  EXPECT_NE(readFile(game / "T.KST"), "old\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(game), {}), 4 + kDraftSlots);
}

TEST_F(SaveLayoutsAsUsersTest, EveryNameOfALinkedFileSeesTheSave) {
  struct Case {
    const char* what;
    bool hard;
  };
  const Case cases[] = {{"a second hard link", true}, {"a symbolic link", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path other =
        folder(std::string("other-") + (c.hard ? "hard" : "soft"), kAnn, kAnn, 0755);
    const fs::path game =
        folder(std::string("game-") + (c.hard ? "hard" : "soft"), kAnn, kAnn, 0755);
    file(other / "SCORES", kShippedScores, kAnn, kAnn, 0644);
    if (c.hard) {
      fs::create_hard_link(other / "SCORES", game / "CARDVALE.HST");
    } else {
      fs::create_symlink(other / "SCORES", game / "CARDVALE.HST");
      link(game / "CARDVALE.HST", kAnn, kAnn);
    }
    const Played played = playOneHand(as(kAnn, kAnn, "", game));
    EXPECT_EQ(played.status, "0\n");
    EXPECT_EQ(firstLine(game / "CARDVALE.HST"), " 1 ");
    EXPECT_EQ(firstLine(other / "SCORES"), " 1 ");
    EXPECT_EQ(fs::is_symlink(game / "CARDVALE.HST"), !c.hard);
    if (c.hard) {
      EXPECT_EQ(fs::hard_link_count(other / "SCORES"), 2u);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(game), {}), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(other), {}), 1);
  }
}

// The game itself, not the test, ignores SIGXFSZ: its shell takes the signal's default action.
bool ignoresFileSizeSignal(const std::string& pid) {
  std::istringstream status(readFile("/proc/" + pid + "/status"));
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigIgn:", 0) == 0) {
      const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
      return (mask >> (SIGXFSZ - 1)) & 1;
    }
  }
  return false;
}

TEST_F(SaveLayoutsTest, AFileSizeLimitEndsOnError61AtTheStep) {
  // Every score is out of reach and the net total too large to move, so the file written is
  // known: " 1 " (5 bytes with CR LF), " 1E+20 " (14), "Ann" (19), " 1E+20 " (28), "Ann" ...
  const std::string old = scoreFile(" 0 ", " 1E+20 ", "Ann", " 1E+20 ");
  struct Case {
    int limit;
    int step;
  };
  const Case cases[] = {{0, 5000}, {5, 5000}, {14, 5020}, {16, 5020}, {23, 5030}, {28, 5020}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    const fs::path game = folder("limit-" + std::to_string(c.limit), self_, selfGroup_, 0755);
    file(game / "CARDVALE.HST", old, self_, selfGroup_, 0644);
    GameInTmux tmux(
        80, 25, false, "",
        "prlimit --fsize=" + std::to_string(c.limit) + " env -C '" + game.string() + "'");
    ASSERT_TRUE(tmux.answerOpeningQuestions("20", "5", "1"));
    ASSERT_TRUE(tmux.screenShows("SPACE to stick"));
    EXPECT_FALSE(ignoresFileSizeSignal(tmux.show("#{pane_pid}")));
    EXPECT_TRUE(ignoresFileSizeSignal(std::to_string(tmux.gamePid())));
    tmux.keys("Space");
    ASSERT_TRUE(tmux.screenShows("Q to quit"));
    tmux.keys("q");
    Played played;
    endGame(tmux, played);
    const std::string ended = " ERR  61  --- ERL  " + std::to_string(c.step);
    EXPECT_NE(played.screens.find(ended), std::string::npos) << played.screens;
    EXPECT_EQ(played.status, "1\n");
    EXPECT_TRUE(played.restored);
    EXPECT_EQ(readFile(game / "CARDVALE.HST"), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(game), {}), 1);
  }
}

// A file with a second hard link is rewritten in place: under a size limit below the new
// table, longer or shorter than the old, it is left exactly as it was, with code 61.
TEST_F(SaveLayoutsTest, AFileSizeLimitLeavesAFileRewrittenInPlaceAsItWas) {
  struct Case {
    const char* what;
    const char* file;
    std::string old;
    int limit;
    const char* ended;
  };
  // The shipped table read and saved again is as long as it, junk after its 42 lines dropped; a
  // table of empty names is saved with the default names, far longer.
  const std::string junk(2000, 'j');
  std::string shortStrategy;
  std::string longStrategy;
  for (int item = 1; item <= 14; ++item) {
    shortStrategy += "1\r\n";
    longStrategy += std::string(30, 'x') + "\r\n";
  }
  const Case cases[] = {
      {"a shorter score table", "CARDVALE.HST", kShippedScores + junk, 0,
       " ERR  61  --- ERL  5050"},
      {"a shorter score table", "CARDVALE.HST", kShippedScores + junk, 200,
       " ERR  61  --- ERL  5050"},
      {"a longer score table", "CARDVALE.HST", scoreFile(" 0 ", " 0 ", "", " 0 "), 200,
       " ERR  61  --- ERL  5050"},
      {"a shorter strategy", "S.KST", longStrategy, 50, " ERR  61  --- ERL  3200"},
      {"a longer strategy", "S.KST", shortStrategy, 50, " ERR  61  --- ERL  3200"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SCOPED_TRACE(c.limit);
    const fs::path game = folder("in-place-" + std::to_string(++n), self_, selfGroup_, 0755);
    file(game / c.file, c.old, self_, selfGroup_, 0644);
    fs::create_hard_link(game / c.file, game / "SECOND");
    if (std::string(c.file) != "CARDVALE.HST") {
      file(game / "CARDVALE.HST", kShippedScores, self_, selfGroup_, 0644);
    }
    GameInTmux tmux(
        80, 25, false, "",
        "prlimit --fsize=" + std::to_string(c.limit) + " env -C '" + game.string() + "'");
    Played played;
    if (std::string(c.file) == "CARDVALE.HST") {
      ASSERT_TRUE(tmux.answerOpeningQuestions("20", "5", "1"));
      ASSERT_TRUE(tmux.screenShows("SPACE to stick"));
      tmux.keys("Space");
      ASSERT_TRUE(tmux.screenShows("Q to quit"));
      tmux.keys("q");
    } else {
      ASSERT_TRUE(tmux.answerOpeningQuestions("100", "5", "2"));
      ASSERT_TRUE(tmux.answerStrategy("1", "1000", "17", "s"));
    }
    endGame(tmux, played);
    EXPECT_NE(played.screens.find(c.ended), std::string::npos) << played.screens;
    EXPECT_EQ(played.status, "1\n");
    EXPECT_EQ(readFile(game / c.file), c.old);
    EXPECT_EQ(fs::hard_link_count(game / c.file), 2u);
    EXPECT_EQ(std::distance(fs::directory_iterator(game), {}),
              std::string(c.file) == "CARDVALE.HST" ? 2 : 3);
  }
}

// On a full ext4 disk a hard-linked score table, rewritten in place, that needs one block more
// than it has: the save is refused with code 61 and leaves the file byte for byte as it was, its
// length too.
TEST_F(SaveLayoutsTest, AFullExt4DiskLeavesAFileRewrittenInPlaceAsItWas) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: mounts an ext4 image on a loop device";
  const std::string tools = "PATH=\"$PATH:/usr/sbin:/sbin\" ";
  if (std::system((tools + "command -v mkfs.ext4 >/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "mkfs.ext4 is not installed (Debian: e2fsprogs)";
  }
  const fs::path image = root_ / "disk.img";
  const fs::path disk = root_ / "disk";
  fs::create_directory(disk);
  std::ofstream(image).close();
  fs::resize_file(image, 4 << 20);
  ASSERT_EQ(std::system((tools + "mkfs.ext4 -q -F -b 4096 -m 0 '" + image.string() + "'").c_str()),
            0);
  if (std::system(
          ("mount -o loop '" + image.string() + "' '" + disk.string() + "' 2>/dev/null").c_str()) !=
      0) {
    GTEST_SKIP() << "cannot mount an ext4 image on a loop device here";
  }
  struct Unmount {
    const fs::path& disk;
    ~Unmount() { std::system(("umount '" + disk.string() + "'").c_str()); }
  } unmount{disk};
  // Twenty entries far below any game's profit, the last of a short name: the game's own entry
  // takes the first place and the table grows past the one block of 4,096 bytes it fills.
  const auto tableWith = [](std::size_t firstName) {
    return testing::scoreFileText([&](ScoreItem item, std::size_t place) -> std::string {
      if (item == ScoreItem::GamesPlayed || item == ScoreItem::PlayersNet) return " 0 ";
      // Each entry pushed down a place, the last one out.
      if (item == ScoreItem::Score) return "-" + std::to_string(900 + place) + " ";
      if (place == kScorePlaces) return "Z";
      return std::string(place == 1 ? firstName : 205, 'n');
    });
  };
  const std::string table = tableWith(205 + 4092 - tableWith(205).size());
  ASSERT_EQ(table.size(), 4092u);
  file(disk / "CARDVALE.HST", table, self_, selfGroup_, 0644);
  fs::create_hard_link(disk / "CARDVALE.HST", disk / "SECOND.HST");
  {
    const FileDescriptor filler(
        ::open((disk / "FILLER").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    ASSERT_TRUE(filler.valid());
    const std::string block(4096, 'f');
    while (::write(filler.get(), block.data(), block.size()) > 0) {
    }
    ::fsync(filler.get());
  }
  const Played played = playOneHand("env -C '" + disk.string() + "'");
  EXPECT_NE(played.screens.find(" ERR  61  --- ERL  5050"), std::string::npos) << played.screens;
  EXPECT_EQ(played.status, "1\n");
  EXPECT_EQ(readFile(disk / "CARDVALE.HST"), table);
  EXPECT_EQ(fs::file_size(disk / "CARDVALE.HST"), 4092u);
  EXPECT_EQ(fs::hard_link_count(disk / "CARDVALE.HST"), 2u);
}

// The built game in an 80x24 window, at its end, waits for another game that holds the score
// file: it says so on a row the window shows, and once the other lets go it counts the game.
TEST_F(SaveLayoutsTest, AWaitingGameSaysSoAndCountsWhenTheOtherFinishes) {
  const fs::path game = folder("waits", self_, selfGroup_, 0755);
  file(game / "CARDVALE.HST", kShippedScores, self_, selfGroup_, 0644);
  int ready[2];
  int release[2];
  // Not inherited by the game and its tmux server, so the holder sees its end closed.
  ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(release, O_CLOEXEC), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    ::close(ready[0]);
    ::close(release[1]);
    if (::chdir(game.c_str()) != 0) ::_exit(1);
    ScoreFileLock lock;
    (void)::write(ready[1], "x", 1);
    char byte;
    (void)::read(release[0], &byte, 1);  // returns when the test closes its end
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);
  const auto letGo = [&] {
    if (release[1] < 0) return;
    ::close(release[1]);
    release[1] = -1;
    ::waitpid(holder, nullptr, 0);
  };
  {
    GameInTmux tmux(80, 24, false, "", "env -C '" + game.string() + "'");
    EXPECT_TRUE(tmux.answerOpeningQuestions("20", "5", "1"));
    EXPECT_TRUE(tmux.screenShows("SPACE to stick"));
    tmux.keys("Space");
    EXPECT_TRUE(tmux.screenShows("Q to quit"));
    tmux.keys("q");
    const std::string message = " Another game is using the score file - please wait.";
    EXPECT_TRUE(tmux.screenShows(message));
    EXPECT_EQ(tmux.row(24), message);
    EXPECT_EQ(tmux.screen().find("games played to date"), std::string::npos);
    letGo();
    EXPECT_TRUE(tmux.screenShows("games played to date"));
    EXPECT_EQ(tmux.row(24), "");
    Played played;
    endGame(tmux, played);
    EXPECT_EQ(played.status, "0\n");
  }
  letGo();
  EXPECT_EQ(firstLine(game / "CARDVALE.HST"), " 1 ");
}

// Root without the capability for trusted.* attributes (root in a container, say) cannot see
// them, so a draft of its would drop them: it writes the file in place, keeping every one.
TEST_F(SaveLayoutsTest, RootThatCannotSeeTrustedAttributesKeepsThem) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: sets trusted.* attributes";
  if (std::system("command -v setpriv >/dev/null") != 0) {
    GTEST_SKIP() << "setpriv is not installed (Debian: util-linux)";
  }
  const fs::path game = folder("trusted", self_, selfGroup_, 0755);
  file(game / "CARDVALE.HST", kShippedScores, self_, selfGroup_, 0644);
  const fs::path score = game / "CARDVALE.HST";
  if (::setxattr(score.c_str(), "trusted.cardvale", "kept", 4, 0) != 0) {
    GTEST_SKIP() << "this file system has no trusted.* attributes";
  }
  const bool user = ::setxattr(score.c_str(), "user.cardvale", "also", 4, 0) == 0;
  struct stat before {};
  ASSERT_EQ(::stat(score.c_str(), &before), 0);
  const Played played = playOneHand(
      "setpriv --inh-caps=-sys_admin --bounding-set=-sys_admin env -C '" + game.string() + "'");
  EXPECT_EQ(played.status, "0\n") << played.screens;
  EXPECT_EQ(firstLine(score), " 1 ");
  char value[16] = {};
  EXPECT_EQ(::getxattr(score.c_str(), "trusted.cardvale", value, sizeof value), 4);
  EXPECT_STREQ(value, "kept");
  if (user) {
    char also[16] = {};
    EXPECT_EQ(::getxattr(score.c_str(), "user.cardvale", also, sizeof also), 4);
    EXPECT_STREQ(also, "also");
  }
  struct stat after {};
  ASSERT_EQ(::stat(score.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(std::distance(fs::directory_iterator(game), {}), 1);
}

TEST_F(SaveLayoutsTest, AScoreFileThatIsNoFileEndsOnError68AtOnce) {
  struct Case {
    const char* what;
    const char* folder;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"a named pipe", "fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"a link to /dev/zero", "zero",
       [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path game = folder(c.folder, self_, selfGroup_, 0755);
    c.make(game / "CARDVALE.HST");
    const auto started = std::chrono::steady_clock::now();
    const Played played = playOneHand("env -C '" + game.string() + "'");
    EXPECT_NE(played.screens.find(" ERR  68  --- ERL  5100"), std::string::npos) << played.screens;
    EXPECT_EQ(played.status, "1\n");
    EXPECT_TRUE(played.restored);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_EQ(std::distance(fs::directory_iterator(game), {}), 1);
  }
}

// The peak of the process's resident memory, in kB (VmHWM); -1 when it cannot be read.
long peakResidentKb(pid_t pid) {
  std::istringstream status(readFile("/proc/" + std::to_string(pid) + "/status"));
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// A score file with a name of 64 MB in it (under a limit on memory) or of 2 GB of NUL bytes: the
// error screen at once, with code 62 at the first name, in a few MB of memory, the terminal
// restored and the file untouched.
TEST_F(SaveLayoutsTest, AHugeScoreFileEndsOnError62AtOnce) {
  struct Case {
    const char* what;
    const char* limit;  // the command the game runs under
    std::function<void(const fs::path&)> make;
    std::uintmax_t size;
  };
  const Case cases[] = {
      {"a name of 64 MB", "prlimit --as=100000000",
       [](const fs::path& p) {
         std::ofstream out(p, std::ios::binary);
         out << " 1 \r\n 0 \r\n" << std::string(64 << 20, 'x') << "\r\n";
       },
       std::uintmax_t{(64 << 20) + 12}},
      {"2 GB of NUL bytes", "",
       [](const fs::path& p) {
         std::ofstream(p, std::ios::binary).close();
         fs::resize_file(p, std::uintmax_t{2} << 30);
       },
       std::uintmax_t{2} << 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
#if defined(__SANITIZE_ADDRESS__)
    if (c.limit[0] != '\0') {
      std::printf(
          "skipped: %s: a game built with AddressSanitizer cannot start under a limit on "
          "memory\n",
          c.what);
      continue;
    }
#endif
    const fs::path game = folder(c.what[0] == 'a' ? "name" : "nul", self_, selfGroup_, 0755);
    c.make(game / "CARDVALE.HST");
    GameInTmux tmux(80, 25, false, "", std::string(c.limit) + " env -C '" + game.string() + "'");
    ASSERT_TRUE(tmux.answerOpeningQuestions("20", "5", "1"));
    ASSERT_TRUE(tmux.screenShows("SPACE to stick"));
    tmux.keys("Space");
    ASSERT_TRUE(tmux.screenShows("Q to quit"));
    const auto quit = std::chrono::steady_clock::now();
    tmux.keys("q");
    ASSERT_TRUE(tmux.screenShows(" ERR  62  --- ERL  5120"));
    EXPECT_LT(std::chrono::steady_clock::now() - quit, std::chrono::seconds(1));
    const long peak = peakResidentKb(tmux.gamePid());
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 50 * 1024);
    Played played;
    endGame(tmux, played);
    EXPECT_EQ(played.status, "1\n");
    EXPECT_TRUE(played.restored);
    EXPECT_EQ(fs::file_size(game / "CARDVALE.HST"), c.size);
    EXPECT_EQ(std::distance(fs::directory_iterator(game), {}), 1);
  }
}

// Files are read as far as their items go: the shipped score file with comment lines after its
// 42 items (to 65,537 bytes, or 2 GB more of NUL bytes) is read and the game counted, and the
// save leaves the 42 items alone, the file cut to them whether it is replaced or, hard-linked,
// rewritten in place. A strategy file with lines after its 14 items loads too.
TEST_F(SaveLayoutsTest, FilesWithTextAfterTheirItemsAreRead) {
  std::string comments = kShippedScores;
  for (int line = 1; comments.size() < 65537; ++line) {
    comments += "; a comment line after the table, number " + std::to_string(line) + "\r\n";
  }
  comments.resize(65537);
  struct Case {
    const char* what;
    std::uintmax_t sparseTo;  // NUL bytes up to this size, 0 for none
    bool hardLinked;
  };
  const Case cases[] = {{"comments to 65,537 bytes", 0, false},
                        {"comments, hard-linked", 0, true},
                        {"2 GB of NUL bytes after them", std::uintmax_t{2} << 30, false},
                        {"2 GB of NUL bytes, hard-linked", std::uintmax_t{2} << 30, true}};
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path game = folder("long" + std::to_string(++index), self_, selfGroup_, 0755);
    file(game / "CARDVALE.HST", comments, self_, selfGroup_, 0644);
    if (c.sparseTo > 0) fs::resize_file(game / "CARDVALE.HST", c.sparseTo);
    if (c.hardLinked) fs::create_hard_link(game / "CARDVALE.HST", game / "OTHER.HST");
    const auto started = std::chrono::steady_clock::now();
    const Played played = playOneHand("env -C '" + game.string() + "'");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_EQ(played.status, "0\n");
    EXPECT_NE(played.screens.find("1  games played to date"), std::string::npos) << played.screens;
    const std::string saved = readFile(game / "CARDVALE.HST");
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 42);
    EXPECT_EQ(saved.find("comment"), std::string::npos);
    EXPECT_EQ(saved.find('\0'), std::string::npos);
    EXPECT_EQ(firstLine(game / "CARDVALE.HST"), " 1 ");
    if (c.hardLinked) {
      EXPECT_EQ(readFile(game / "OTHER.HST"), saved);
    }
  }
  // The strategy: saved by a game, lines added after its items, loaded by the next.
  const fs::path game = folder("strategy", self_, selfGroup_, 0755);
  file(game / "CARDVALE.HST", kShippedScores, self_, selfGroup_, 0644);
  {
    GameInTmux tmux(80, 25, false, "", "env -C '" + game.string() + "'");
    ASSERT_TRUE(tmux.answerOpeningQuestions("100", "5", "2"));
    ASSERT_TRUE(tmux.answerStrategy("1", "150", "17", "LONG"));
    ASSERT_TRUE(tmux.screenShows("cash in your chips!", 30));
    Played played;
    endGame(tmux, played);
    EXPECT_EQ(played.status, "0\n");
  }
  std::string strategy = readFile(game / "LONG.KST");
  while (strategy.size() < 65537) strategy += "; a note after the strategy\r\n";
  std::ofstream(game / "LONG.KST", std::ios::binary) << strategy;
  GameInTmux tmux(80, 25, false, "", "env -C '" + game.string() + "'");
  ASSERT_TRUE(tmux.answerOpeningQuestions("100", "5", "2"));
  ASSERT_TRUE(tmux.screenShows("Yes (Y) or No (N) ?"));
  tmux.keys("y Enter");
  ASSERT_TRUE(tmux.screenShows("Enter filename for strategy to load:"));
  tmux.keys("LONG Enter");
  EXPECT_TRUE(tmux.screenShows(" loaded in."));
  EXPECT_EQ(tmux.screen().find("ERR"), std::string::npos);
  Played played;
  endGame(tmux, played);
  EXPECT_EQ(played.status, "0\n");
  EXPECT_EQ(firstLine(game / "CARDVALE.HST"), " 2 ");
}

TEST_F(SaveLayoutsTest, AHugeNumberInTheScoreFileIsTheLargestFloat) {
  const fs::path game = folder("game", self_, selfGroup_, 0755);
  file(game / "CARDVALE.HST", scoreFile(" 1E39 ", "-1E39 ", "Ann", " 0 "), self_, selfGroup_, 0644);
  const Played played = playOneHand("env -C '" + game.string() + "'");
  EXPECT_EQ(played.status, "0\n");
  EXPECT_NE(played.screens.find("3.402823E+38  games played to date the casino is £"),
            std::string::npos)
      << played.screens;
  const std::string saved = readFile(game / "CARDVALE.HST");
  EXPECT_EQ(saved.substr(0, 32), " 3.402823E+38 \r\n-3.402823E+38 \r\n");
}

TEST_F(SaveLayoutsTest, AHugeWalkAwayLevelIsTheLargestFloat) {
  const fs::path game = folder("game", self_, selfGroup_, 0755);
  file(game / "CARDVALE.HST", kShippedScores, self_, selfGroup_, 0644);
  GameInTmux tmux(80, 25, false, "", "env -C '" + game.string() + "'");
  ASSERT_TRUE(tmux.answerOpeningQuestions("100", "5", "2"));
  ASSERT_TRUE(tmux.answerStrategy("1", "1e40", "17", "HUGE"));
  ASSERT_TRUE(tmux.screenShows("cash in your chips!", 30));
  Played played;
  endGame(tmux, played);
  EXPECT_EQ(played.status, "0\n");
  std::istringstream lines(readFile(game / "HUGE.KST"));
  std::string line;
  for (int item = 1; item <= 3; ++item) std::getline(lines, line);
  EXPECT_EQ(line, " 3.402823E+38 \r");
  EXPECT_EQ(firstLine(game / "CARDVALE.HST"), " 1 ");
}

}  // namespace
}  // namespace cardvale
