// Texts written with their glyphs come out in code page 437, byte for byte.
#include "core/cp437_text.h"

#include <gtest/gtest.h>

#include <string_view>

namespace cardvale {
namespace {

TEST(Cp437Text, GlyphsBecomeTheirCodes) {
  EXPECT_EQ("(£20-£1,000) £"_cp437, std::string_view("(\x9c"
                                                     "20-\x9c"
                                                     "1,000) \x9c"));
  EXPECT_EQ("╔═╗║╚╝░"_cp437, std::string_view("\xc9\xcd\xbb\xba\xc8\xbc\xb0"));
  // The picture characters below the space: the suits are 3 to 6.
  EXPECT_EQ("♥♦♣♠"_cp437, std::string_view("\x03\x04\x05\x06"));
  EXPECT_EQ("Hand tied."_cp437, "Hand tied.");
  EXPECT_TRUE(""_cp437.empty());
}

}  // namespace
}  // namespace cardvale
