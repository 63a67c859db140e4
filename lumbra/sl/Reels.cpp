// What the slot machine draws: the money, win, credit and bet displays, the three reels
// (start picture, free spin, stop on the server's stop) and the payout, cash-out,
// coin-in and lever animations. Each step is called once per 20 ms tick and gives 1 on
// the tick it finishes.
#include <cstdio>

#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/BitmapFont.h"
#include "lumbra/framework/Random.h"
#include "lumbra/sl/SlotWindowView.h"

namespace lumbra::sl {

namespace L = layout;

namespace {

constexpr const char* kStopWave = "../wav/spinstop.wav";
constexpr const char* kLastStopWave = "../wav/slotstop.wav";
constexpr const char* kDropWave = "../wav/cashout.wav";
constexpr int32_t kOpaque = -1;

} // namespace

// ---- Displays --------------------------------------------------------------------------

void SlotWindowView::Field(const L::Rect& field, double dollars)
{
    if (!buffer)
        return;
    buffer->EraseRect(field.x, field.y, field.w, field.h);
    char text[64];
    std::snprintf(text, sizeof text, "$%.2f", dollars);
    if (font)
        buffer->DrawText(sheet, *font, text, field.x, field.y, fontKey);
}

void SlotWindowView::ShowMoney(double dollars)
{
    Field(L::kMoneyField, dollars);
    for (int i = 0; i < 5; ++i) {
        buttons->DisableButton(L::kRowInsert1 + i);
        if (dollars >= L::kBillValues[i])
            buttons->EnableButton(L::kRowInsert1 + i);
    }
    buttons->DrawButtons();
}

void SlotWindowView::ShowWin(double coins)
{
    Field(L::kWinField, coins * module.coinValue);
}

void SlotWindowView::ShowCredit(double coins)
{
    Field(L::kCreditField, coins * module.coinValue);
}

void SlotWindowView::ShowBet(double coins)
{
    Field(L::kBetField, coins * module.coinValue);
}

// ---- Reels -----------------------------------------------------------------------------

void SlotWindowView::DrawReel(int reel, L::Point picture)
{
    if (!buffer)
        return;
    const L::Point at = L::kReels[reel - 1];
    buffer->DrawBackground(at.x, at.y, sheet, picture.x, picture.y, L::kReelW, L::kReelH, kOpaque);
}

void SlotWindowView::InitReels()
{
    for (int reel = 1; reel <= kSlotReels; ++reel) {
        // 0 to 22: the generator's largest value gives 22.
        const int a = static_cast<int>(Random() * (1.0 / kRandomMax) * kSlotStops);
        SetReelPosition(reel, a);
        DrawReel(reel, L::StopPicture(a / L::kFramesPerStop));
    }
}

void SlotWindowView::SpinReel(int reel)
{
    if (reel < 1 || reel > kSlotReels || !Animations())
        return;
    int& position = reels[static_cast<std::size_t>(reel - 1)];
    DrawReel(reel, L::SpinFrame(position));
    position = position >= L::kSpinFrames - 1 ? 0 : position + 1;
}

int SlotWindowView::StopReel(int reel, int stop)
{
    if (reel < 1 || reel > kSlotReels || stop < 0 || stop >= kSlotStops)
        return 1;
    int& position = reels[static_cast<std::size_t>(reel - 1)];
    if (Animations()) {
        DrawReel(reel, L::SpinFrame(position));
        position = position >= L::kSpinFrames - 1 ? 0 : position + 1;
        if (stop != position / L::kFramesPerStop)
            return 0;
    }
    Play(reel == kSlotReels ? kLastStopWave : kStopWave);
    DrawReel(reel, L::StopPicture(stop));
    return 1;
}

// ---- Payout and cash-out ---------------------------------------------------------------

// From the second call on, one frame a tick at the tray; after the eighth a coin drops
// (the sound, the tray cleared) until coins / 2 have dropped, at least one and at most
// `most`.
int SlotWindowView::DropStep(Drops& d, int coins, int most)
{
    if (d.calls++ == 0)
        return 0;
    if (d.frame < L::kPayoutFrames) {
        if (buffer) {
            const L::Point f = L::PayoutFrame(d.frame);
            buffer->DrawBackground(L::kTray.x, L::kTray.y, sheet, f.x, f.y, L::kTray.w, L::kTray.h, kOpaque);
        }
        ++d.frame;
        return 0;
    }
    Play(kDropWave);
    if (buffer)
        buffer->EraseRect(L::kTray.x, L::kTray.y, L::kTray.w, L::kTray.h);
    d.frame = 0;
    if (d.count >= coins / 2 || d.count >= most) {
        d = Drops{};
        return 1;
    }
    ++d.count;
    return 0;
}

int SlotWindowView::PayoutStep(int coins)
{
    return DropStep(payout, coins, L::kPayoutMostDrops);
}

int SlotWindowView::CashOutStep(int coins)
{
    return DropStep(cashOut, coins, L::kCashOutMostDrops);
}

// ---- Coin-in and lever -----------------------------------------------------------------

int SlotWindowView::CoinInStep()
{
    if (coinInFrame >= L::kCoinInFrames)
        coinInFrame = 0;
    if (buffer) {
        buffer->EraseRect(L::kCoinInArea.x, L::kCoinInArea.y, L::kCoinInArea.w, L::kCoinInArea.h);
        BackBuffer::ClipScope clip(*buffer, L::kCoinInClip.x, L::kCoinInClip.y, L::kCoinInClip.w,
                                   L::kCoinInClip.h);
        const L::Point step = L::kCoinPath[coinInFrame];
        buffer->DrawBackground(L::kCoinStart.x + step.x, L::kCoinStart.y + step.y, sheet, L::kCoin.x,
                               L::kCoin.y, L::kCoin.w, L::kCoin.h, spriteKey);
    }
    if (++coinInFrame < L::kCoinInFrames)
        return 0;
    coinInFrame = 0;
    return 1;
}

// Nothing on the first two calls, then a frame every second call; the call after the
// last frame's turn puts the lever at rest and finishes.
int SlotWindowView::LeverStep()
{
    const int call = ++leverCalls;
    if (call < 3 || (call - 3) % 2 != 0)
        return 0;
    const int frame = (call - 3) / 2;
    if (frame < L::kLeverFrames) {
        if (buffer) {
            const int y = L::kLeverFrameY[frame];
            buffer->DrawBackground(L::kLeverArm.x, L::kLeverArm.y, sheet, L::kLeverSheetX, y, L::kLeverArm.w,
                                   L::kLeverArm.h, kOpaque);
            buffer->DrawBackground(L::kLeverBase.x, L::kLeverBase.y, sheet, L::kLeverSheetX,
                                   y + L::kLeverBaseBelow, L::kLeverBase.w, L::kLeverBase.h, kOpaque);
        }
        return 0;
    }
    if (buffer) {
        buffer->EraseRect(L::kLeverArm.x, L::kLeverArm.y, L::kLeverArm.w, L::kLeverArm.h);
        buffer->EraseRect(L::kLeverBase.x, L::kLeverBase.y, L::kLeverBase.w, L::kLeverBase.h);
    }
    leverCalls = 0;
    return 1;
}

} // namespace lumbra::sl
