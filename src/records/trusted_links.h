#pragma once
// Symbolic links that the game's files may be reached through. A link is followed only when it
// belongs to the player or to root, at every step of the name: the folders of a typed name too,
// and the links that a link leads to. Another user who may write in a folder, its owner
// included, cannot point the player's next save at a file of the player's.
#include <sys/types.h>

#include <string>

namespace cardvale {

struct FollowedName {
  enum class Result { Followed, Untrusted, TooManyLinks };
  std::string path;  // the name with every link followed: no part of it is a link, though its
                     // last parts may be missing
  Result result = Result::Followed;
};

// Follows the links of every part of the name, one after another, each checked as above.
FollowedName followTrustedLinks(const std::string& path);

// Opens a name that followTrustedLinks gave, refusing (ELOOP) a link at any part of it: one put
// in place of a folder since the name was followed is not gone through. Where the system cannot
// refuse so, an open that refuses a link at the last part only.
int openWithoutLinks(const std::string& path, int flags, mode_t mode = 0);

}  // namespace cardvale
