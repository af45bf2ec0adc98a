/*
 * Draws a few card faces with drawCard on a console over a headless platform, then reads the
 * screen back as characters and as runs of colours. A run such as "4/7*3" is three cells of
 * foreground 4 on background 7, and the runs of a row add up to its 80 cells. The colours and
 * cursor left in the console are checked too, since later output starts from them.
 */
#include "ui/card_picture.h"

#include <gtest/gtest.h>

#include "core/run_error.h"
#include "platform/headless_platform.h"
#include "support/cp437_text.h"
#include "support/screen_rows.h"
#include "ui/console.h"

namespace cardvale {
namespace {

using testing::cp437;
using testing::rowColors;
using testing::rowText;

// The ten cells of a picture's row, from its left column.
std::string pictureRow(const Console& console, int row, int column) {
  // Columns count from 1 and the string from 0, hence the minus one; a picture at column 71 takes
  // exactly the last ten cells.
  return rowText(console.screen(), row).substr(static_cast<std::size_t>(column - 1), 10);
}

TEST(CardPicture, FrameNameSuitsAndValue) {
  struct Case {
    CardFace face;
    int column;
    const char* rows[6];
    const char* nameColors;  // colours of row 2, which hold the name
    const char* valueColors;
  };
  // For the Ten at column 1, row 2 is two black cells, three red ones for the name, five black,
  // then 70 untouched. A black suit has the frame's colour, so its ten cells form one run.
  const Case cases[] = {
      {{"Ten", 10, Suit::Hearts},
       1,
       {"╔════════╗", "║·Ten····║", "║··♥♥····║", "║··10····║", "║··♥♥····║", "╚════════╝"},
       "0/7*2 4/7*3 0/7*5 2/2*70",
       "0/7*2 4/7*5 0/7*3 2/2*70"},
      {{"Queen", 10, Suit::Diamonds},
       31,
       {"╔════════╗", "║·Queen··║", "║··♦♦····║", "║··10····║", "║··♦♦····║", "╚════════╝"},
       "2/2*30 0/7*2 4/7*5 0/7*3 2/2*40",
       "2/2*30 0/7*2 4/7*5 0/7*3 2/2*40"},
      {{"Ace", 11, Suit::Spades},
       71,
       {"╔════════╗", "║·Ace····║", "║··♠♠····║", "║··11····║", "║··♠♠····║", "╚════════╝"},
       "2/2*70 0/7*10",
       "2/2*70 0/7*10"},
      {{"Ace", 1, Suit::Clubs},
       11,
       {"╔════════╗", "║·Ace····║", "║··♣♣····║", "║··1·····║", "║··♣♣····║", "╚════════╝"},
       "2/2*10 0/7*10 2/2*60",
       "2/2*10 0/7*10 2/2*60"},
  };
  for (const Case& c : cases) {
    HeadlessPlatform platform;
    Console console(platform);
    console.setColors(color::kWhite, color::kGreen);
    console.clearScreen();
    console.setColors(color::kGreen, color::kGreen);
    // Cells outside the picture now read 2/2, which sets them apart from the card's own 0/7 and
    // 4/7.
    console.clearScreen();
    drawCard(console, Row{1}, Column{c.column}, c.face);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(pictureRow(console, 1 + i, c.column), cp437(c.rows[i]))
          << c.face.name << " row " << i;
    }
    EXPECT_EQ(rowColors(console.screen(), 2), c.nameColors) << c.face.name;
    EXPECT_EQ(rowColors(console.screen(), 4), c.valueColors) << c.face.name;
    EXPECT_EQ(rowColors(console.screen(), 1), rowColors(console.screen(), 6)) << c.face.name;
    EXPECT_EQ(console.foreground().number(), isRed(c.face.suit) ? 4 : 0) << c.face.name;
    EXPECT_EQ(console.background().number(), 2) << c.face.name;
    EXPECT_EQ(console.cursorRow().value, 5) << c.face.name << ": below the value row";
    EXPECT_EQ(console.cursorColumn().value, 1) << c.face.name;
    EXPECT_EQ(currentStep, 6500);
  }
}

}  // namespace
}  // namespace cardvale
