// The rules of Thousand over the game state record. They draw nothing; the flow
// (ThousandGame) draws what they decided. Routines that the computer players use take
// any seat 1..3, so that the self-play tool can let them play for the human as well.
#pragma once

#include <vector>

#include "games/thousand/GameState.h"
#include "games/thousand/Random.h"
#include "games/thousand/ScoreSheet.h"

namespace thousand {

// --- Cards -----------------------------------------------------------------------
bool Holds(const GameState& g, int holder, int card);
// The cards of a holder in card order.
std::vector<int> CardsOf(const GameState& g, int holder);
int CountOf(const GameState& g, int holder);
int PointsOf(const GameState& g, int holder);

// --- Deal --------------------------------------------------------------------------
// Deals all 24 cards (three to the talon, seven to each hand), then the post-deal
// exchange. The generator is seeded once per run by its owner, never here.
void DealCards(GameState& g, Random& rnd);
void ApplyExchange(GameState& g);
int OpenerToBe(const GameState& g);

enum class VoidReason { None, LowHand, Nines, Talon };
// Computes the talon points, the low-hand player and the opener's nines, makes the
// human opener's three-nines exchange, and says whether the deal is void.
VoidReason RunDealChecks(GameState& g, bool firstDeal);

// --- Bidding -------------------------------------------------------------------------
struct Estimate {
    int count = 0, marriageSum = 0, limit = 0;
};
Estimate EstimateFor(const GameState& g, int seat);
// Players 1 and 2.
void EstimateBid(GameState& g);
// After a valid deal: player 2 gains (Next() mod 6) x 10, player 1 the talon's marriages.
void AddDealBonuses(GameState& g, Random& rnd);
// The bid a raise by this seat goes 10 over.
int PreviousBid(const GameState& g, int seat);
bool WantsForcedRaise(const GameState& g, int seat);
// The computer's choice in the bidding: true to raise (to PreviousBid + 10).
bool ComputerRaises(const GameState& g, int seat);
// The computer's three discards after taking the talon.
std::vector<int> ChooseDiscards(const GameState& g, int seat);
// Player 1 or 2 only; other values do nothing.
void DiscardFromTalon(GameState& g, int seat);

struct ContractDecision {
    int contract = 0;
    bool surrender = false;
};
// The contract step's decision for a declarer seat, from a fresh estimate.
ContractDecision DecideContract(const GameState& g, int seat);

// --- Trick play ------------------------------------------------------------------------
// Hand positions (1..n) under a click point (client pixels); 0 for none.
int PlayPositionAt(int x, int y, int handSize);
int DiscardPositionAt(int x, int y, int handSize);
bool IsLegalFollow(const GameState& g, int seat, int card);
// mode 0 lead, 1 follow. Uses the stored click point. Sets selectedPosition (0: nothing).
void PlayHumanCard(GameState& g, int mode);
// The card a computer would play, and the suit it declares with it (-1 none).
struct CardChoice {
    int card = -1;
    int marriageSuit = -1;
};
CardChoice SelectComputerCard(const GameState& g, int mode, int seat);
// mode 0 lead, 1 follow (others do nothing); seat 1 or 2 (others do nothing).
void ChooseComputerCard(GameState& g, int mode, int seat);
// The same for any seat 1..3, for the self-play tool's human.
void PlayComputerCard(GameState& g, int mode, int seat);
void FindTrickWinner(GameState& g);

// --- Scoring ---------------------------------------------------------------------------
int RoundPilePoints(int points);
void ScoreDeal(GameState& g);
// The sheet after deal rowsBefore + 1.
ScoreSheet BuildScoreSheet(const GameState& g, int rowsBefore);
int ScoreColumnX(int column, int value);

// --- Game --------------------------------------------------------------------------------
// Clears every field of the game (both tables, the counters, the last opener); the
// title-sound flag of the run survives.
void ClearWholeGame(GameState& g);
// The deal's fields that scoring sets back.
void ClearDealFields(GameState& g);

} // namespace thousand
