#pragma once
// Holds the score file's folder locked from the load of the score board to its save, so that two
// games ending at the same moment in one folder are both counted.
namespace cardvale {

class ScoreFileLock {
 public:
  // Waits until no other game holds the folder of the score file; then removes the drafts that
  // this user's games left when killed while saving. Holds nothing when the folder cannot be
  // opened.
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

}  // namespace cardvale
