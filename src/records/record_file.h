#pragma once
// A record file: a text file of items, one per line, each line ending in CR LF. Strategy files and
// the score file are written and read through it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/file_descriptor.h"
#include "core/run_error.h"
#include "records/file_identity.h"
#include "records/safe_save.h"

namespace cardvale {

// The name as the file is found on disk: cut to 255 characters, small letters of the file's own
// name made capitals, then spelt in UTF-8. A name that is empty or holds * or ?: code 64.
std::string diskName(std::string_view name);

class RecordFile {
 public:
  RecordFile() = default;
  // A file still open is closed; a draft that was never closed is thrown away, old file kept.
  ~RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens an existing file; reading starts at its first byte. A symbolic link anywhere in the
  // name is followed only when it is the player's or root's; another is refused with code 75.
  void openForReading(std::string_view name);
  // Starts a draft that replaces the named file when it is closed; where a draft cannot stand in
  // for the file, the file itself is rewritten at the close, in one write. Links as for reading.
  // Given the file that was loaded, the save is refused with code 75, the file the name leads to
  // untouched, when that is now another file.
  void openForWriting(std::string_view name, FileIdentity loaded = {});
  // Appends a text item and its CR LF.
  void writeText(std::string_view text);
  // Appends a number item in the 7-digit print form and its CR LF.
  void writeNumber(float value);
  // The next item as text (possibly empty).
  std::string readText();
  // The next item as a number; text that is not a number reads as 0 or its leading number.
  float readNumber();
  // Closes the file; a written draft then replaces the old file. Closing a closed file does
  // nothing.
  void close();

  bool isOpen() const { return reading_.valid() || save_.active(); }
  // The file open for reading.
  FileIdentity identity() const { return identity_; }

 private:
  void requireClosed() const;
  void requireReading() const;
  void requireWriting() const;
  int peekByte();
  void skipByte() { ++position_; }
  void startItem();
  void finishItem();

  FileDescriptor reading_;  // the file open for reading
  SafeSave save_;           // the file open for writing
  std::string path_;        // the file that is read, or that the written file replaces
  FileIdentity identity_;   // the file read
  std::array<unsigned char, 128> buffer_{};
  std::size_t bufferCount_ = 0;
  std::size_t position_ = 0;
  std::int64_t bufferOffset_ = 0;
  std::int64_t itemStart_ = 0;  // the file offset where the item being read began
};

}  // namespace cardvale
