/*
 * Enters the one folder that --shared plays in. enterSharedTable runs its checks in order, from
 * the folder and the group to the score file, and the first that fails leaves its reason in why.
 * The chdir comes midway because the checks after it use names relative to the folder. Success
 * ends by clearing the group bits of the umask, so 022 becomes 002, and the program started by
 * execv inherits that mask.
 */
#include "launcher/shared_table.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "install_paths.h"
#include "launcher/folder_choice.h"
#include "records/score_file.h"

namespace cardvale {

namespace {

// The player's login name, for the administrator's command; the number when it has none.
std::string playerName() {
  const struct passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr ? std::string(entry->pw_name) : std::to_string(::getuid());
}

// Whether this login has the group: joined later, it has it only from the next login.
bool hasGroupNow(gid_t group) {
  // POSIX leaves open whether getgroups lists the effective group, so that one is compared first.
  if (::getegid() == group) return true;
  // A size of 0 only asks how many groups there are; the second call fills a vector of that
  // length.
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int found = ::getgroups(count, groups.data());
  return found > 0 &&
         std::find(groups.begin(), groups.begin() + found, group) != groups.begin() + found;
}

// Reads the group database's list, not the groups this process holds; gr_mem ends with a null
// pointer.
bool isMember(const struct group& group, const std::string& name) {
  for (char** member = group.gr_mem; member != nullptr && *member != nullptr; ++member) {
    if (name == *member) return true;
  }
  return false;
}

}  // namespace

bool wantsSharedTable(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--shared") return true;
  }
  return false;
}

bool enterSharedTable(const std::string& scoreTemplate, std::string& why) {
  const std::string folder = kSharedFolder;
  const std::string groupName = kSharedGroup;
  const std::string scoreFile(kScoreFileName);
  // Asked first: the group's entry, which the next look-up may overwrite, is used last.
  const std::string name = playerName();
  const struct group* group = ::getgrnam(kSharedGroup);
  struct stat status {};
  if (group == nullptr || ::stat(kSharedFolder, &status) != 0 || !S_ISDIR(status.st_mode)) {
    why = "there is no shared table on this machine: ask the administrator to set up " + folder +
          " for group " + groupName + " (man 6 cardvale says how)";
    return false;
  }
  if (!hasGroupNow(group->gr_gid)) {
    // A name in the database whose process lacks the group needs only a new login; a name in
    // neither needs the administrator.
    why = isMember(*group, name)
              ? "you joined group " + groupName + " after you logged in: log in again to play " +
                    "on the shared table " + folder
              : "the shared table " + folder + " is for the members of group " + groupName +
                    ": ask the administrator to run 'adduser " + name + " " + groupName + "'";
    return false;
  }
  // A refusal after this step leaves the process in the shared folder.
  if (::chdir(kSharedFolder) != 0) {
    why = "cannot enter the shared table " + folder + ": " + std::strerror(errno);
    return false;
  }
  if (!startFolderHasScoreFile()) {
    why = "the shared table " + folder + " has no " + scoreFile +
          ": ask the administrator to copy " + scoreTemplate + " there, group " + groupName +
          ", mode 0660";
    return false;
  }
  // Tests the real user's rights; reading alone is not enough.
  if (::access(scoreFile.c_str(), R_OK | W_OK) != 0) {
    why = "cannot write the shared table " + folder + "/" + scoreFile + ": " +
          std::strerror(errno) + ": ask the administrator to give it to group " + groupName +
          ", mode 0660";
    return false;
  }
  if (scoreFileIsTemplate(".", scoreTemplate)) {
    why = "the shared table " + folder + " holds the score-file template " + scoreTemplate +
          ": ask the administrator to put a copy of it there instead";
    return false;
  }
  // The table is the group's to rewrite; so are the strategy files the members save beside it.
  ::umask(::umask(0) & ~static_cast<mode_t>(S_IRWXG));
  return true;
}

}  // namespace cardvale
