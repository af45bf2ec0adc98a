#pragma once
// Drafts: the new contents of a file are written to a draft beside it, which is then renamed over
// it. A draft is hidden and carries the game's mark, ".NAME.cardvale-draft-" and six letters or
// digits, so that it is never a name a player would choose, and only such files are cleaned up.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>

namespace cardvale {

// The mark between the file's name and the unique suffix.
inline constexpr std::string_view kDraftMark = ".cardvale-draft-";

// The pattern for mkostemp of a draft of the file at path: same folder, the suffix XXXXXX.
std::string draftPattern(const std::string& path);

// The draft of the file at path in a folder that may not be listed: its name is always the same
// for the file and the user (the suffix spells the user's number), so that the next save of
// that user finds the one a killed save left, where no listing would show it.
std::string userDraftPath(const std::string& path, uid_t user);

// Whether the folder entry is by its name a draft of the named file (a name without a folder).
bool isDraftName(std::string_view entry, std::string_view fileName);

// Removes from the folder the drafts of the named file that this user's games left: regular
// files of the draft's exact name, owned by this user, and not changed for the age given (a
// younger one may be another game's save going on). Anything else stays. In a folder that may
// not be listed, the one draft of this user's name is looked at.
void removeDrafts(const std::string& folder, std::string_view fileName,
                  std::chrono::seconds olderThan = std::chrono::seconds{0});

// How long a draft is left alone where no lock says that no save is going on.
inline constexpr std::chrono::seconds kStaleDraftAge{60};

}  // namespace cardvale
