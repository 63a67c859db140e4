// The view's side of Thousand: one step of the game per left click, the main menu and
// the About screen, the lit buttons under the cursor, the status prompt and the full
// repaint. Everything it shows or plays goes through the TableSurface.
#pragma once

#include <string>

#include "games/thousand/GameState.h"
#include "games/thousand/Points.h"
#include "games/thousand/Random.h"
#include "games/thousand/Rules.h"
#include "games/thousand/SaveFile.h"
#include "games/thousand/TableSurface.h"

namespace thousand {

inline constexpr int kCursorNormal = 104, kCursorCard = 106;

class ThousandGame {
public:
    ThousandGame(TableSurface& surface, Random& random) : surface_(surface), random_(random) {}

    // Stores the click; only a point strictly inside the client rectangle makes it pending.
    void OnLButtonDown(ClientPoint p);
    // Never erases; returns nonzero.
    int OnEraseBkgnd();
    // Runs one step when the stored click lies inside the client rectangle.
    void OnDraw();
    // Lights the button or card under the cursor and sets the choice the next click
    // acts on. Returns the cursor resource.
    int OnSetCursor(WindowPoint p);
    void RepaintAll();

    GameState& State() { return g_; }
    const GameState& State() const { return g_; }
    void SetSavePath(std::string path) { savePath_ = std::move(path); }

private:
    void Step();
    void EndStep();
    void ShowMenu();
    void MenuStep();
    void NewGame();
    void DealStep();
    void BiddingStep();
    void OpeningStep();
    void NextBidder();
    void HumanBidStep();
    void AfterBid();
    void EndBidding();
    void TalonStep();
    void RunContractStep();
    void StartPlay(int declarer);
    void CollectStep();
    void HumanStep();
    void FollowAfterHumanLead();
    void FinishTrick();
    void ScoringStep();
    void GameOverStep();

    // Drawing helpers.
    void Picture(int picture, int x, int y);
    void Clear(int x, int y, int w, int h);
    void DrawHandOf(int holder, int mode);
    void DrawHands(bool humanFaceDown);
    void DrawTableCards();
    void DrawBubble(int seat);
    void ClearBubble(int seat);
    void DrawPanel(int kind);
    void DrawProposedContract();
    void DrawContractNote(int seat);
    void AnnounceMarriage(int seat);
    // Removes the opening or bid buttons.
    void ClearBiddingPanel();
    // Removes a seat's trick-taken or contract note.
    void ClearSeatNote(int seat);
    void ShrinkComputerHand(int seat);
    void ShrinkHumanHand();
    void DrawPrompt();
    int CompletedTricks() const;
    bool HumanChoosesCard() const;
    bool HumanDiscards() const;
    bool AnySurrender() const;
    void MoveTableToPile(int winner);

    TableSurface& surface_;
    Random& random_;
    GameState g_;
    std::string savePath_ = kSaveFileName;
};

} // namespace thousand
