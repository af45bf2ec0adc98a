#include "core/file_descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

#include "core/retry_on_interrupt.h"

namespace cardvale {
namespace {

bool isOpen(int descriptor) {
  return ::fcntl(descriptor, F_GETFD) != -1;
}

int openNull() {
  return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

// A number closed twice would close whatever file was given that number in between.
TEST(FileDescriptor, ClosesOnceWhoeverOwnsItLast) {
  FileDescriptor reused;
  {
    FileDescriptor first(openNull());
    ASSERT_TRUE(first.valid());
    const int number = first.get();
    FileDescriptor moved(std::move(first));
    EXPECT_EQ(moved.get(), number);
    EXPECT_EQ(moved.close(), 0);
    EXPECT_FALSE(isOpen(number));
    EXPECT_EQ(moved.close(), 0);  // nothing held: nothing closed
    reused.reset(openNull());     // the lowest free number: the one just closed
    ASSERT_EQ(reused.get(), number);
  }  // neither the moved-from nor the closed one may close it now
  EXPECT_TRUE(isOpen(reused.get()));

  const int number = reused.get();
  {
    FileDescriptor other(openNull());
    const int otherNumber = other.get();
    other = std::move(reused);  // the one it held is closed, the one given kept
    EXPECT_FALSE(isOpen(otherNumber));
    EXPECT_EQ(other.get(), number);
  }
  EXPECT_FALSE(isOpen(number));
}

TEST(FileDescriptor, CloseReportsItsFailure) {
  FileDescriptor notOpen(1 << 30);  // beyond any limit on descriptors: never open
  EXPECT_EQ(notOpen.close(), EBADF);
  EXPECT_FALSE(notOpen.valid());
}

TEST(FileDescriptor, ReleaseGivesItUpUnclosed) {
  FileDescriptor owner(openNull());
  const int number = owner.release();
  FileDescriptor taken(number);
  owner.reset();
  EXPECT_TRUE(isOpen(number));
}

TEST(RetryOnInterrupt, RetriesOnlyWhileInterrupted) {
  struct Case {
    int interruptions;
    int otherError;  // the errno of the last try's failure; 0: it succeeds with 7
    int calls;
    int result;
  };
  const Case cases[] = {{0, 0, 1, 7}, {2, 0, 3, 7}, {1, EAGAIN, 2, -1}, {0, EBADF, 1, -1}};
  for (const Case& c : cases) {
    int calls = 0;
    int between = 0;
    const int result = retryOnInterrupt(
        [&] {
          ++calls;
          if (calls <= c.interruptions) {
            errno = EINTR;
            return -1;
          }
          errno = c.otherError;
          return c.otherError == 0 ? 7 : -1;
        },
        [&] { ++between; });
    EXPECT_EQ(calls, c.calls) << c.interruptions << " " << c.otherError;
    EXPECT_EQ(between, c.interruptions);
    EXPECT_EQ(result, c.result);
    if (c.otherError != 0) {
      EXPECT_EQ(errno, c.otherError);
    }
  }
}

}  // namespace
}  // namespace cardvale
