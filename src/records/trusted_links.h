#pragma once
// Symbolic links that the game's files may be reached through. A link is followed only when it
// belongs to the player or to the owner of the folder that holds it, as the kernel's
// protected-symlinks rule does in sticky folders, here in every folder: another user who may
// write in a shared folder cannot point the player's next save at a file of the player's.
#include <string>

namespace cardvale {

struct FollowedName {
  enum class Result { Followed, Untrusted, TooManyLinks };
  std::string path;  // the name with every link followed: not a link, though perhaps missing
  Result result = Result::Followed;
};

// Follows the links of the name's last part, one after another, each checked as above.
FollowedName followTrustedLinks(const std::string& path);

}  // namespace cardvale
