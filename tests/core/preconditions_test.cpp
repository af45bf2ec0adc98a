// Preconditions that only a bug can break stop the game on their asserts, which every test build
// keeps.
#include <gtest/gtest.h>

#include "core/number_forms.h"
#include "core/random.h"
#include "support/sequence_random.h"

namespace cardvale {
namespace {

TEST(PreconditionsDeathTest, AnEmptySequenceOfRealsStopsOnItsAssert) {
  EXPECT_DEATH(SequenceRandom({}), "!values_.empty\\(\\)");
}

TEST(PreconditionsDeathTest, APrintFormOfAnotherDigitCountStopsOnItsAssert) {
  char out[32];
  EXPECT_EQ(writePrintForm(out, 1.5f, 7), 4);
  EXPECT_DEATH(writePrintForm(out, 1.5f, 17), "digitCount == 7 \\|\\| digitCount == 15");
}

}  // namespace
}  // namespace cardvale
