#pragma once
// The numbered steps of the game. The last one entered is kept, and a failure shows it (ERL), so
// that a player's report says what the game was doing. The manual page lists them.
#include <cstdint>

namespace cardvale {

// Each step: its name and its number, in the order of the numbers.
#define CARDVALE_STEPS(STEP)                                                              \
  STEP(kStartUp, 0)               /* before the first step of a game */                   \
  STEP(kStrategyQuestions, 3000)  /* the automatic strategy's questions */                \
  STEP(kStrategyLoad, 3100)       /* loading a strategy file */                           \
  STEP(kStrategySave, 3200)       /* saving one */                                        \
  STEP(kAceLowered, 3400)         /* an ace counted as 1 */                               \
  STEP(kHandTotal, 3500)          /* totalling a hand */                                  \
  STEP(kTableDrawn, 3900)         /* drawing the table */                                 \
  STEP(kCardDealt, 4000)          /* dealing a card */                                    \
  STEP(kShoeShuffled, 4500)       /* shuffling the shoe */                                \
  STEP(kScoreSave, 5000)          /* saving the score file: opening it, the totals */     \
  STEP(kScoreSaveTotals, 5010)    /* the totals written */                                \
  STEP(kScoreSaveName, 5020)      /* an entry's name */                                   \
  STEP(kScoreSaveScore, 5030)     /* its score */                                         \
  STEP(kScoreSaveEntry, 5040)     /* the entry written */                                 \
  STEP(kScoreSaveClose, 5050)     /* closing the file */                                  \
  STEP(kScoreSaved, 5060)         /* saved */                                             \
  STEP(kHighScores, 5070)         /* showing the high scores */                           \
  STEP(kHighScorePlace, 5075)     /* a place's number */                                  \
  STEP(kHighScoreName, 5080)      /* its name */                                          \
  STEP(kHighScoreScore, 5085)     /* its score */                                         \
  STEP(kHighScoreShown, 5090)     /* the place shown */                                   \
  STEP(kScoreLoad, 5100)          /* loading the score file: its lock, opening, totals */ \
  STEP(kScoreLoadTotals, 5110)    /* the totals read */                                   \
  STEP(kScoreLoadName, 5120)      /* an entry's name */                                   \
  STEP(kScoreLoadNoName, 5121)    /* an empty name given the default */                   \
  STEP(kScoreLoadScore, 5130)     /* its score */                                         \
  STEP(kScoreLoadEntry, 5140)     /* the entry read */                                    \
  STEP(kScoreLoadClose, 5150)     /* closing the file */                                  \
  STEP(kScoreLoaded, 5160)        /* loaded */                                            \
  STEP(kScoreEntry, 5170)         /* entering the game into the high scores */            \
  STEP(kScoreEntryPlaced, 5180)   /* it has a place */                                    \
  STEP(kScoreEntryCompare, 5190)  /* comparing with a place */                            \
  STEP(kScoreEntryCompared, 5200) /* compared */                                          \
  STEP(kPause, 6000)              /* a pause */                                           \
  STEP(kCardDrawn, 6500)          /* drawing a card's picture */                          \
  STEP(kWaitForEnter, 7000)       /* waiting for Enter */                                 \
  STEP(kBetweenHands, 7100)       /* the keys after a hand */                             \
  STEP(kStakeChange, 7200)        /* changing the stake */                                \
  STEP(kYesOrNo, 7500)            /* a yes-or-no question */                              \
  STEP(kCredits, 7600)            /* the credits */                                       \
  STEP(kTitleBanner, 12000)       /* the title banner */                                  \
  STEP(kErrorScreen, 13000)       /* the error screen itself, never shown on it */        \
  STEP(kShadeRow, 18000)          /* a row of shades */

enum class Step : std::uint16_t {
#define CARDVALE_STEP_VALUE(name, number) name = (number),
  CARDVALE_STEPS(CARDVALE_STEP_VALUE)
#undef CARDVALE_STEP_VALUE
};

// Every step, for the checks against the manual page.
inline constexpr Step kAllSteps[] = {
#define CARDVALE_STEP_NAME(name, number) Step::name,
    CARDVALE_STEPS(CARDVALE_STEP_NAME)
#undef CARDVALE_STEP_NAME
};

}  // namespace cardvale
