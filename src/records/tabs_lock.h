#pragma once
// In a web page, the lock that the page's tabs share over the browser's storage, as processes
// share a folder: held from the load of a file to its save, it keeps another tab from saving
// meanwhile, and a tab that takes it first reads what other tabs stored. Elsewhere it holds
// nothing: processes meet on the files themselves.
namespace cardvale {

class TabsLock {
 public:
  TabsLock() = default;
  ~TabsLock() { release(); }
  TabsLock(const TabsLock&) = delete;
  TabsLock& operator=(const TabsLock&) = delete;

  // Waits up to ten seconds for the other tabs, then raises code 70 at the current step.
  void acquire();
  // Lets the other tabs go on; releasing twice does nothing.
  void release();

 private:
  bool held_ = false;
};

}  // namespace cardvale
