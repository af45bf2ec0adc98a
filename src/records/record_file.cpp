#include "records/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "core/file_descriptor.h"
#include "core/line_parsing.h"
#include "core/number_forms.h"
#include "core/retry_on_interrupt.h"
#include "core/run_error.h"
#include "platform/cp437_glyphs.h"
#include "records/path_parts.h"
#include "records/system_error_codes.h"
#include "records/trusted_links.h"

namespace cardvale {

namespace {

constexpr std::size_t kMaxNameLength = 255;
constexpr std::size_t kMaxNumberItemLength = 255;
constexpr int kEndOfFileMark = 26;

// The longest text item read: longer than any the game writes, a name of 255 characters with the
// automatic player's mark, the strategy file's name and the year (529 bytes).
constexpr std::size_t kMaxTextLength = 1024;
// The most bytes of the file that one item may take, the blanks, TABs and line feeds around it
// included, which the item does not keep: a file of nothing else is not read to its end.
constexpr std::int64_t kMaxItemSpan = 64 * 1024;

// Adds a byte to a text item; one longer than the game writes makes the file not one of its own.
void collect(std::string& text, int byte) {
  if (text.size() == kMaxTextLength) raiseRunError(kInputPastEnd);
  text.push_back(static_cast<char>(byte));
}

// The name with its links followed, where each may be trusted; else code 75.
FollowedName followedName(const std::string& path) {
  FollowedName followed = followTrustedLinks(path);
  if (followed.result != FollowedName::Result::Followed) raiseRunError(kPathAccessError);
  return followed;
}

}  // namespace

// The directory part keeps its case, since directories are case-sensitive.
std::string diskName(std::string_view name) {
  name = name.substr(0, std::min(name.size(), kMaxNameLength));
  if (name.empty() || name.find_first_of("*?") != std::string_view::npos) {
    raiseRunError(kBadFileName);
  }
  std::string path(name);
  const std::size_t slash = path.rfind('/');
  for (std::size_t i = slash == std::string::npos ? 0 : slash + 1; i < path.size(); ++i) {
    if (path[i] >= 'a' && path[i] <= 'z') path[i] = static_cast<char>(path[i] - 'a' + 'A');
  }
  return cp437FileName(path);
}

void RecordFile::requireClosed() const {
  if (isOpen()) raiseRunError(kFileAlreadyOpen);
}

// A read on a file not open for reading.
void RecordFile::requireReading() const {
  if (!reading_.valid()) raiseRunError(kBadFileMode);
}

// A write on a file not open for writing.
void RecordFile::requireWriting() const {
  if (!save_.active()) raiseRunError(kBadFileMode);
}

void RecordFile::openForReading(std::string_view name) {
  requireClosed();
  std::string path = diskName(name);
  const FollowedName file = followedName(path);
  // Without blocking: a named pipe would wait for a writer for ever. No further link: one put in
  // place since the links were checked is refused.
  FileDescriptor opened(
      retryOnInterrupt([&] { return openFollowed(file, O_RDONLY | O_NONBLOCK | O_CLOEXEC); }));
  if (!opened.valid()) {
    const int error = errno;
    // Missing from a folder that is there.
    if (error == ENOENT && file.folder.valid()) raiseRunError(kFileNotFound);
    raiseRunError(openFailureCode(error));
  }
  struct stat status {};
  if (::fstat(opened.get(), &status) != 0) raiseRunError(transferFailureCode(errno));
  // Only an ordinary file is read: a device such as /dev/zero never ends, a pipe may never speak.
  if (!S_ISREG(status.st_mode)) {
    raiseRunError(S_ISDIR(status.st_mode) ? kPathAccessError : kDeviceUnavailable);
  }
  identity_ = identityOf(status);
  reading_ = std::move(opened);
  path_ = std::move(path);
  bufferCount_ = 0;
  position_ = 0;
  bufferOffset_ = 0;
  itemStart_ = 0;
}

void RecordFile::openForWriting(std::string_view name, FileIdentity loaded) {
  requireClosed();
  std::string path = diskName(name);
  if (!directoryExists(folderOf(path))) raiseRunError(kPathNotFound);
  // Write through a link: save the file it names (made there if it is missing), and keep the
  // link.
  save_.start(followedName(path), loaded);
  path_ = std::move(path);
}

// A text that would not read back as itself as it stands (a comma, a line end, TAB, byte 26 or a
// leading quote) goes within double quotes, so that it reads back whole and the items
// after it stay in step. A double quote inside such a text cannot be quoted: it becomes ' there.
void RecordFile::writeText(std::string_view text) {
  requireWriting();
  const std::size_t first = text.find_first_not_of(' ');  // blanks before an item are skipped
  const bool plain = text.find_first_of(",\r\n\t\x1a") == std::string_view::npos &&
                     (first == std::string_view::npos || text[first] != '"');
  if (plain) {
    save_.write(text);
  } else {
    std::string quoted(text);
    std::replace(quoted.begin(), quoted.end(), '"', '\'');
    save_.write("\"" + quoted + "\"");
  }
  save_.write("\r\n");
}

void RecordFile::writeNumber(float value) {
  requireWriting();
  std::string item;
  try {
    item = formatNumber(value, 7) + " ";
  } catch (...) {
    save_.discard();
    throw;
  }
  save_.write(item);
  save_.write("\r\n");
}

void RecordFile::close() {
  if (reading_.valid()) {
    reading_.reset();
  } else if (save_.active()) {
    save_.finish();
  }
}

// The byte at the read position, refilling the buffer from where the last one ended; -1 at the
// end of the data. Only what the items read is read: a file may go on past them for ever.
int RecordFile::peekByte() {
  if (bufferOffset_ + static_cast<std::int64_t>(position_) - itemStart_ >= kMaxItemSpan) {
    raiseRunError(kInputPastEnd);
  }
  if (position_ == bufferCount_) {
    bufferOffset_ += static_cast<std::int64_t>(bufferCount_);
    position_ = 0;
    bufferCount_ = 0;
    const ssize_t count = retryOnInterrupt(
        [&] { return ::pread(reading_.get(), buffer_.data(), buffer_.size(), bufferOffset_); });
    if (count < 0) raiseRunError(transferFailureCode(errno));
    bufferCount_ = static_cast<std::size_t>(count);
    if (count == 0) return -1;
  }
  return buffer_[position_];
}

// Skips the blanks before an item; an item must then follow.
void RecordFile::startItem() {
  itemStart_ = bufferOffset_ + static_cast<std::int64_t>(position_);
  while (peekByte() == ' ') skipByte();
  const int next = peekByte();
  if (next < 0 || next == kEndOfFileMark) raiseRunError(kInputPastEnd);
}

// The separator step: blanks, TAB and LF, then one comma or one CR with the LF after it.
void RecordFile::finishItem() {
  int next = peekByte();
  while (next == ' ' || next == '\t' || next == '\n') {
    skipByte();
    next = peekByte();
  }
  if (next == ',') {
    skipByte();
  } else if (next == '\r') {
    skipByte();
    if (peekByte() == '\n') skipByte();
  }
}

std::string RecordFile::readText() {
  requireReading();
  startItem();
  std::string text;
  if (peekByte() == '"') {
    skipByte();
    for (int next = peekByte(); next >= 0; next = peekByte()) {
      skipByte();
      if (next == '"') {
        finishItem();
        return text;
      }
      collect(text, next);
    }
    return text;
  }
  for (int next = peekByte(); next >= 0 && next != kEndOfFileMark; next = peekByte()) {
    if (next == ',' || next == '\r') {
      finishItem();
      return text;
    }
    skipByte();
    if (next != '\t' && next != '\n') collect(text, next);
  }
  return text;
}

float RecordFile::readNumber() {
  requireReading();
  startItem();
  std::string text;
  for (int next = peekByte(); next >= 0 && next != kEndOfFileMark; next = peekByte()) {
    if (next == ',' || next == ' ' || next == '\r') {
      finishItem();
      break;
    }
    skipByte();
    if (next == '\t' || next == '\n') continue;
    text.push_back(static_cast<char>(next));
    if (text.size() == kMaxNumberItemLength) {
      finishItem();
      break;
    }
  }
  return leadingNumber(text);
}

}  // namespace cardvale
