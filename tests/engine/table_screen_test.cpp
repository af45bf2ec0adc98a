// Whole hands through the headless console: a stacked shoe, scripted keys, and the table's rows
// compared with their colours.
#include <gtest/gtest.h>

#include "app/run_game.h"
#include "engine/draw_table.h"
#include "engine/player_turn.h"
#include "platform/headless_platform.h"
#include "support/golden_rows.h"
#include "support/table_game.h"

namespace cardvale {
namespace {

using testing::expectRows;
using testing::TableGame;

TEST(TableScreen, ADoubledHandLostToSeventeen) {
  TableGame table;
  // The cards lie in the order they are taken: the dealer's 9, the player's ace and 5, the 10
  // drawn by doubling, and the dealer's 8. The player's 26 falls to 16 as the ace is lowered, and
  // the dealer stands on 17.
  testing::stackShoe(table.state, "9H AS 5C TD 8S");
  // D doubles and ends the player's turn after one card; x answers the between-hands prompt and
  // keeps the game going.
  table.platform.typeKeys("Dx");
  playHand(table.game);  // the game's own sequence of a hand
  // Each row gives its text, with a dot for a blank, and its colours as runs whose lengths add up
  // to 80, such as 20 + 60 for two cards and the empty table beside them. The lowered ace shows 1
  // on row 19 but keeps its name on row 17.
  expectRows(table.screen(),
             {
                 {1, "╔════════╗╔════════╗", "0/7*20 15/2*60"},
                 {2, "║·Nine···║║·Eight··║", "0/7*2 4/7*4 0/7*14 15/2*60"},
                 {3, "║··♥♥····║║··♠♠····║", "0/7*3 4/7*2 0/7*15 15/2*60"},
                 {4, "║··9·····║║··8·····║", "0/7*2 4/7*4 0/7*14 15/2*60"},
                 {5, "║··♥♥····║║··♠♠····║", "0/7*3 4/7*2 0/7*15 15/2*60"},
                 {6, "╚════════╝╚════════╝", "0/7*20 15/2*60"},
                 {7, "·Dealer - hand number 1", "15/2*80"},
                 {8, "", "15/2*80"},
                 {9, "·You lose.", "10/2*10 4/2*70"},
                 {10, "", "4/2*1 15/2*79"},
                 {11,
                  "·Press S to change stake, Q to quit or any other key for "
                  "another hand.",
                  "10/2*70 15/2*10"},
                 {12, "", "15/2*80"},
                 {13, "", "15/2*80"},
                 {14, "", "15/2*80"},
                 {15, "·Ann - Chips £ 90  - Stake £ 5", "15/2*80"},
                 {16, "╔════════╗╔════════╗╔════════╗", "0/7*30 15/2*50"},
                 {17, "║·Ace····║║·Five···║║·Ten····║", "0/7*22 4/7*3 0/7*5 15/2*50"},
                 {18, "║··♠♠····║║··♣♣····║║··♦♦····║", "0/7*23 4/7*2 0/7*5 15/2*50"},
                 {19, "║··1·····║║··5·····║║··10····║", "0/7*22 4/7*5 0/7*3 15/2*50"},
                 {20, "║··♠♠····║║··♣♣····║║··♦♦····║", "0/7*23 4/7*2 0/7*5 15/2*50"},
                 {21, "╚════════╝╚════════╝╚════════╝", "0/7*30 15/2*50"},
                 {22, "", "15/2*80"},
                 {25, "", "15/2*80"},
             });
  EXPECT_EQ(table.state.outcome, LoseNotBust);
  // The doubled stake of 5 costs 10 of the 100 chips.
  EXPECT_EQ(table.state.chips, 90);
  EXPECT_EQ(table.state.playing, 1);
}

TEST(TableScreen, TwoAcesWaitAtTheFullPrompt) {
  TableGame table;
  // Two aces would total 22, so the deal lowers the first one. Row 19 therefore shows 1 and 11, a
  // hand of 12 that may still double.
  testing::stackShoe(table.state, "QD AS AH");
  dealHand(table.game);
  // No key is queued, so the turn draws its prompt and then throws, which leaves the screen as a
  // waiting player would see it.
  EXPECT_THROW(playerTurn(table.game), ScriptEnded);
  expectRows(table.screen(),
             {
                 {1, "╔════════╗", "0/7*10 15/2*70"},
                 {2, "║·Queen··║", "0/7*2 4/7*5 0/7*3 15/2*70"},
                 {4, "║··10····║", "0/7*2 4/7*5 0/7*3 15/2*70"},
                 {7, "·Dealer - hand number 1", "15/2*80"},
                 {9, "·Press C for a card, D to double down or SPACE to stick", "10/2*55 15/2*25"},
                 {15, "·Ann - Chips £ 100  - Stake £ 5", "15/2*80"},
                 {17, "║·Ace····║║·Ace····║", "0/7*12 4/7*3 0/7*5 15/2*60"},
                 {18, "║··♠♠····║║··♥♥····║", "0/7*13 4/7*2 0/7*5 15/2*60"},
                 {19, "║··1·····║║··11····║", "0/7*12 4/7*5 0/7*3 15/2*60"},
             });
  // The copy is taken with the prompt on row 9, so the comparison also shows that a redraw leaves
  // the prompt standing.
  Screen once = table.screen();
  drawTable(table.game);
  EXPECT_EQ(table.screen(), once) << "drawing the table again changes nothing";
}

TEST(TableScreen, ABlackjackAndQuitting) {
  TableGame table;
  // The 9D is there to catch a dealer who draws against a blackjack. It must stay in the shoe, and
  // row 1 shows a single card frame.
  testing::stackShoe(table.state, "7C AS KH 9D");
  // A blackjack does not end the turn by itself: the space sticks, and q then answers the
  // between-hands prompt.
  table.platform.typeKeys(" q");
  playHand(table.game);  // the game's own sequence of a hand
  expectRows(table.screen(), {
                                 {1, "╔════════╗", "0/7*10 15/2*70"},
                                 {4, "║··7·····║", "0/7*10 15/2*70"},
                                 {9, "·B·L·A·C·K·J·A·C·K·!!!·-·You·win!", "10/2*33 4/2*47"},
                                 {15, "·Ann - Chips £ 107.5  - Stake £ 5", "15/2*80"},
                                 {19, "║··11····║║··10····║", "0/7*12 4/7*5 0/7*3 15/2*60"},
                             });
  EXPECT_EQ(table.state.outcome, PlayerBlackjack);
  EXPECT_EQ(table.state.playing, 0);
}

TEST(TableScreen, ALossForcesTheStakeDown) {
  TableGame table;
  table.state.chips = 47.5;
  table.state.stake = 25;
  // The player sticks on 10 + 6 = 16 and the dealer reaches 10 + 7 = 17. The loss of 25 leaves
  // 22.5 chips, less than the present stake, so a new one is demanded.
  testing::stackShoe(table.state, "TS TC 6D 7H");
  // The space sticks and x asks for another hand. Of the entries, 25 is over the maximum of 22.5,
  // 22.5 is no multiple of 5, and 20 is accepted.
  table.platform.typeKeys(" x25\r22.5\r20\r");
  playHand(table.game);  // the game's own sequence of a hand
  // All three entries are typed on row 13, which is why row 14 stays blank and only the last one
  // remains. Row 15 still shows the old stake of 25, because the dialog does not redraw the status
  // line.
  expectRows(table.screen(),
             {
                 {9, "·You lose.", "10/2*10 4/2*70"},
                 {11,
                  "·Press S to change stake, Q to quit or any other key for "
                  "another hand.",
                  "10/2*70 15/2*10"},
                 {12, "·Enter new stake (£ 5 - £ 22.5 and must be a multiple of £5)",
                  "15/2*1 10/2*59 15/2*20"},
                 {13, "·£20", "15/2*1 10/2*70 15/2*9"},
                 {14, "", "15/2*80"},
                 {15, "·Ann - Chips £ 22.5  - Stake £ 25", "15/2*80"},
             });
  EXPECT_EQ(table.state.outcome, LoseNotBust);
  // The state already holds the new stake, although the status line on the screen has yet to show
  // it.
  EXPECT_EQ(table.state.stake, 20);
}

}  // namespace
}  // namespace cardvale
