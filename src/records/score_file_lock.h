#pragma once
// Holds the score file's folder locked from the load of the score board to its save, so that two
// games ending at the same moment in one folder are both counted.
#include <string_view>

namespace cardvale {

class ScoreFileLock {
 public:
  // Waits until no other game holds the folder of the score file; then removes new files that
  // games killed while saving left behind. Holds nothing when the folder cannot be opened.
  ScoreFileLock();
  ~ScoreFileLock() { release(); }
  ScoreFileLock(const ScoreFileLock&) = delete;
  ScoreFileLock& operator=(const ScoreFileLock&) = delete;

  // Lets the next game go on; releasing twice does nothing.
  void release();
  bool held() const { return descriptor_ >= 0; }

 private:
  int descriptor_ = -1;
};

// Whether the name is one of the new files that a save of the score file writes before renaming
// it over the old one: the file's name, a point and six letters or digits.
bool isScoreFileDraft(std::string_view name);

}  // namespace cardvale
