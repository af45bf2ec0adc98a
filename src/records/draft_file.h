#pragma once
// Drafts: the new contents of a file are written to a draft beside it, which is then renamed over
// it. A draft is hidden and carries the game's mark, ".NAME.cardvale-draft-" and six letters or
// digits, so that it is never a name a player would choose, and only such files are cleaned up.
// The six characters spell the user's number and one of a few slots, so that a user's saves
// make only names known beforehand: the clean-up looks at those alone, whatever else the folder
// holds, and finds the drafts of killed saves in a folder that may not be listed as well. A save
// holds an flock on its draft while it goes on; the system drops it when the save is killed, so
// a draft that can be locked is one that a killed save left.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>

#include "core/file_descriptor.h"

namespace cardvale {

// The mark between the file's name and the suffix.
inline constexpr std::string_view kDraftMark = ".cardvale-draft-";

// How many drafts of one file one user's saves may hold at once; a save that finds every one of
// them held by saves going on writes the file in place.
inline constexpr int kDraftSlots = 8;

// The name of this user's draft of the file (a name without a folder) in the slot, 0 to
// kDraftSlots - 1: the same at every save.
std::string draftName(std::string_view fileName, uid_t user, int slot);

// Whether the folder entry is by its name a draft of the named file (a name without a folder),
// any user's.
bool isDraftName(std::string_view entry, std::string_view fileName);

// A draft being written: its name in the folder, and its descriptor, which holds the draft's
// flock for as long as it is open.
struct Draft {
  FileDescriptor file;
  std::string name;
};

// Makes this user's draft of the file in the folder (a descriptor), mode 0600, in the first slot
// that no save going on holds, one that a killed save left being removed first; none (no
// descriptor, errno set) when every slot is held or no file can be made there.
Draft makeDraft(int folder, std::string_view fileName, std::chrono::seconds olderThan);

// Removes from the folder the drafts of the file that this user's killed saves left: at each of
// the user's slots, a regular file of this user's with one name that no save holds (where the
// file system has no locks, one not changed for the age given: a younger one may be another
// game's save going on). Anything else stays, and no other name in the folder is looked at.
void removeDrafts(int folder, std::string_view fileName,
                  std::chrono::seconds olderThan = std::chrono::seconds{0});

// How long a draft is left alone, where the file system has no locks, when no lock of the
// game's says that no save is going on.
inline constexpr std::chrono::seconds kStaleDraftAge{60};

}  // namespace cardvale
