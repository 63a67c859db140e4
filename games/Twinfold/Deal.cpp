// The deal of a game or a stage, and the draw of one card.
#include "games/Twinfold/TwinfoldRules.h"

namespace twinfold {

// Deals both a new game and a next stage. Tick sets continueStage before calling it for a next
// stage, which keeps the score, the stage number and a spent shuffle.
void TwinfoldRules::inizializza()
{
    state_.addCardsColour = kWhite;
    state_.shuffleColour = kWhite;
    state_.cardsAdded = false;
    state_.noMove = false;
    // A new game mid-selection must not leave a frame on the new board.
    HideSelection();
    if (!state_.continueStage) {
        state_.score = 0;
        state_.stage = 0;
        state_.shuffleVisible = true; // one shuffle a game, not a stage
    }
    state_.removedTag = kFirstRemovedTag;
    state_.scoreShown = state_.score;
    state_.titleVisible = false;
    state_.timeLeft = state_.difficulty == kHard ? kTimeHard : kTimeEasy;
    state_.timeBar.max = state_.timeLeft;
    state_.timeBar.value = state_.timeLeft;
    state_.deckCounter = kFullDeckCounter;
    // All marks are cleared before the first draw, because sceglicarta passes over a face that is
    // marked as dealt.
    state_.imgCarte.fill(kNotDealt);
    for (int k = 0; k < kSlots; ++k) {
        sceglicarta();
        auto& slot = state_.Image1[static_cast<size_t>(k)];
        slot.face = state_.imgJolly.face;
        slot.tag = state_.imgJolly.tag;
        slot.visible = true;
    }
    state_.cardsLeftShown = kCardsLeftAfterDeal;
    state_.addCardsVisible = true;
    state_.timeBar.visible = true;
    state_.deckVisible = true;
    state_.cardsLeftVisible = true;
    state_.scoreVisible = true;
    state_.easyHardEnabled = false;
    state_.lastEnd = GameEnd::None;
    CambiaStage();
    state_.gameTimer = true;
    // Used up here, so the next deal starts from score 0 unless Tick sets it again.
    state_.continueStage = false;
}

void TwinfoldRules::CambiaStage()
{
    state_.timeBar.background = kBlack;
    state_.stage = static_cast<int16_t>(state_.stage + 1);
    form_.ShowStageBanner(state_.stage);
}

void TwinfoldRules::sceglicarta()
{
    // Draws made at the same clock value repeat one sequence, so a later draw meets faces already
    // dealt and moves on to the next pair of numbers.
    random_.Seed(static_cast<uint32_t>(clock_()));
    int face = -1;
    for (int i = 0; i < kMaxDrawPairs && face < 0; ++i) {
        int rank = static_cast<int>(kRanks * random_.Next());
        int suit = static_cast<int>(kSuits * random_.Next());
        // With 13 ranks, suit 2 and rank 5 give face 31, and 31 % 13 gives rank 5 back below.
        int f = suit * kRanks + rank;
        if (state_.imgCarte[static_cast<size_t>(f)] == kNotDealt)
            face = f;
    }
    // When the random tries run out, the lowest undealt face is taken, so a draw fails only on an
    // empty pack.
    for (int f = 0; f < kFaces && face < 0; ++f) {
        if (state_.imgCarte[static_cast<size_t>(f)] == kNotDealt)
            face = f;
    }
    if (face < 0)
        return; // all 52 dealt: no deal asks for a 53rd
    int rank = face % kRanks;
    state_.imgCarte[static_cast<size_t>(face)] = rank;
    state_.imgJolly.face = face;
    state_.imgJolly.tag = rank;
}

} // namespace twinfold
