// The visible machine of videopoker: its 23 buttons with the mouse and the keys, the
// money panel, inserting bills, betting coins, cashing out and the coin value, the
// pay-table highlight, the falling coin, the payout coins and the face-down flip
// between hands. It is the client's ClientHost; everything outside the game (sounds,
// boxes, posted commands, the settings file) is reached through MachineOutside, so tests
// run it without a window and with or without a back buffer.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "lumbra/VP/client/VideoPokerClient.h"
#include "lumbra/VP/layout.h"
#include "lumbra/framework/ButtonTable.h"
#include "lumbra/framework/Buttons.h"
#include "lumbra/framework/TableServices.h"
#include "platform/kernel/types.h"

namespace lumbra {
class BackBuffer;
class Dib;
class Playback;
class StatusLine;
struct BitmapFont;
struct HitMap;
} // namespace lumbra

namespace vp {

namespace layout = lumbra::vp::layout;

// The module's sounds, boxes, posted commands and settings (TableOutside; its playWave,
// the card tables' kinds, stays unused), and what only the machine asks for.
struct MachineOutside : lumbra::TableOutside {
    // A sound with PlaySound flags (loop or not); a null file stops the playing one.
    std::function<void(const char* file, win::DWORD flags)> playSound;
    std::function<bool()> animations;
    // The button log: a press with the client's step count.
    std::function<void(int32_t row, int32_t step)> logButton;
    std::function<float(int32_t button)> takeValue;
    std::function<void(int32_t button, float value)> addValue;
    std::function<void(int32_t step)> replay;
};

inline constexpr const char* kMachineTitle = "Video Poker";

// The coin value a settings file may hold: exactly 0.25, 1 or 5, anything else 1.
double CheckedCoinValue(double value);

class VideoPokerMachine : public ClientHost {
public:
    explicit VideoPokerMachine(MachineOutside outside);

    // The client's record (null before ClientInit and after ClientFree).
    void Attach(VideoPokerClientRecord* record, lumbra::StatusLine* status, const lumbra::HitMap* map);
    // The drawing, once the screen exists; each may stay null in tests.
    void AttachDrawing(lumbra::BackBuffer* buffer, const lumbra::Dib* sheet, const lumbra::BitmapFont* font,
                       int32_t spriteKey, int32_t fontKey);
    void UseButtons(lumbra::Buttons& other) { buttons = &other; }
    std::array<lumbra::ButtonRow, layout::kButtonRows>& Rows() { return rows; }
    lumbra::Buttons& GetButtons() { return *buttons; }
    void SetOrigin(int x, int y) { origin = {x, y}; }
    // The card sprite table: 0 the back, value + 13 x suit a face. 1.
    int SetupGameBuffers();

    void OnTableMouse(int x, int y, win::UINT message, win::WPARAM flags, int forcedButton);
    // WM_KEYDOWN, WM_KEYUP, WM_CHAR; true when handled.
    bool OnKey(win::UINT message, win::WPARAM key, win::LPARAM flags);
    int IsButtonEnabled(int row) const
    {
        return row >= 0 && row < layout::kButtonRows && buttons->IsEnabled(row);
    }

    void InsertMoney(double dollars);
    void BetCoins(int coins);
    void CashOut();
    void ChooseCoinValue(double value);
    void SetButtonEnabled(int row, bool on);
    // Set (tick false): rank -1 keeps the rank, 0 none, 1-9 its row; coins 0-5 the column.
    void PaytableHighlight(int coins, int rank, bool tick);
    void TurnCardsOver(bool force, bool tick);
    void CoinInAnimation(bool tick);
    void PayoutCoinsAnimation(bool tick, double amount = 0);
    // The steps of every frame tick after the status line.
    void Tick();

    double coinValue = 1.0;
    bool bettingOpen = false;
    // The animation counters, for tests.
    int blinkCounter = 0;
    int litRank = 0;
    int litCoins = 0;
    int coinFrame = -1;
    int payoutFrame = -1;
    int payoutLength = 0;
    bool resetFlipRunning = false;

    // ClientHost
    void PrintModeMsg() override;
    void SetStatusMsg(const char* text) override;
    void DisableGameButtons() override { buttons->DisableGameButtons(); }
    void DisableChipButtons() override { buttons->DisableChipButtons(); }
    void EnableButton(int row) override { buttons->EnableButton(row); }
    void DrawButtons() override { buttons->DrawButtons(); }
    void UpdateBetButtons() override;
    void DrawMoneyPanel(bool lastCoins) override;
    void ShowFiveBacks() override;
    void LightPaytable(int coins, int rank) override { PaytableHighlight(coins, rank, false); }
    void StartPayout(double amount) override { PayoutCoinsAnimation(false, amount); }
    void ShowCoinValue() override;
    void FlipSound(bool on) override;
    bool Animations() override { return outside.animations ? outside.animations() : true; }
    double CoinValue() override { return coinValue; }
    void SetCoinValue(double value) override { coinValue = value; }
    void SetBettingOpen(bool open) override { bettingOpen = open; }
    int Box(const char* text, const char* caption, unsigned type) override;
    void WriteCasinoCfg() override;
    void Replay(int32_t step) override;
    float TakeValue(int32_t button) override;
    void AddValue(int32_t button, float value) override;
    void EraseSlot(int slot) override;
    void DrawCardRotated(int slot, int32_t angle, bool back) override;
    void DrawCard(int slot) override;
    void DrawBackFlat(int slot) override;

private:
    MachineMoney& Money() { return record ? record->money : ownMoney; }
    void Play(const char* file, win::DWORD flags = 0);
    void Draw(int row, int look);
    void Press(int row);
    void Act(int row);
    void PressSound(int row, bool onCard);
    void DrawArea(const layout::Rect& area, bool lit);
    void DrawField(layout::Point at, double amount);
    void ClearSlots();

    MachineOutside outside;
    std::array<lumbra::ButtonRow, layout::kButtonRows> rows;
    lumbra::Buttons ownButtons;
    lumbra::Buttons* buttons = &ownButtons;
    std::array<layout::Point, layout::kSpriteCount> sprites{};
    VideoPokerClientRecord* record = nullptr;
    MachineMoney ownMoney;
    std::array<int32_t, 5> ownFlip{};
    lumbra::StatusLine* statusLine = nullptr;
    const lumbra::HitMap* hitMap = nullptr;
    lumbra::BackBuffer* buffer = nullptr;
    const lumbra::Dib* sheet = nullptr;
    const lumbra::BitmapFont* font = nullptr;
    int32_t spriteKey = 0;
    int32_t fontKey = 0;
    win::POINT origin{0, 0};
    int leftPressed = 0;
    bool pressedOnCard = false;
    int tipShown = 0;
    double coinShown = 0;
};

} // namespace vp
