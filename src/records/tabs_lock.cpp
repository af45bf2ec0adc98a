#include "records/tabs_lock.h"

#include "core/run_error.h"
#include "records/record_file.h"

#if defined(__EMSCRIPTEN__)
// The browser's side (file_sync.js). 1: held; 0: this browser has no locks; -1: another tab
// held them for ten seconds.
extern "C" int cardvale_lock_storage();
extern "C" void cardvale_unlock_storage();
#endif

namespace cardvale {

void TabsLock::acquire() {
#if defined(__EMSCRIPTEN__)
  if (held_) return;
  const int result = cardvale_lock_storage();
  if (result < 0) raiseRunError(kPermissionDenied);  // another tab holds the files
  held_ = result > 0;
#endif
}

void TabsLock::release() {
#if defined(__EMSCRIPTEN__)
  if (held_) cardvale_unlock_storage();
#endif
  held_ = false;
}

}  // namespace cardvale
