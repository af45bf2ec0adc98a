#include "records/record_file.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/openat2.h>
#include <linux/seccomp.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "core/file_descriptor.h"
#include "records/draft_file.h"
#include "records/records_fixture.h"
#include "records/trusted_links.h"

namespace cardvale {
namespace {

using RecordFileTest = InTempDirectory;

TEST_F(RecordFileTest, NumberItemsAreThePrintFormAndOneBlank) {
  struct Case {
    float value;
    const char* line;
  };
  const Case cases[] = {
      {12, " 12 \r\n"},
      {-20, "-20 \r\n"},
      {107.5f, " 107.5 \r\n"},
      {0.5f, " .5 \r\n"},
      {-0.5f, "-.5 \r\n"},
      {0, " 0 \r\n"},
      {1200, " 1200 \r\n"},
      {1234567.5f, " 1234568 \r\n"},
      {12345678, " 1.234568E+7 \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    RecordFile file;
    file.openForWriting("NUMBER.REC");
    file.writeNumber(c.value);
    file.close();
    EXPECT_EQ(readFile("NUMBER.REC"), c.line);
  }
}

TEST_F(RecordFileTest, TextsAreWrittenAsTheyStandSaveThoseWithAComma) {
  struct Case {
    std::string text;
    std::string line;
  };
  const Case cases[] = {
      {"Ann (2003)", "Ann (2003)\r\n"},
      {"", "\r\n"},
      {"  two  blanks  ", "  two  blanks  \r\n"},
      {"\x9c"
       "5 stake",
       "\x9c"
       "5 stake\r\n"},
      {"say \"hi\"", "say \"hi\"\r\n"},
      {"Smith, J", "\"Smith, J\"\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RecordFile file;
    file.openForWriting("TEXT.REC");
    file.writeText(c.text);
    file.close();
    EXPECT_EQ(readFile("TEXT.REC"), c.line);
  }
}

TEST_F(RecordFileTest, ItemsReadBackInTheOrderWritten) {
  {
    RecordFile file;
    file.openForWriting("MIXED.REC");
    file.writeNumber(3);
    file.writeText("Smith, J");
    file.writeNumber(1234567.5f);
    file.writeText("");
    file.writeNumber(-0.5f);
    file.close();
  }
  EXPECT_EQ(readFile("MIXED.REC"), " 3 \r\n\"Smith, J\"\r\n 1234568 \r\n\r\n-.5 \r\n");
  RecordFile file;
  file.openForReading("MIXED.REC");
  EXPECT_EQ(file.readNumber(), 3);
  EXPECT_EQ(file.readText(), "Smith, J");
  EXPECT_EQ(file.readNumber(), 1234568);
  EXPECT_EQ(file.readText(), "");
  EXPECT_EQ(file.readNumber(), -0.5f);
  EXPECT_EQ(runErrorOf([&] { file.readText(); }).code, kInputPastEnd);
}

// One read: a number ('N') or a text ('T'); a read that must fail gives the code instead.
struct Read {
  char kind;
  std::string text;
  float number = 0;
  int failure = 0;
};
Read number(float value) {
  return {'N', "", value};
}
Read text(std::string value) {
  return {'T', std::move(value)};
}
Read failingRead(char kind) {
  return {kind, "", 0, kInputPastEnd};
}

TEST_F(RecordFileTest, ReadingRules) {
  struct Case {
    const char* label;
    std::string bytes;
    std::vector<Read> reads;
  };
  const Case cases[] = {
      {"extra blanks", "  7  \r\n 8 \r\n", {number(7), number(8), failingRead('N')}},
      {"not a number",
       "abc\r\n12abc\r\n-1.5e2x\r\n2D2\r\n",
       {number(0), number(12), number(-150), number(200)}},
      {"comma between numbers", "-0.5 , 3\r\n", {number(-0.5f), number(3)}},
      {"a blank ends a number", " 12 34\r\n 5 \r\n", {number(12), number(34), number(5)}},
      {"TAB and LF dropped in numbers", "\t1\t2\n\r\n9\r\n", {number(12), number(9)}},
      {"LF alone does not end a text", "one\ntwo\r\nthree\r\n", {text("onetwo"), text("three")}},
      {"TAB dropped in a text", "Ann\tLee\r\n", {text("AnnLee")}},
      {"TAB and LF after a quoted text", "\"Ann\" \t\n\r\n 5 \r\n", {text("Ann"), number(5)}},
      {"blanks inside and after a text stay", "  Ann Lee  \r\n", {text("Ann Lee  ")}},
      {"unquoted comma cuts a text", "Smith, J\r\n 5 \r\n", {text("Smith"), text("J"), number(5)}},
      {"quoted text keeps its comma", "\"Smith, J\"\r\n 5 \r\n", {text("Smith, J"), number(5)}},
      {"quote inside a text is collected", "say \"hi\"\r\n", {text("say \"hi\"")}},
      {"empty lines", "\r\n\r\n", {text(""), number(0), failingRead('T')}},
      {"byte 26 where an item begins", "\x1a", {failingRead('N')}},
      {"byte 26 ends a number", "5\x1a\r\n", {number(5), failingRead('T')}},
      {"byte 26 ends a text",
       "ab\x1a"
       "cd\r\n",
       {text("ab"), failingRead('N')}},
      {"a missing item", " 1 \r\n", {number(1), failingRead('N')}},
      {"empty file", "", {failingRead('T')}},
      {"blanks only", "   ", {failingRead('N')}},
      {"last line without CR LF", "Ann\r\n 4", {text("Ann"), number(4)}},
      {"a number item stops after 255 bytes",
       std::string(255, '0') + "7\r\n",
       {number(0), number(7)}},
      {"long text across buffer refills",
       std::string(300, 'x') + "\r\n 6 \r\n",
       {text(std::string(300, 'x')), number(6)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    writeFile("ODD.REC", c.bytes);
    RecordFile file;
    file.openForReading("ODD.REC");
    for (const Read& read : c.reads) {
      if (read.failure != 0) {
        const RunError error = runErrorOf([&] {
          if (read.kind == 'N')
            file.readNumber();
          else
            file.readText();
        });
        EXPECT_EQ(error.code, read.failure);
      } else if (read.kind == 'N') {
        EXPECT_EQ(file.readNumber(), read.number);
      } else {
        EXPECT_EQ(file.readText(), read.text);
      }
    }
  }
}

TEST_F(RecordFileTest, SmallLettersOfTheFileNameBecomeCapitals) {
  std::filesystem::create_directory("sub");
  {
    RecordFile file;
    file.openForWriting("lower.kst");
    file.writeText("a");
    file.close();
    file.openForWriting("sub/inner.kst");
    file.writeText("b");
    file.close();
  }
  EXPECT_EQ(listing(), (std::set<std::string>{"LOWER.KST", "sub"}));
  EXPECT_EQ(readFile("sub/INNER.KST"), "b\r\n");
  RecordFile file;
  file.openForReading("Lower.Kst");
  EXPECT_EQ(file.readText(), "a");
  file.close();
  // The directory part is looked up as typed.
  EXPECT_EQ(runErrorOf([&] { file.openForReading("SUB/inner.kst"); }).code, kPathNotFound);
}

// Names come in code page 437 and reach the file system in UTF-8, spelt as the screen shows them.
TEST_F(RecordFileTest, FileNamesReachTheDiskInUtf8) {
  struct Case {
    std::string name;  // code page 437
    std::string onDisk;
  };
  const Case cases[] = {
      {"caf\x82.kst", "CAF\xc3\xa9.KST"},
      {"\x9c\x84", "\xc2\xa3\xc3\xa4"},
      {"a\x03", "A\xe2\x99\xa5"},
  };
  for (const Case& c : cases) {
    RecordFile file;
    file.openForWriting(c.name);
    file.writeText("x");
    file.close();
    EXPECT_EQ(listing(), (std::set<std::string>{c.onDisk})) << c.name;
    file.openForReading(c.name);
    EXPECT_EQ(file.readText(), "x");
    file.close();
    std::filesystem::remove(c.onDisk);
  }
}

TEST_F(RecordFileTest, NamesAreCutTo255Characters) {
  RecordFile file;
  file.openForWriting(std::string(300, 'b'));
  file.writeNumber(1);
  file.close();
  EXPECT_EQ(listing(), (std::set<std::string>{std::string(255, 'B')}));
  file.openForReading(std::string(255, 'B') + "ignored");
  EXPECT_EQ(file.readNumber(), 1);
}

TEST_F(RecordFileTest, FailedOpensRaiseTheirCodeAndChangeNothing) {
  std::filesystem::create_directory("ADIR");
  writeFile("RO.TXT", "old\r\n");
  ::chmod("RO.TXT", 0444);
  writeFile("PLAIN.TXT", "plain\r\n");
  // Files that are not ordinary files: refused at once, never read or waited on.
  ASSERT_EQ(::mkfifo("FIFO", 0644), 0);
  std::filesystem::create_symlink("/dev/zero", "ZERO");
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, "SOCKET");
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  const std::set<std::string> before = listing();
  struct Case {
    bool forWriting;
    const char* name;
    int code;
  };
  const Case cases[] = {
      {false, "missing.txt", kFileNotFound},
      {false, "nodir/x.txt", kPathNotFound},
      {true, "nodir/x.txt", kPathNotFound},
      {false, "plain.txt/x", kPathNotFound},
      {true, "PLAIN.TXT/x", kPathNotFound},
      {false, "", kBadFileName},
      {true, "", kBadFileName},
      {false, "a*b", kBadFileName},
      {true, "a?b", kBadFileName},
      {false, "adir", kPathAccessError},
      {true, "adir", kPathAccessError},
      {true, "ro.txt", kPathAccessError},
      {false, "fifo", kDeviceUnavailable},
      {true, "fifo", kDeviceUnavailable},
      {false, "zero", kDeviceUnavailable},
      {true, "zero", kDeviceUnavailable},
      {false, "socket", kDeviceUnavailable},
      {true, "socket", kDeviceUnavailable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.forWriting ? "write " : "read ") + c.name);
    markStep(Step::kCardDealt);
    RecordFile file;
    const RunError error = runErrorOf([&] {
      if (c.forWriting)
        file.openForWriting(c.name);
      else
        file.openForReading(c.name);
    });
    EXPECT_EQ(error.code, c.code);
    EXPECT_EQ(error.step, 4000);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(listing(), before);
  }
  EXPECT_EQ(readFile("RO.TXT"), "old\r\n");
  ::close(listener);
}

// A file is read only as far as its items go, whatever its length; no text item longer than
// 1,024 bytes is read (the game writes none), and no item may take more than 64 KB of the file,
// blanks and line ends around it included: such a one is refused with code 62 at once.
TEST_F(RecordFileTest, LongFilesReadAndLongItemsAreRefused) {
  const auto padded = [](const std::string& head, std::size_t size) {
    std::string bytes = head;
    while (bytes.size() < size) bytes += bytes.size() + 3 <= size ? "j\r\n" : "j";
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;  // read first; empty when that read fails with 62
  };
  const Case cases[] = {
      {"64 KB", padded("Ann\r\n", 65536), "Ann"},
      {"one byte more", padded("Ann\r\n", 65537), "Ann"},
      {"a text after a megabyte of blanks", std::string(1 << 20, ' ') + "Ann\r\n", ""},
      {"a text after 64 KB of line feeds", std::string(65536, '\n') + "Ann\r\n", ""},
      {"a text after 65,000 line feeds", std::string(65000, '\n') + "Ann\r\n", "Ann"},
      {"a text of 1,024 bytes", std::string(1024, 't') + "\r\n", std::string(1024, 't')},
      {"a text of 1,025 bytes", std::string(1025, 't') + "\r\n", ""},
      {"a quoted text of 1,024 bytes", '"' + std::string(1024, 'q') + "\"\r\n",
       std::string(1024, 'q')},
      {"a quoted text of 1,025 bytes", '"' + std::string(1025, 'q') + "\"\r\n", ""},
      {"a text of 1,025 bytes with no end", std::string(1025, 't'), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("LONG.TXT", c.bytes);
    RecordFile file;
    file.openForReading("LONG.TXT");
    if (c.text.empty()) {
      EXPECT_EQ(codeOf([&] { file.readText(); }), kInputPastEnd);
    } else {
      EXPECT_EQ(file.readText(), c.text);
    }
    file.close();
  }
  // A number item among line feeds alone would read as 0 at the end of the data.
  writeFile("FEEDS.TXT", std::string(1 << 20, '\n'));
  RecordFile feeds;
  feeds.openForReading("FEEDS.TXT");
  EXPECT_EQ(codeOf([&] { feeds.readNumber(); }), kInputPastEnd);
}

// A file that grows while it is read is read as it stands, item after item.
TEST_F(RecordFileTest, AFileGrowingWhileItIsReadIsReadOn) {
  writeFile("GROWS.TXT", "b\r\n");
  RecordFile file;
  file.openForReading("GROWS.TXT");
  {
    std::ofstream more("GROWS.TXT", std::ios::binary | std::ios::app);
    for (int line = 1; line < 30000; ++line) more << "b\r\n";
  }
  int read = 0;
  const int code = codeOf([&] {
    for (;;) {
      EXPECT_EQ(file.readText(), "b");
      ++read;
    }
  });
  EXPECT_EQ(code, kInputPastEnd);
  EXPECT_EQ(read, 30000);
}

// A sparse file of 2 GB of NUL bytes opens, reads its numbers as 0, and is refused at its first
// text, at once; items followed by 2 GB of NUL bytes read as they stand.
TEST_F(RecordFileTest, AHugeFileIsReadOnlyAsFarAsItsItems) {
  for (const std::string head : {"", " 7 \r\nAnn\r\n"}) {
    SCOPED_TRACE(head.empty() ? "NUL bytes alone" : "two items and NUL bytes");
    writeFile("HUGE.TXT", head);
    {
      const FileDescriptor huge(::open("HUGE.TXT", O_WRONLY | O_CLOEXEC));
      ASSERT_TRUE(huge.valid());
      ASSERT_EQ(::ftruncate(huge.get(), off_t{2} << 30), 0);
    }
    const auto started = std::chrono::steady_clock::now();
    RecordFile file;
    file.openForReading("huge.txt");
    EXPECT_EQ(file.readNumber(), head.empty() ? 0 : 7);
    if (head.empty()) {
      EXPECT_EQ(file.readNumber(), 0);
      EXPECT_EQ(codeOf([&] { file.readText(); }), kInputPastEnd);
    } else {
      EXPECT_EQ(file.readText(), "Ann");
    }
    file.close();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100));
  }
}

// A user's draft names are drafts' names, the same at every save of that user and file, and
// every user's and every slot's another.
TEST_F(RecordFileTest, AUsersDraftNamesAreDraftNamesOfTheirOwn) {
  const uid_t users[] = {0, 1, 1000, 4101, 4294967294u, 4294967295u};
  std::set<std::string> names;
  for (const uid_t user : users) {
    for (int slot = 0; slot < kDraftSlots; ++slot) {
      SCOPED_TRACE(std::to_string(user) + " slot " + std::to_string(slot));
      const std::string draft = draftName("CARDVALE.HST", user, slot);
      EXPECT_EQ(draft, draftName("CARDVALE.HST", user, slot));
      EXPECT_TRUE(isDraftName(draft, "CARDVALE.HST")) << draft;
      EXPECT_FALSE(isDraftName(draft, "CARDVALE.HS")) << draft;
      names.insert(draft);
    }
  }
  EXPECT_EQ(names.size(), std::size(users) * kDraftSlots);
}

TEST_F(RecordFileTest, OpenAndModeRules) {
  writeFile("A.REC", " 1 \r\n");
  RecordFile file;
  file.close();  // closing a closed file does nothing
  file.openForReading("A.REC");
  EXPECT_EQ(runErrorOf([&] { file.openForReading("A.REC"); }).code, kFileAlreadyOpen);
  EXPECT_EQ(runErrorOf([&] { file.writeNumber(2); }).code, kBadFileMode);
  file.close();
  file.close();
  file.openForWriting("B.REC");
  EXPECT_EQ(runErrorOf([&] { file.openForWriting("B.REC"); }).code, kFileAlreadyOpen);
  EXPECT_EQ(runErrorOf([&] { file.readText(); }).code, kBadFileMode);
  file.writeNumber(2);
  file.close();
  EXPECT_EQ(readFile("B.REC"), " 2 \r\n");
}

TEST_F(RecordFileTest, TheOldFileStaysUntilTheNewOneIsClosed) {
  writeFile("OLD.TXT", "old\r\n");
  ::chmod("OLD.TXT", 0640);
  RecordFile file;
  file.openForWriting("old.txt");
  file.writeText("new");
  EXPECT_EQ(readFile("OLD.TXT"), "old\r\n");
  // The new file is written beside the old one, as a hidden draft marked as the game's.
  const std::set<std::string> names = listing();
  ASSERT_EQ(names.size(), 2u);
  const std::string draft = *names.begin();
  EXPECT_TRUE(isDraftName(draft, "OLD.TXT")) << draft;
  EXPECT_EQ(draft.rfind(".OLD.TXT.cardvale-draft-", 0), 0u) << draft;
  EXPECT_EQ(draft, draftName("OLD.TXT", ::geteuid(), 0));
  // The save holds it locked, so that no clean-up takes it for a killed save's.
  {
    const FileDescriptor other(::open(draft.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(other.valid());
    EXPECT_NE(::flock(other.get(), LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(errno, EWOULDBLOCK);
  }
  file.close();
  EXPECT_EQ(readFile("OLD.TXT"), "new\r\n");
  EXPECT_EQ(listing(), (std::set<std::string>{"OLD.TXT"}));
  struct stat status {};
  ASSERT_EQ(::stat("OLD.TXT", &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST_F(RecordFileTest, AWriteNeverClosedIsThrownAwayAtTheEnd) {
  writeFile("OLD.TXT", "old\r\n");
  {
    RecordFile file;
    file.openForWriting("OLD.TXT");
    file.writeText("half");
  }
  EXPECT_EQ(readFile("OLD.TXT"), "old\r\n");
  EXPECT_EQ(listing(), (std::set<std::string>{"OLD.TXT"}));
}

TEST_F(RecordFileTest, TwoWritersOfOneNameDoNotClash) {
  RecordFile first;
  RecordFile second;
  first.openForWriting("SAME.REC");
  second.openForWriting("SAME.REC");
  first.writeText("first");
  second.writeText("second");
  first.close();
  EXPECT_EQ(readFile("SAME.REC"), "first\r\n");
  second.close();
  EXPECT_EQ(readFile("SAME.REC"), "second\r\n");
  EXPECT_EQ(listing(), (std::set<std::string>{"SAME.REC"}));
}

TEST_F(RecordFileTest, WritingThroughALinkKeepsTheLink) {
  std::filesystem::create_directory("real");
  writeFile("real/REAL.TXT", "old\r\n");
  std::filesystem::create_symlink("real/REAL.TXT", "LINK.TXT");
  RecordFile file;
  file.openForWriting("link.txt");
  file.writeText("new");
  // The draft stands beside the file the link names, not beside the link.
  EXPECT_EQ(listing(), (std::set<std::string>{"LINK.TXT", "real"}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("real"), {}), 2);
  file.close();
  EXPECT_TRUE(std::filesystem::is_symlink("LINK.TXT"));
  EXPECT_EQ(readFile("real/REAL.TXT"), "new\r\n");
  EXPECT_EQ(readFile("LINK.TXT"), "new\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("real"), {}), 1);
}

TEST_F(RecordFileTest, AFileWithOtherNamesIsWrittenInPlace) {
  std::filesystem::create_directory("other");
  writeFile("OLD.TXT", "old\r\n");
  std::filesystem::create_hard_link("OLD.TXT", "other/SECOND");
  struct stat before {};
  ASSERT_EQ(::stat("OLD.TXT", &before), 0);
  RecordFile file;
  file.openForWriting("OLD.TXT");
  file.writeText("new");
  // Untouched until the close rewrites it; no draft beside it.
  EXPECT_EQ(readFile("other/SECOND"), "old\r\n");
  EXPECT_EQ(listing(), (std::set<std::string>{"OLD.TXT", "other"}));
  file.close();
  EXPECT_EQ(readFile("OLD.TXT"), "new\r\n");
  EXPECT_EQ(readFile("other/SECOND"), "new\r\n");
  struct stat after {};
  ASSERT_EQ(::stat("OLD.TXT", &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
}

// A link is followed only when it is the player's or root's, at every part of the name: the
// file's own link, a folder link in the typed name, and a link that a link leads to.
TEST_F(RecordFileTest, OnlyThePlayersAndRootsLinksAreFollowed) {
  constexpr uid_t kPlayer = static_cast<uid_t>(-1);  // lchown and chown leave the owner so
  constexpr uid_t kOther = 4321;
  struct Case {
    const char* what;
    uid_t fileLinkOwner;    // folder/LINK.TXT -> ../TARGET.TXT
    uid_t folderLinkOwner;  // SUB -> folder, a folder named in the typed name
    uid_t folderOwner;
    bool direct;  // followed as folder/link.txt
    bool viaSub;  // followed as SUB/link.txt
  };
  const Case cases[] = {
      {"the player's links", kPlayer, kPlayer, kPlayer, true, true},
      {"the folder owner's link", kOther, kPlayer, kOther, false, false},
      {"another user's link in the player's folder", kOther, kPlayer, kPlayer, false, false},
      {"another user's folder link in the typed name", kPlayer, kOther, kPlayer, true, false},
      {"root's links in another user's folder", 0, 0, kOther, true, true},
  };
  std::filesystem::create_directory("folder");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool asOthers = c.fileLinkOwner != kPlayer || c.folderLinkOwner != kPlayer;
    if (asOthers && ::geteuid() != 0) {
      std::printf("skipped: %s needs root (links and folders of other users)\n", c.what);
      continue;
    }
    writeFile("TARGET.TXT", "old\r\n");
    std::filesystem::create_symlink("../TARGET.TXT", "folder/LINK.TXT");
    std::filesystem::create_symlink("folder", "SUB");
    ASSERT_EQ(::lchown("folder/LINK.TXT", c.fileLinkOwner, c.fileLinkOwner), 0);
    ASSERT_EQ(::lchown("SUB", c.folderLinkOwner, c.folderLinkOwner), 0);
    ASSERT_EQ(::chown("folder", c.folderOwner, c.folderOwner), 0);
    for (const bool viaSub : {false, true}) {
      const char* const name = viaSub ? "SUB/link.txt" : "folder/link.txt";
      SCOPED_TRACE(name);
      const bool followed = viaSub ? c.viaSub : c.direct;
      RecordFile reader;
      const int read = codeOf([&] {
        reader.openForReading(name);
        EXPECT_EQ(reader.readText(), "old");
        reader.close();
      });
      RecordFile writer;
      const int written = codeOf([&] {
        writer.openForWriting(name);
        writer.writeText("new");
        writer.close();
      });
      EXPECT_EQ(read, followed ? 0 : kPathAccessError);
      EXPECT_EQ(written, followed ? 0 : kPathAccessError);
      EXPECT_EQ(readFile("TARGET.TXT"), followed ? "new\r\n" : "old\r\n");
      EXPECT_TRUE(std::filesystem::is_symlink("folder/LINK.TXT"));
      EXPECT_EQ(listing(), (std::set<std::string>{"SUB", "TARGET.TXT", "folder"}));
      writeFile("TARGET.TXT", "old\r\n");
    }
    std::filesystem::remove("folder/LINK.TXT");
    std::filesystem::remove("SUB");
    ASSERT_EQ(::chown("folder", ::geteuid(), ::getegid()), 0);
  }
}

// A chain of links is followed only while each link in it may be; "..", after a link, is the
// folder above the one the link leads to.
TEST_F(RecordFileTest, EveryLinkOfAChainIsChecked) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: links of another user";
  std::filesystem::create_directories("deep/inner");
  writeFile("deep/TARGET.TXT", "old\r\n");
  std::filesystem::create_symlink("deep/inner", "IN");
  std::filesystem::create_symlink("../TARGET.TXT", "deep/inner/UP");
  std::filesystem::create_symlink("IN/UP", "FIRST.TXT");
  struct Case {
    const char* link;  // the link given away
    bool followed;
  };
  const Case cases[] = {{nullptr, true}, {"IN", false}, {"deep/inner/UP", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link == nullptr ? "all the player's" : c.link);
    if (c.link != nullptr) {
      ASSERT_EQ(::lchown(c.link, 4321, 4321), 0);
    }
    RecordFile writer;
    const int written = codeOf([&] {
      writer.openForWriting("first.txt");
      writer.writeText("new");
      writer.close();
    });
    EXPECT_EQ(written, c.followed ? 0 : kPathAccessError);
    EXPECT_EQ(readFile("deep/TARGET.TXT"), c.followed ? "new\r\n" : "old\r\n");
    if (c.link != nullptr) {
      ASSERT_EQ(::lchown(c.link, ::geteuid(), ::getegid()), 0);
    }
    writeFile("deep/TARGET.TXT", "old\r\n");
  }
}

// The file of a followed name is opened in the folder that the walk reached: a link put in place
// of one of its folders since then, even the player's own, is not gone through.
TEST_F(RecordFileTest, AFolderTurnedIntoALinkAfterTheNameWasFollowedIsNotGoneThrough) {
  std::filesystem::create_directories("sub");
  writeFile("sub/F.TXT", "sub\r\n");
  const FollowedName followed = followTrustedLinks("sub/F.TXT");
  ASSERT_EQ(followed.result, FollowedName::Result::Followed);
  EXPECT_EQ(followed.path, "sub/F.TXT");
  EXPECT_EQ(followed.name, "F.TXT");
  std::filesystem::create_directories("elsewhere");
  writeFile("elsewhere/F.TXT", "elsewhere\r\n");
  std::filesystem::rename("sub", "moved");
  std::filesystem::create_symlink("elsewhere", "sub");
  const FileDescriptor after(openFollowed(followed, O_RDONLY | O_CLOEXEC));
  ASSERT_TRUE(after.valid());
  char bytes[16] = {};
  EXPECT_EQ(::read(after.get(), bytes, sizeof bytes), 5);
  EXPECT_STREQ(bytes, "sub\r\n");
}

#if defined(__x86_64__) || defined(__aarch64__)
// Makes openat2 fail with ENOSYS in this process from now on, as on a system that lacks it or a
// sandbox that forbids it; false when the filter cannot be put in place.
bool refuseOpenat2() {
#if defined(__x86_64__)
  constexpr std::uint32_t kArchitecture = AUDIT_ARCH_X86_64;
#else
  constexpr std::uint32_t kArchitecture = AUDIT_ARCH_AARCH64;
#endif
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat2, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// A neighbour swaps a folder of the typed name, over and over, with a link of theirs to the
// player's private folder, while the player saves through that name on a system without
// openat2: no save reaches the private folder, none leaves a draft there, and saves go through
// while the folder is in place.
TEST_F(RecordFileTest, ASwappingNeighbourNeverLeadsASaveToThePrivateFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: the neighbour's link is another user's";
  constexpr uid_t kNeighbour = 4321;
  constexpr int kSaves = 3000;
  std::filesystem::create_directories("sub");
  std::filesystem::create_directories("private");
  writeFile("private/S.KST", "private\r\n");
  std::filesystem::create_symlink("private", "swap");
  ASSERT_EQ(::lchown("swap", kNeighbour, kNeighbour), 0);
  ASSERT_EQ(::chown("sub", kNeighbour, kNeighbour), 0);
  ASSERT_EQ(::chmod("sub", 0777), 0);

  const pid_t parent = ::getpid();
  const pid_t neighbour = ::fork();
  ASSERT_GE(neighbour, 0);
  if (neighbour == 0) {
    // Ends with the test, however the test ends.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(0);
    for (;;) ::renameat2(AT_FDCWD, "sub", AT_FDCWD, "swap", RENAME_EXCHANGE);
  }
  struct Stop {
    pid_t pid;
    ~Stop() {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  } stopNeighbour{neighbour};
  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  const pid_t player = ::fork();
  ASSERT_GE(player, 0);
  if (player == 0) {
    ::close(channel[0]);
    int counts[3] = {0, 0, 0};  // openat2 refused; saves gone through; saves refused
    if (refuseOpenat2()) {
      open_how how{};
      how.flags = O_RDONLY | O_CLOEXEC;
      counts[0] = ::syscall(SYS_openat2, AT_FDCWD, ".", &how, sizeof how) < 0 && errno == ENOSYS;
      for (int i = 0; i < kSaves; ++i) {
        RecordFile file;
        const int code = codeOf([&] {
          file.openForWriting("sub/s.kst");
          file.writeText("neighbour's");
          file.close();
        });
        ++counts[code == 0 ? 1 : 2];
      }
    }
    const ssize_t written = ::write(channel[1], counts, sizeof counts);
    ::_exit(written == static_cast<ssize_t>(sizeof counts) ? 0 : 1);
  }
  ::close(channel[1]);
  int counts[3] = {0, 0, 0};
  const ssize_t got = ::read(channel[0], counts, sizeof counts);
  ::close(channel[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(player, &status, 0), player);
  ASSERT_EQ(got, static_cast<ssize_t>(sizeof counts));
  ASSERT_EQ(counts[0], 1) << "openat2 was not refused in the player's process";
  EXPECT_EQ(readFile("private/S.KST"), "private\r\n");
  std::set<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator("private")) {
    left.insert(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::set<std::string>{"S.KST"});
  // Both were met: the folder in place, and the link.
  EXPECT_GT(counts[1], 0);
  EXPECT_GT(counts[2], 0);
}
#endif

// The save replaces the file that was loaded, or nothing: should the name lead elsewhere by the
// time of the save (a file renamed over it, a link pointed at another file), that file is left.
// A link pointed elsewhere once the save has begun no longer matters: the loaded file is saved.
TEST_F(RecordFileTest, ASaveRefusesAnotherFileThanTheOneLoaded) {
  struct Case {
    const char* what;
    bool throughLink;
    bool beforeTheClose;  // changed between the open for writing and the close
    bool saved;           // the loaded file got the new contents
    bool otherNames;      // the file renamed over the name has another name, so it is written
                          // in place
  };
  const Case cases[] = {{"a file renamed over the name", false, false, false, false},
                        {"a file with other names renamed over it", false, false, false, true},
                        {"a link pointed elsewhere", true, false, false, false},
                        {"a file renamed over it while saving", false, true, false, false},
                        {"a link pointed elsewhere while saving", true, true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("LOADED.TXT", "loaded\r\n");
    writeFile("OTHER.TXT", "other\r\n");
    if (c.throughLink) std::filesystem::create_symlink("LOADED.TXT", "NAME.TXT");
    if (!c.throughLink) std::filesystem::copy_file("LOADED.TXT", "NAME.TXT");
    RecordFile reader;
    reader.openForReading("name.txt");
    reader.close();
    const FileIdentity loaded = reader.identity();
    ASSERT_TRUE(loaded.known());
    const auto change = [&] {
      if (c.throughLink) {
        std::filesystem::remove("NAME.TXT");
        std::filesystem::create_symlink("OTHER.TXT", "NAME.TXT");
      } else {
        if (c.otherNames) {
          std::filesystem::create_hard_link("OTHER.TXT", "SWAP.TXT");
        } else {
          std::filesystem::copy_file("OTHER.TXT", "SWAP.TXT");
        }
        std::filesystem::rename("SWAP.TXT", "NAME.TXT");
      }
    };
    RecordFile writer;
    const int code = codeOf([&] {
      if (!c.beforeTheClose) change();
      writer.openForWriting("name.txt", loaded);
      writer.writeText("new");
      if (c.beforeTheClose) change();
      writer.close();
    });
    EXPECT_EQ(code, c.saved ? 0 : kPathAccessError);
    if (c.throughLink) {
      EXPECT_EQ(readFile("LOADED.TXT"), c.saved ? "new\r\n" : "loaded\r\n");
    }
    EXPECT_EQ(readFile("NAME.TXT"), "other\r\n");
    EXPECT_EQ(readFile("OTHER.TXT"), "other\r\n");
    EXPECT_EQ(listing(), (std::set<std::string>{"LOADED.TXT", "NAME.TXT", "OTHER.TXT"}));
    for (const char* name : {"LOADED.TXT", "NAME.TXT", "OTHER.TXT"}) std::filesystem::remove(name);
  }
}

TEST_F(RecordFileTest, ADanglingLinkGetsItsFileMade) {
  std::filesystem::create_directory("real");
  std::filesystem::create_symlink("real/MADE.TXT", "NEW.TXT");
  RecordFile file;
  file.openForWriting("new.txt");
  file.writeText("new");
  file.close();
  EXPECT_TRUE(std::filesystem::is_symlink("NEW.TXT"));
  EXPECT_EQ(readFile("real/MADE.TXT"), "new\r\n");
  EXPECT_EQ(listing(), (std::set<std::string>{"NEW.TXT", "real"}));
}

// A file mounted on its name (as a container mounts one file) cannot be renamed over: it is
// written in place.
// A file mounted on the name while the save goes on makes the rename fail; the file then at the
// name is another than the one the save began with, and is not written in its place.
TEST_F(RecordFileTest, AFileMountedOnTheNameDuringTheSaveIsLeftAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a file on a name needs root";
  writeFile("OLD.TXT", "old\r\n");
  writeFile("OTHER.TXT", "other\r\n");
  RecordFile file;
  file.openForWriting("old.txt");
  file.writeText("new");
  if (::mount("OTHER.TXT", "OLD.TXT", nullptr, MS_BIND, nullptr) != 0) {
    GTEST_SKIP() << "this system does not let root mount a file: " << std::strerror(errno);
  }
  struct Unmount {
    ~Unmount() { ::umount2("OLD.TXT", MNT_DETACH); }
  } unmount;
  EXPECT_EQ(codeOf([&] { file.close(); }), kPathAccessError);
  EXPECT_EQ(readFile("OTHER.TXT"), "other\r\n");
  ::umount2("OLD.TXT", MNT_DETACH);
  EXPECT_EQ(readFile("OLD.TXT"), "old\r\n");
  EXPECT_EQ(listing(), (std::set<std::string>{"OLD.TXT", "OTHER.TXT"}));
}

TEST_F(RecordFileTest, AFileMountedOnItsNameIsWrittenInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a file on a name needs root";
  writeFile("SOURCE.TXT", "old\r\n");
  writeFile("OLD.TXT", "covered\r\n");
  if (::mount("SOURCE.TXT", "OLD.TXT", nullptr, MS_BIND, nullptr) != 0) {
    GTEST_SKIP() << "this system does not let root mount a file: " << std::strerror(errno);
  }
  struct Unmount {
    ~Unmount() { ::umount2("OLD.TXT", MNT_DETACH); }
  } unmount;
  RecordFile file;
  const int code = codeOf([&] {
    file.openForWriting("old.txt");
    file.writeText("new");
    file.close();
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(readFile("OLD.TXT"), "new\r\n");
  EXPECT_EQ(readFile("SOURCE.TXT"), "new\r\n");
  EXPECT_EQ(listing(), (std::set<std::string>{"OLD.TXT", "SOURCE.TXT"}));
}

// The draft gets the old file's access control list and extended attributes before it replaces
// it, so that the user the list names may still write the file.
TEST_F(RecordFileTest, TheDraftKeepsTheAccessListAndAttributes) {
  if (std::system("command -v setfacl >/dev/null && command -v getfacl >/dev/null") != 0) {
    GTEST_SKIP() << "setfacl and getfacl are not installed (Debian: acl)";
  }
  writeFile("OLD.TXT", "old\r\n");
  if (std::system("setfacl -m u:4321:rw,m:rw OLD.TXT 2>/dev/null") != 0) {
    GTEST_SKIP() << "this file system has no access control lists";
  }
  const bool attributes = ::setxattr("OLD.TXT", "user.cardvale", "kept", 4, 0) == 0;
  // Root sees and copies the administrator's attributes too.
  const bool trusted = ::setxattr("OLD.TXT", "trusted.cardvale", "root", 4, 0) == 0;
  const auto accessList = [] {
    std::string list;
    FILE* out = ::popen("getfacl -cnp OLD.TXT", "r");
    char line[256];
    while (out != nullptr && std::fgets(line, sizeof line, out) != nullptr) list += line;
    if (out != nullptr) ::pclose(out);
    return list;
  };
  const std::string before = accessList();
  ASSERT_NE(before.find("user:4321:rw-"), std::string::npos) << before;
  struct stat old {};
  ASSERT_EQ(::stat("OLD.TXT", &old), 0);
  RecordFile file;
  file.openForWriting("old.txt");
  file.writeText("new");
  file.close();
  EXPECT_EQ(readFile("OLD.TXT"), "new\r\n");
  EXPECT_EQ(accessList(), before);
  struct stat saved {};
  ASSERT_EQ(::stat("OLD.TXT", &saved), 0);
  EXPECT_EQ(saved.st_mode, old.st_mode);
  if (attributes) {
    char value[16] = {};
    EXPECT_EQ(::getxattr("OLD.TXT", "user.cardvale", value, sizeof value), 4);
    EXPECT_STREQ(value, "kept");
  }
  if (trusted) {
    char value[16] = {};
    EXPECT_EQ(::getxattr("OLD.TXT", "trusted.cardvale", value, sizeof value), 4);
    EXPECT_STREQ(value, "root");
  }
  EXPECT_NE(saved.st_ino, old.st_ino);  // through a draft
  EXPECT_EQ(listing(), (std::set<std::string>{"OLD.TXT"}));
}

// The drafts that killed saves left at this user's draft names are removed by a later save, made
// a moment ago as they may be; one that a save going on holds locked stays, however old, and so
// does every other name, one that looks like a draft and is this user's file among them.
TEST_F(RecordFileTest, ASaveRemovesTheDraftsThatKilledSavesLeft) {
  writeFile("OLD.KST", "old\r\n");
  const std::string killed = draftName("OLD.KST", ::geteuid(), 0);
  const std::string goingOn = draftName("OLD.KST", ::geteuid(), 1);
  const std::string killedLater = draftName("OLD.KST", ::geteuid(), kDraftSlots - 1);
  const char* const others[] = {".OLD.KST.cardvale-draft-a1B2c3", ".OLD.KST.cardvale-draft-z9Y8x7",
                                "OLD.KST.backup"};
  for (const std::string& name : {killed, goingOn, killedLater}) writeFile(name, "draft\r\n");
  const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
  for (const char* name : others) {
    writeFile(name, "mine\r\n");
    ASSERT_EQ(::utimensat(AT_FDCWD, name, anHourAgo, 0), 0);
  }
  // Held, it stays however old it is.
  ASSERT_EQ(::utimensat(AT_FDCWD, goingOn.c_str(), anHourAgo, 0), 0);
  const FileDescriptor held(::open(goingOn.c_str(), O_RDWR | O_CLOEXEC));
  ASSERT_EQ(::flock(held.get(), LOCK_EX | LOCK_NB), 0);
  RecordFile file;
  file.openForWriting("old.kst");
  file.writeText("new");
  file.close();
  EXPECT_EQ(readFile("OLD.KST"), "new\r\n");
  std::set<std::string> expected{"OLD.KST", goingOn};
  expected.insert(std::begin(others), std::end(others));
  EXPECT_EQ(listing(), expected);
}

// Names planted in the folder, however many and however like drafts, cost a save nothing: it
// looks only at the names that this user's saves make, and leaves every other one.
TEST_F(RecordFileTest, PlantedDraftNamesAreNotLookedAt) {
  constexpr int kPlanted = 20000;
  writeFile("OLD.KST", "old\r\n");
  const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
  for (int i = 0; i < kPlanted; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, ".OLD.KST.cardvale-draft-p%05d", i);
    const FileDescriptor planted(::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    ASSERT_TRUE(planted.valid()) << name;
    ASSERT_EQ(::futimens(planted.get(), anHourAgo), 0);
  }
  RecordFile file;
  file.openForWriting("old.kst");
  file.writeText("new");
  file.close();
  EXPECT_EQ(readFile("OLD.KST"), "new\r\n");
  EXPECT_EQ(listing().size(), static_cast<std::size_t>(kPlanted) + 1);
}

TEST_F(RecordFileTest, TheDraftKeepsTheFilesOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user and group needs root";
  struct Case {
    uid_t owner;
    gid_t group;
    mode_t mode;
  };
  const Case cases[] = {{4321, 4322, 0640}, {0, 4323, 0664}, {4324, 0, 0606}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner);
    writeFile("OLD.TXT", "old\r\n");
    ASSERT_EQ(::chown("OLD.TXT", c.owner, c.group), 0);
    ASSERT_EQ(::chmod("OLD.TXT", c.mode), 0);
    struct stat before {};
    ASSERT_EQ(::stat("OLD.TXT", &before), 0);
    RecordFile file;
    file.openForWriting("OLD.TXT");
    file.writeText("new");
    file.close();
    struct stat after {};
    ASSERT_EQ(::stat("OLD.TXT", &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);  // a draft renamed over it
    EXPECT_EQ(after.st_uid, c.owner);
    EXPECT_EQ(after.st_gid, c.group);
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    EXPECT_EQ(readFile("OLD.TXT"), "new\r\n");
  }
}

TEST_F(RecordFileTest, AFullDiskRaises61AndKeepsTheOldFile) {
  writeFile("OLD.TXT", "old\r\n");
  // 4 bytes fit: the item " 12 " goes whole, its CR LF does not.
  for (rlim_t limit : {rlim_t{0}, rlim_t{2}, rlim_t{4}, rlim_t{5}}) {
    SCOPED_TRACE(limit);
    const RunError error = runErrorWithFileSizeLimit(limit, [] {
      markStep(Step::kStrategySave);
      RecordFile file;
      file.openForWriting("OLD.TXT");
      file.writeNumber(12);
      file.writeText("more");
      file.close();
    });
    EXPECT_EQ(error.code, kDiskFull);
    EXPECT_EQ(error.step, 3200);
    EXPECT_EQ(readFile("OLD.TXT"), "old\r\n");
    EXPECT_EQ(listing(), (std::set<std::string>{"OLD.TXT"}));
  }
}

// On a full disk a file rewritten in place gets the room for all its new contents before the
// first byte is written, or is left as it was with code 61: never the new head on the old tail.
TEST_F(RecordFileTest, AFullDiskFailsBeforeAFileIsRewrittenInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
  std::filesystem::create_directory("disk");
  if (::mount("tmpfs", "disk", "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
  }
  struct Unmount {
    ~Unmount() { ::umount("disk"); }
  } unmount;
  const std::string old(100, 'o');
  writeFile("disk/OLD.TXT", old);
  std::filesystem::create_hard_link("disk/OLD.TXT", "disk/SECOND.TXT");
  {
    // The rest of the disk taken up.
    const FileDescriptor filler(::open("disk/FILLER", O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    ASSERT_TRUE(filler.valid());
    const std::string block(4096, 'f');
    while (::write(filler.get(), block.data(), block.size()) > 0) {
    }
  }
  markStep(Step::kScoreSave);
  RecordFile file;
  const RunError error = runErrorOf([&] {
    file.openForWriting("disk/OLD.TXT");
    for (int item = 0; item < 12; ++item) file.writeText(std::string(1000, 'n'));
    markStep(Step::kScoreSaveClose);
    file.close();
  });
  EXPECT_EQ(error.code, kDiskFull);
  EXPECT_EQ(error.step, 5050);
  EXPECT_EQ(readFile("disk/OLD.TXT"), old);
  EXPECT_EQ(readFile("disk/SECOND.TXT"), old);
}

// In every layout where the file itself is rewritten, a size limit below the new contents fails
// before the first byte is written, the file as it was, whether the new contents are longer or
// shorter than the old; one at or above them lets the save through.
TEST_F(RecordFileTest, AFullDiskWhileWritingInPlaceKeepsTheOldFile) {
  struct Layout {
    const char* what;
    bool needsRoot;
    bool refusedToRoot;          // root may write in any folder, so gets a draft there
    bool draftFirst;             // a draft is written first, so a limit fails at the write it stops
    std::function<void()> make;  // makes the layout around OLD.TXT
    std::function<void()> undo;
  };
  const Layout layouts[] = {
      {"a second hard link", false, false, false,
       [] { std::filesystem::create_hard_link("OLD.TXT", "SECOND.TXT"); },
       [] { std::filesystem::remove("SECOND.TXT"); }},
      {"a folder the player may not write", false, true, false,
       [] { std::filesystem::permissions(".", std::filesystem::perms(0555)); },
       [] { std::filesystem::permissions(".", std::filesystem::perms(0755)); }},
      {"a file mounted on its name", true, false, true,
       [] {
         std::filesystem::copy_file("OLD.TXT", "SECOND.TXT");
         ASSERT_EQ(::mount("SECOND.TXT", "OLD.TXT", nullptr, MS_BIND, nullptr), 0);
       },
       [] {
         ::umount("OLD.TXT");
         std::filesystem::remove("SECOND.TXT");
       }},
  };
  // The new contents, " 12 \r\nmore\r\n", are 12 bytes.
  const std::string longer(40, 'x');
  struct Case {
    rlim_t limit;
    std::string old;
    bool saved;
  };
  const Case cases[] = {
      {0, "old\r\n", false},        {8, "old\r\n", false},       {11, "old\r\n", false},
      {12, "old\r\n", true},        {0, longer + "\r\n", false}, {5, longer + "\r\n", false},
      {11, longer + "\r\n", false}, {12, longer + "\r\n", true}, {30, longer + "\r\n", true}};
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.what);
    if ((layout.needsRoot && ::geteuid() != 0) || (layout.refusedToRoot && ::geteuid() == 0)) {
      std::printf("skipped: %s (not as this user)\n", layout.what);
      continue;
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(c.limit);
      SCOPED_TRACE(c.old.size());
      writeFile("OLD.TXT", c.old);
      layout.make();
      const std::set<std::string> files = listing();
      const RunError error = runErrorWithFileSizeLimit(c.limit, [] {
        markStep(Step::kScoreSave);
        RecordFile file;
        file.openForWriting("OLD.TXT");
        file.writeNumber(12);
        markStep(Step::kScoreSaveName);
        file.writeText("more");
        markStep(Step::kScoreSaveClose);
        file.close();
      });
      if (c.saved) {
        EXPECT_EQ(error.code, 0);
      } else {
        EXPECT_EQ(error.code, kDiskFull);
        if (!layout.draftFirst) {
          EXPECT_EQ(error.step, 5050);
        }
      }
      const std::string after = c.saved ? " 12 \r\nmore\r\n" : c.old;
      EXPECT_EQ(readFile("OLD.TXT"), after);
      if (std::filesystem::exists("SECOND.TXT")) {
        EXPECT_EQ(readFile("SECOND.TXT"), after);
      }
      EXPECT_EQ(listing(), files);
      layout.undo();
      std::filesystem::remove("OLD.TXT");
    }
  }
}

}  // namespace
}  // namespace cardvale
