// Every call the slot client makes into the machine's window: displays, buttons, sounds,
// the reel and animation steps, the fatal box and the settings file. The window
// implements it; tests record it.
#pragma once

namespace lumbra::sl {

// Rows of the button table the client switches.
inline constexpr int kRowHelp = 2;
inline constexpr int kRowOptions = 3;
inline constexpr int kRowCashOut = 9;
inline constexpr int kRowBetOne = 10;
inline constexpr int kRowSpin = 11;
inline constexpr int kRowBetThree = 12;
inline constexpr int kRowMachine025 = 13;
inline constexpr int kRowMachine1 = 14;
inline constexpr int kRowMachine5 = 15;
inline constexpr int kRowLever = 16;
inline constexpr int kRowQuit = 17;

inline constexpr const char* kSpinLoopWave = "../wav/slotspin.wav";

class SlotView {
public:
    virtual ~SlotView() = default;

    // The account record's mode text in the status line.
    virtual void PrintModeMsg() = 0;
    // The sticky status message, printed at once.
    virtual void SetStatusMsg(const char* text) = 0;
    // Marks the machine row of the coin value (dollars).
    virtual void MarkMachine(double coinValue) = 0;
    virtual void ShowMoney(double dollars) = 0;
    // Coins, shown in dollars at the machine's coin value.
    virtual void ShowCredit(double coins) = 0;
    virtual void ShowWin(double coins) = 0;
    virtual void ShowBet(double coins) = 0;
    virtual void EnableButton(int row) = 0;
    virtual void DisableButton(int row) = 0;
    virtual void DisableAllButtons() = 0;
    virtual void DrawButtons() = 0;
    // Loops the wave (when sound effects are on) until another sound replaces it.
    virtual void PlayWaveLoop(const char* file) = 0;
    virtual void StopSound() = 0;
    // The steps below are called once per tick; those with a result give 1 on the tick
    // they finish. Reels are numbered 1 to 3.
    virtual int StopReel(int reel, int stop) = 0;
    virtual int PayoutStep(int coins) = 0;
    virtual void SpinReel(int reel) = 0;
    virtual int CashOutStep(int coins) = 0;
    virtual int CoinInStep() = 0;
    virtual int LeverStep() = 0;
    // A box with OK, owned by no window.
    virtual void MessageBox(const char* text, const char* caption) = 0;
    // Writes the Rududa.cfg record back.
    virtual void WriteCasinoCfg() = 0;
};

} // namespace lumbra::sl
