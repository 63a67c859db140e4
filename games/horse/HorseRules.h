// The horse race without a window: the game state, the race, the settlement and the
// betting commands. Everything it shows, sounds, waits for or asks goes through the
// HorseScreen it is given.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "games/horse/HorseRandom.h"
#include "games/horse/HorseScreen.h"
#include "games/horse/HorseState.h"

namespace horse {

class HorseRules {
public:
    // Without a draw source the rules seed a HorseRandom from the calendar time.
    explicit HorseRules(HorseScreen& screen, std::unique_ptr<DrawSource> draws = nullptr);

    HorseState& State() { return s_; }
    const HorseState& State() const { return s_; }
    // One draw from the game's generator; the window's intro race draws through this.
    int32_t Draw() { return draws_->Draw(); }

    // The window's share: the rules' part of every paint, and the intro's length.
    void OnPaint();
    void SetIntroDuration(int32_t ms);

    // The command table, the click map and typed characters.
    void OnCommand(int32_t id);
    void EvLButtonDown(int32_t x, int32_t y);
    void EvChar(char ch);

    void ClearBets();
    // New odds and name variants for horses 1..8.
    void RollRace();
    // Clears the bets, rolls when no race is set up, draws the screen; setFlag opens
    // the betting.
    void SetUpRace(bool setFlag);
    void RunRace();
    void RankRunningOrder();
    // 1 when the order stands, 0 when the winner was disqualified.
    int32_t RunInquiry();
    // Computes the payoffs from the official order and writes them on the board.
    void PostPayoffs();
    // 1 when the players chose to stop after a restart, else 0.
    int32_t SettleBets();
    void ResetRace();

private:
    bool BetsCompleteOrEmpty() const;
    void ChoosePlayer(int32_t player);
    void SetFixedWager(int32_t command);
    void SetOtherWager();
    void SetSpeed(int32_t command);
    void SetVoices(int32_t command);
    bool NeedPlayer();
    void Play(HorseSound sound, PlayMode mode);

    HorseScreen& screen_;
    std::unique_ptr<DrawSource> draws_;
    HorseState s_;
};

// The x at which an amount's text starts so that it ends where a one-digit amount
// starting at base would end.
int32_t RightAlignX(int32_t base, int32_t amount);
// A payoff in dimes as the board shows it: 145 is "$14.50".
std::string PayoffText(int32_t dimes);
// The command of a click at (x, y), or 0 when it falls in no region.
int32_t ClickCommand(int32_t x, int32_t y);

} // namespace horse
