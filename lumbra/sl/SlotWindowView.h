// The slot machine on the screen: the client's SlotView drawn into the module's back
// buffer (displays, reels, payout, cash-out, coin-in and lever, in Reels.cpp), and the
// machine's table (the 18 button rows with the mouse, the keys and the actions, in
// Table.cpp). Everything outside the machine (sounds, boxes, posted commands, the options
// dialog, the settings file) is reached through SlotOutside, so tests run it on a
// headless back buffer without a window.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "lumbra/framework/ButtonTable.h"
#include "lumbra/framework/Buttons.h"
#include "lumbra/sl/SlotClient.h"
#include "lumbra/sl/SlotView.h"
#include "lumbra/sl/layout.h"
#include "platform/kernel/types.h"

namespace lumbra {
class BackBuffer;
class Dib;
class StatusLine;
struct BitmapFont;
struct HitMap;
} // namespace lumbra

namespace lumbra::sl {

struct SlotOutside {
    // A sound effect played once, or looped; both only while sound effects are on.
    std::function<void(const char* file)> playWave;
    std::function<void(const char* file)> playWaveLoop;
    std::function<void()> stopSound;
    // A box over the machine's window, and one owned by no window (the fatal box).
    std::function<int(const char* text, const char* caption, unsigned type)> box;
    std::function<void(const char* text, const char* caption)> unownedBox;
    std::function<bool()> showOptions; // false when the dialog cannot be shown
    std::function<void()> postHelp;
    std::function<void()> postClose;
    std::function<void()> writeCasinoCfg;
    std::function<std::string()> modeText;
    // While the module works (the link's running flag).
    std::function<bool()> running;
};

inline constexpr const char* kSlotTitle = "Slot";

class SlotWindowView : public SlotView {
public:
    SlotWindowView(SlotModule& module, SlotOutside outside);

    // The client's record (null before ClientInit and after ClientFree).
    void Attach(SlotClient* client, StatusLine* status, const HitMap* map);
    // The drawing, once the screen exists.
    void AttachDrawing(BackBuffer* buffer, const Dib* sheet, const BitmapFont* font, int32_t spriteKey,
                       int32_t fontKey);
    // The screen's button table in place of the view's own.
    void UseButtons(Buttons& other) { buttons = &other; }
    std::array<ButtonRow, layout::kButtonRows>& Rows() { return rows; }
    Buttons& Table() { return *buttons; }
    void SetOrigin(int x, int y) { origin = {x, y}; }

    // ---- Table.cpp ----
    // The mouse over the table (forcedButton -1), or a forced press of a row.
    void OnTableMouse(int x, int y, win::UINT message, win::WPARAM flags, int forcedButton);
    // WM_KEYDOWN, WM_KEYUP, WM_CHAR; true when handled.
    bool OnKey(win::UINT message, win::WPARAM key, win::LPARAM flags);
    int IsButtonEnabled(int row) const { return buttons->IsEnabled(row) ? 1 : 0; }
    // The action of a clicked row (2 to 17).
    void Act(int row);

    // ---- Reels.cpp ----
    // The start pictures of the three reels.
    void InitReels();
    int ReelPosition(int reel) const { return reels[static_cast<std::size_t>(reel - 1)]; }
    void SetReelPosition(int reel, int position) { reels[static_cast<std::size_t>(reel - 1)] = position; }

    // SlotView
    void PrintModeMsg() override;
    void SetStatusMsg(const char* text) override;
    void MarkMachine(double coinValue) override;
    void ShowMoney(double dollars) override;
    void ShowCredit(double coins) override;
    void ShowWin(double coins) override;
    void ShowBet(double coins) override;
    void EnableButton(int row) override { buttons->EnableButton(row); }
    void DisableButton(int row) override { buttons->DisableButton(row); }
    void DisableAllButtons() override;
    void DrawButtons() override { buttons->DrawButtons(); }
    void PlayWaveLoop(const char* file) override;
    void StopSound() override;
    int StopReel(int reel, int stop) override;
    int PayoutStep(int coins) override;
    void SpinReel(int reel) override;
    int CashOutStep(int coins) override;
    int CoinInStep() override;
    int LeverStep() override;
    void MessageBox(const char* text, const char* caption) override;
    void WriteCasinoCfg() override;

    // The drop animation shared by the payout and the cash-out.
    struct Drops {
        int calls = 0;
        int frame = 0;
        int count = 1;
    };

private:
    SlotClient* Client() const { return client; }
    bool Running() const { return outside.running ? outside.running() : true; }
    bool Animations() const { return module.animations == 1; }
    void Play(const char* file);
    void Box(const char* text);
    void Draw(int row, int look);
    void Field(const layout::Rect& field, double dollars);
    void DrawReel(int reel, layout::Point picture);
    int DropStep(Drops& drops, int coins, int most);
    void PressSound(int row);
    void Insert(int dollars);
    void CashOut();
    void BetOne();
    void BetThree();
    void ChangeMachine(double value);

    SlotModule& module;
    SlotOutside outside;
    std::array<ButtonRow, layout::kButtonRows> rows;
    Buttons ownButtons;
    Buttons* buttons = &ownButtons;
    SlotClient* client = nullptr;
    StatusLine* statusLine = nullptr;
    const HitMap* hitMap = nullptr;
    BackBuffer* buffer = nullptr;
    const Dib* sheet = nullptr;
    const BitmapFont* font = nullptr;
    int32_t spriteKey = 0;
    int32_t fontKey = 0;
    win::POINT origin{0, 0};
    int pressedButton = 0;
    int rightPressed = 0;
    int lastHoverText = 0;
    std::array<int, kSlotReels> reels{};
    Drops payout, cashOut;
    int coinInFrame = 0;
    int leverCalls = 0;
};

} // namespace lumbra::sl
