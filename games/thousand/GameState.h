// The one game state record of Thousand. Every field is a 32-bit integer as the game
// keeps it; per-seat fields are indexed by seat 1..3 and refuse any other index.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "games/thousand/Cards.h"

namespace thousand {

struct PerSeat {
    std::array<int32_t, 3> v{};
    int32_t& operator[](int seat) { return v.at(static_cast<size_t>(seat - 1)); }
    int32_t operator[](int seat) const { return v.at(static_cast<size_t>(seat - 1)); }
    friend bool operator==(const PerSeat&, const PerSeat&) = default;
};

// Totals and marks rows, in the order player 1, player 2, human.
using ScoreRow = std::array<int32_t, 3>;
inline constexpr int32_t kSurrenderMark = -5000;

// The phases of the flow keep their numbers.
enum Phase : int32_t {
    Title = 0,
    Deal = 1,
    Bidding = 2,
    Talon = 4,
    ContractStep = 6,
    HumanPlays = 8,
    CollectTrick = 10,
    Scoring = 12,
    GameOverTotals = 14,
    GameOverResult = 16,
    Menu = 20,
    AboutScreen = 40,
};

// Bidding sub-states.
inline constexpr int32_t kBidOpening = 0, kBidAct = 1, kBidFindNext = 2, kBidHumanButtons = -1, kBidOver = 3;

// The hover state of one group of lit buttons: which one is lit (0 none).
struct Hover {
    int32_t lit = 0;
};

struct GameState {
    // Cards and deal.
    std::array<int32_t, kCardCount> cardState{};
    std::array<int32_t, 4> dealCounts{}; // talon, players 1..3
    int32_t exchangeCounter = 0;
    int32_t lastOpener = 0;
    int32_t redealCount = 0;
    int32_t lowHandPlayer = 0;
    int32_t openerNines = 0;
    int32_t talonPoints = 0;

    // Bidding, talon and contract.
    PerSeat count{};       // strong holdings of the estimate
    PerSeat marriageSum{}; // marriage part of the estimate
    PerSeat limit{};       // highest bid each computer will make
    int32_t biddingSubState = 0;
    int32_t currentBidder = 0;
    PerSeat lastBid{};
    PerSeat passed{};
    int32_t bidValue = 100;
    int32_t finished = 0;
    int32_t firstRound = 0;
    int32_t blind = 0;
    int32_t blindBidder = 0;
    int32_t openingChoice = 0;
    int32_t bidChoice = 0;
    int32_t contract = 0;
    int32_t proposedContract = 0;
    int32_t contractChoice = 0;
    PerSeat surrendered{};
    PerSeat surrenderUsed{};
    int32_t forcedRaise = 0; // player 1's, for this deal
    int32_t discardCount = 0;
    int32_t declarer = 0;

    // Trick play.
    int32_t leader = 0;
    int32_t trickCount = 0;
    int32_t ledSuit = 0;
    int32_t ledRank = 0;
    int32_t trump = -1;
    int32_t announcedTrump = -1;
    std::array<int32_t, 4> marriageOwner{}; // per suit
    int32_t marriageQuestion = 0;
    int32_t marriageAnswer = 0;
    int32_t highTrumpRank = -1, highTrumpPlayer = 0;
    int32_t highLedRank = -1, highLedPlayer = 0;
    int32_t trickWinner = 0; // the last winner; 0 when no trick was won
    int32_t selectedPosition = 0;

    // Scoring: R, the totals and marks tables (row 0 all zeros), the counters.
    int32_t rowCount = 0;
    std::vector<ScoreRow> totals{ScoreRow{}};
    std::vector<ScoreRow> marks{ScoreRow{}};
    PerSeat unchanged{};

    // Flow.
    int32_t phase = Title;
    int32_t savedPhase = 0;
    int32_t clickX = 0, clickY = 0;
    int32_t clickPending = 0;
    int32_t cue = 0;
    int32_t gameStarted = 0;
    int32_t menuChoice = 0;
    int32_t menuArmed = 0;
    int32_t aboutLink = 0;
    int32_t loaded = 0;
    int32_t titleSoundPlayed = 0;
    int32_t promptState = 0;
    int32_t firstDeal = 0;         // the deal step runs the first-deal order of checks
    int32_t voidDeal = 0;          // the void deal's picture number while its note is shown
    int32_t voidHolder = -1;       // the holder shown face up by the void deal
    int32_t thirdVoid = 0;         // three void deals ended this deal
    int32_t openingButtons = 0;    // the human's opening buttons are waiting
    int32_t humanDiscarding = 0;   // the human declarer's hand of ten is shown
    int32_t contractButtons = 0;   // the human declarer's contract buttons are shown
    int32_t playStarted = 0;       // a contract was announced in this deal
    int32_t contractNoteShown = 0; // seat whose contract note is on the table
    int32_t trickNoteShown = 0;    // seat whose trick-taken note is on the table
    int32_t marriageNoteShown = 0; // seat whose marriage announcement is on the table
    int32_t humanPlayed = 0;       // the human's card of this trick is on the table
    int32_t blindLabelShown = 0;   // seat whose blind label is on the table
    Hover menuButtonHover, menuHover, aboutHover, openingHover, bidHover, contractHover, answerHover;
    int32_t litCard = -1;    // card index drawn lit under the cursor, -1 none
    int32_t litPosition = 0; // its hand position

    int32_t Total(int row, int seat) const
    {
        return totals.at(static_cast<size_t>(row))[static_cast<size_t>(seat - 1)];
    }
    int32_t CurrentTotal(int seat) const { return Total(rowCount, seat); }
};

} // namespace thousand
