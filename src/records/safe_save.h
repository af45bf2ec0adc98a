#pragma once
// Saving a file so that a failure, or a kill, leaves it whole, old or new. The new contents go to
// a draft beside the old file, which is renamed over it at the end. Where no draft can stand in
// for the file (none can be made beside it, it would lose the file's group or mode, or the file
// has other names), the contents are gathered and the file itself is rewritten with them at the
// end, in one write. In the browser every file is rewritten so, since its storage keeps a save
// whole by itself.
#include <string>
#include <string_view>

#include "core/file_descriptor.h"
#include "records/file_identity.h"
#include "records/trusted_links.h"

namespace cardvale {

class SafeSave {
 public:
  SafeSave() = default;
  // A save not finished is thrown away, the old file kept.
  ~SafeSave() { discard(); }
  SafeSave(const SafeSave&) = delete;
  SafeSave& operator=(const SafeSave&) = delete;

  // Starts a save of the file at target, a name whose links were followed, made if it is
  // missing; the codes are those of opening the file for writing. Given the file that was
  // loaded, it is refused with code 75, the file untouched, when the name now leads to another.
  void start(FollowedName target, FileIdentity loaded);
  // Adds the bytes to the new contents; a failure throws the save away and raises its code.
  void write(std::string_view bytes);
  // Puts the new contents in place of the old; a failure throws the save away, old file kept,
  // and raises its code.
  void finish();
  // Ends a save that did not complete: a draft is removed, and the old file stays as it was.
  void discard() noexcept;

  bool active() const { return file_.valid(); }

 private:
  void rewriteTargetInPlace();
  [[noreturn]] void fail(int code);

  FileDescriptor file_;       // the draft, or the file itself when it is rewritten in place
  FileDescriptor draftHold_;  // the draft again, holding its lock after file_ is closed
  FileDescriptor folder_;     // the folder of both, as the name's walk reached it
  std::string target_;        // the name in it of the file the new one replaces
  std::string draftName_;     // the draft's name while it is written; empty when written in place
  std::string contents_;      // all that was written: what finish() writes over a file in place
  FileIdentity expected_;     // the file that the new one must replace, where it is known
  FileIdentity replaced_;     // the file at the name when the save began
};

}  // namespace cardvale
