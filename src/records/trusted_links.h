#pragma once
// Symbolic links that the game's files may be reached through. A link is followed only when it
// belongs to the player or to root, at every step of the name: the folders of a typed name too,
// and the links that a link leads to. Another user who may write in a folder, its owner
// included, cannot point the player's next save at a file of the player's.
//
// The name is walked a part at a time, each part looked up in the folder reached before it,
// through that folder's descriptor, and each link's owner checked on the link that is read: a
// folder of the name that a neighbour turns into a link meanwhile, or a link put in place of
// one just checked, leads nowhere else, on any kernel. The file is then opened by its own name
// in the last folder's descriptor.
#include <sys/types.h>

#include <string>

#include "core/file_descriptor.h"

namespace cardvale {

struct FollowedName {
  enum class Result { Followed, Untrusted, TooManyLinks };
  std::string path;  // the name with every link followed: no part of it is a link, though its
                     // last parts may be missing
  Result result = Result::Followed;
  FileDescriptor folder;  // the folder that holds the last part, as the walk reached it; none
                          // when a folder on the way is missing or may not be looked into
  std::string name;       // the last part, the file's own name in that folder
  int error = 0;          // why there is no folder: the errno of the part that stopped the walk
};

// Follows the links of every part of the name, one after another, each checked as above.
FollowedName followTrustedLinks(const std::string& path);

// Opens the file of a followed name in its folder, refusing a link there (ELOOP): -1 and errno
// when it cannot, the walk's own errno when the folder was not reached.
int openFollowed(const FollowedName& name, int flags, mode_t mode = 0);

// Opens a file in the folder by its own name, refusing a link there (ELOOP).
int openInFolder(int folder, const std::string& name, int flags, mode_t mode = 0);

}  // namespace cardvale
