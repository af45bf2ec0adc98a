/*
 * Checks pauseFor against a clock that the tests set and shift. The time slept shows how long a
 * pause lasted, and the console shows whether the warning was printed. Clock jumps are made from
 * the hook on clock reads, so they land while the pause is running.
 */
#include "ui/pause_timer.h"

#include <gtest/gtest.h>

#include "core/run_error.h"
#include "platform/headless_platform.h"
#include "support/screen_rows.h"
#include "ui/console.h"

namespace cardvale {
namespace {

using testing::rowColors;
using testing::rowTrimmed;

TEST(PauseTimer, NoPauseForZeroOrLess) {
  for (float seconds : {0.0f, -1.0f}) {
    HeadlessPlatform platform;
    Console console(platform);
    // A copy, so that it keeps the screen as it was before the call.
    Screen before = console.screen();
    pauseFor(console, seconds);
    EXPECT_EQ(platform.timeSlept(), 0) << seconds;
    EXPECT_EQ(console.screen(), before) << seconds;
    EXPECT_EQ(currentStep, 6000);
  }
}

TEST(PauseTimer, WaitsTheLengthAndSurvivesAClockGoingBack) {
  struct Case {
    const char* name;
    double start;      // clock at the call
    float seconds;     // length asked for
    double jumpAfter;  // the clock goes back once, this long after the start...
    double jumpBy;     // ...by this many seconds (0: no jump)
    double waited;     // time that passes until the pause ends
    bool warning;
  };
  // A step back of 60 or 100 s is sat out until the clock reaches start plus length: 3.75 + 60 =
  // 63.75. A step of 101 s, or midnight, brings the warning and the full length again from the
  // jump: 0.5 + 3.75 = 4.25.
  const Case cases[] = {
      {"plain", 43200, 3.75f, 0, 0, 3.75, false},
      {"back 60 s", 43200, 3.75f, 1, 60, 63.75, false},
      {"back 100 s", 43200, 3.75f, 0.5, 100, 103.75, false},
      {"back 101 s", 43200, 3.75f, 0.5, 101, 4.25, true},
      {"midnight", 86400 - 0.2, 0.75f, 0.2, 86400, 0.95, true},
  };
  for (const Case& c : cases) {
    HeadlessPlatform platform;
    Console console(platform);
    platform.setClock(c.start);
    bool jumped = c.jumpBy == 0;
    platform.onClockRead([&](HeadlessPlatform& p) {
      // The flag is needed because the clock can reach the jump point again after going back, and
      // would then be set back over and over.
      if (!jumped && p.clock() >= c.start + c.jumpAfter) {
        jumped = true;
        p.setClock(p.clock() - c.jumpBy);
      }
    });
    console.moveCursor(Row{5}, Column{1});
    pauseFor(console, c.seconds);
    EXPECT_NEAR(platform.timeSlept(), c.waited, 0.02) << c.name;
    if (c.warning) {
      EXPECT_EQ(rowTrimmed(console.screen(), 5), "Timing Error! Game continues.") << c.name;
      // Foreground/background*cells: the 29 characters of the message in colour 4, the other 51
      // cells untouched.
      EXPECT_EQ(rowColors(console.screen(), 5), "4/0*29 7/0*51") << c.name;
      EXPECT_EQ(rowTrimmed(console.screen(), 6), "") << c.name << ": printed once";
      EXPECT_EQ(console.cursorRow().value, 6) << c.name;
      EXPECT_EQ(console.foreground().number(), 4) << c.name << ": the warning leaves red";
    } else {
      EXPECT_EQ(rowTrimmed(console.screen(), 5), "") << c.name;
      EXPECT_EQ(console.foreground().number(), 7) << c.name;
    }
  }
}

TEST(PauseTimer, AForwardJumpEndsThePause) {
  HeadlessPlatform platform;
  Console console(platform);
  platform.onClockRead([](HeadlessPlatform& p) {
    // Once the clock reads 50000 the second condition fails, so the jump happens once.
    if (p.timeSlept() > 0.1 && p.clock() < 50000) p.setClock(50000);
  });
  pauseFor(console, 3.75f);
  EXPECT_LT(platform.timeSlept(), 0.2);
}

}  // namespace
}  // namespace cardvale
