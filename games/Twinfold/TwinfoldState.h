// The form-level state of Twinfold as plain data: the rules change it, the form shows it.
#pragma once

#include <array>
#include <cstdint>

#include "games/Twinfold/twinfold_layout.h"
#include "platform/kernel/types.h"

namespace twinfold {

inline constexpr int kSlots = layout::kSlots;
inline constexpr int kRanks = 13;
inline constexpr int kSuits = 4;
inline constexpr int kFaces = kRanks * kSuits;

// Tag values. A card's tag is its rank 0..12; a face not yet dealt in this stage is 15;
// an emptied slot takes the next number after the removed tag, so 51 and up, and never
// equals another slot.
inline constexpr int kHighestRank = kRanks - 1;
inline constexpr int kNotDealt = 15;
inline constexpr int16_t kFirstRemovedTag = 50;

inline constexpr int16_t kNoSlot = 30;
// 33 at a deal; cards left = counter - 1; 1 is an empty deck; 0 after one more press.
inline constexpr int16_t kFullDeckCounter = 33;
inline constexpr int kCardsLeftAfterDeal = kFullDeckCounter - 1;
// Ticks of 500 ms in a stage.
inline constexpr int16_t kTimeEasy = 240;
inline constexpr int16_t kTimeHard = 200;
// The time bar blinks from this many ticks left.
inline constexpr int16_t kTimeWarning = 40;
inline constexpr int kPairPoints = 2000;
inline constexpr int kBonusPerStep = 100;

inline constexpr int16_t kEasy = 1;
inline constexpr int16_t kHard = 2;

inline constexpr win::COLORREF kWhite = win::RGB(255, 255, 255);
inline constexpr win::COLORREF kLightRed = win::RGB(255, 0, 0);
inline constexpr win::COLORREF kBlack = win::RGB(0, 0, 0);
inline constexpr win::COLORREF kDarkYellow = win::RGB(128, 128, 0);

// One picture slot of the board: it holds a card exactly while it is visible.
struct BoardSlot {
    bool visible = false;
    int face = 0; // 0..51, suit × 13 + rank: the picture
    int tag = kNotDealt;
};

// The card in flight, also the buffer of a swap.
struct Jolly {
    int face = 0;
    int tag = kNotDealt;
    int left = layout::kJollyHome.x;
    int top = layout::kJollyHome.y;
    bool visible = false;
};

struct SelectionFrame {
    bool visible = false;
    int slot = kNoSlot;
    int left = 0;
    int top = 0;
};

struct TimeBar {
    int max = kTimeEasy;
    int value = 0;
    win::COLORREF background = kBlack;
    bool visible = false; // with its label "Time:"
};

enum class GameEnd { None, Stuck, TimeOut };

struct TwinfoldState {
    std::array<BoardSlot, kSlots> Image1{};
    std::array<int, kFaces> imgCarte{}; // each face's tag
    Jolly imgJolly;

    int16_t deckCounter = kFullDeckCounter;
    int16_t timeLeft = kTimeEasy;
    int64_t score = 0; // whole points
    int16_t stage = 1;
    int16_t selected = kNoSlot;
    int16_t removedTag = kFirstRemovedTag;
    bool noMove = false;
    bool cardsAdded = false;
    bool continueStage = false;
    int16_t difficulty = kEasy;

    // What the rules show.
    SelectionFrame frame1, frame2;
    bool addCardsVisible = false;
    win::COLORREF addCardsColour = kWhite;
    bool shuffleVisible = false; // the shuffle is available while its button shows
    win::COLORREF shuffleColour = kWhite;
    TimeBar timeBar;
    bool scoreVisible = false; // the score box with "Points:"
    int64_t scoreShown = 0;
    bool cardsLeftVisible = false; // the cards-left box with "Cards"
    int cardsLeftShown = kCardsLeftAfterDeal;
    bool deckVisible = false;
    bool titleVisible = true;
    bool gameOverVisible = false;
    bool easyHardEnabled = true;
    bool gameTimer = false; // tmrTempo; on exactly while a game runs

    // How the last game ended, for whoever watches.
    GameEnd lastEnd = GameEnd::None;
};

} // namespace twinfold
