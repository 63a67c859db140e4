// The Video Poker machine: buttons, mouse and keys, money, pay table and coins.
#include "lumbra/VP/client/VideoPokerMachine.h"

#include <algorithm>
#include <cstdio>

#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/HitMap.h"
#include "lumbra/framework/StatusLine.h"
#include "platform/media/mmsystem.h"
#include "platform/win/user_constants.h"

namespace vp {

namespace L = lumbra::vp::layout;

namespace {

// Bit 30 of a key message's lParam tells that the key was already down, which marks an
// auto-repeat.
constexpr win::LPARAM kRepeatBit = 1 << 30;
// Slack for comparing dollar amounts held as doubles, so a sum that rounds a hair low still covers
// its price.
constexpr double kEpsilon = 1e-9;
constexpr const char* kFlipSound = "../wav/FlipCard.wav";

bool IsHold(int row)
{
    return row >= L::kRowHold1 && row <= L::kRowHold5;
}

// Maps a coin value to its button row by exact comparison. 0 means that no such coin exists, so
// callers also use the result as a validity test.
int CoinRow(double value)
{
    for (int i = 0; i < 3; ++i)
        if (value == L::kCoinValues[i])
            return L::kRowCoin025 + i;
    return 0;
}

} // namespace

double CheckedCoinValue(double value)
{
    // Anything other than the three coin values, NaN included, becomes 1.0.
    return CoinRow(value) ? value : 1.0;
}

VideoPokerMachine::VideoPokerMachine(MachineOutside o)
    : outside(std::move(o)), rows(L::kButtons), ownButtons(rows)
{
    SetupGameBuffers();
}

void VideoPokerMachine::Attach(VideoPokerClientRecord* r, lumbra::StatusLine* s, const lumbra::HitMap* map)
{
    // The money outlives the client record: a new record takes over ownMoney, and detaching with
    // null copies the money back. The old record must therefore still exist at the detach, and
    // swapping records without a detach between them would not carry the first one's money over.
    if (r)
        r->money = ownMoney;
    else if (record)
        ownMoney = record->money;
    record = r;
    statusLine = s;
    hitMap = map;
}

void VideoPokerMachine::AttachDrawing(lumbra::BackBuffer* b, const lumbra::Dib* s,
                                      const lumbra::BitmapFont* f, int32_t sk, int32_t fk)
{
    buffer = b;
    sheet = s;
    font = f;
    spriteKey = sk;
    fontKey = fk;
}

int VideoPokerMachine::SetupGameBuffers()
{
    sprites = L::CardSprites();
    return 1;
}

void VideoPokerMachine::Play(const char* file, win::DWORD flags)
{
    if (outside.playSound)
        outside.playSound(file, flags);
}

void VideoPokerMachine::Draw(int row, int look)
{
    buttons->DrawButton(sheet, row, look);
}

void VideoPokerMachine::Press(int row)
{
    // With a pressButton callback the press goes through it; otherwise it enters the mouse handler
    // as a forced button. The enabled check is made there, not here.
    if (outside.pressButton)
        outside.pressButton(row);
    else
        OnTableMouse(0, 0, lumbra::kPressLeft, 0, row);
}

// ---- Mouse and keys ------------------------------------------------------------------

void VideoPokerMachine::PressSound(int row, bool onCard)
{
    // Hold rows have two sounds, one for a press on the card and one for the button under it. Bill
    // rows get none here, since InsertMoney starts the coin sound itself.
    if (row == L::kRowHelp || row == L::kRowOptions || (row >= L::kRowCoin025 && row <= L::kRowCoin5) ||
        row == L::kRowExit)
        Play("../wav/button.wav");
    else if (IsHold(row) && onCard)
        Play("../wav/Hold.wav");
    else if ((row >= L::kRowCashOut && row <= L::kRowBetMax) || IsHold(row))
        Play("../wav/VpBtn.wav");
}

void VideoPokerMachine::OnTableMouse(int x, int y, win::UINT message, win::WPARAM flags, int forcedButton)
{
    // The hit map and the button rows are looked up relative to the table's origin.
    const int px = x - origin.x, py = y - origin.y;
    int row = 0;
    // A forcedButton of -1 means a real mouse event, whose row comes from the hit map. Any other
    // value names the row directly, and rows outside the table become 0, which stands for no
    // button.
    if (forcedButton == -1) {
        row = lumbra::HitMapLookup(hitMap, px, py);
        if (row < 0 || row >= L::kButtonRows)
            row = 0;
    } else {
        row = forcedButton >= 0 && forcedButton < L::kButtonRows ? forcedButton : 0;
        // A forced press is turned into the release of a button that was already down on the same
        // row. It so passes the release test below and skips the press sound, but a disabled row
        // still refuses it.
        leftPressed = row;
        pressedOnCard = false;
        message = win::WM_LBUTTONUP;
    }
    // A Hold row's area covers its card: only the button below the card's foot looks pressed.
    const bool onCard = IsHold(row) && forcedButton == -1 && py < buttons->Row(row)[lumbra::kBtnY];
    buttons->SetRowUnderMouse(row);
    switch (message) {
    case win::WM_MOUSEMOVE:
        // While the left button is held, the pressed row pops up when the mouse leaves it and goes
        // down again when it returns.
        if (leftPressed > 0 && buttons->IsEnabled(leftPressed)) {
            const bool down = row == leftPressed && flags == win::MK_LBUTTON && !onCard;
            Draw(leftPressed, down ? lumbra::kButtonPressed : lumbra::kButtonEnabled);
        }
        // tipShown keeps the tip from being printed again on every move within one row.
        if (row != tipShown && buttons->IsEnabled(row)) {
            if (const char* tip = L::kHoverTexts[row]; tip && statusLine)
                statusLine->PrintStatusMsg("%s", tip);
            tipShown = row;
        }
        break;
    case win::WM_LBUTTONDOWN:
        // A press on a disabled row leaves leftPressed alone, so its release does not count as a
        // click.
        if (!buttons->IsEnabled(row))
            break;
        leftPressed = row;
        pressedOnCard = onCard;
        Draw(row, onCard ? lumbra::kButtonEnabled : lumbra::kButtonPressed);
        PressSound(row, onCard);
        break;
    case win::WM_LBUTTONUP:
        // A click needs the release on the row that took the press, with that row still enabled.
        // Otherwise the pressed button is redrawn as up and forgotten.
        if (row == 0 || row != leftPressed || !buttons->IsEnabled(row)) {
            if (leftPressed > 0 && buttons->IsEnabled(leftPressed))
                Draw(leftPressed, lumbra::kButtonEnabled);
            leftPressed = 0;
            break;
        }
        buttons->Row(row)[lumbra::kBtnClicked] = lumbra::kPressLeft;
        // Logged before Act, so the entry carries the step counter as it stood at the click. Help,
        // options and exit stay out of the log.
        if (row != L::kRowHelp && row != L::kRowOptions && row != L::kRowExit && outside.logButton)
            outside.logButton(row, record ? record->stepCounter : 0);
        leftPressed = 0;
        Act(row);
        // Act may have changed the row's state, as when Bet One spends the last credits, so the
        // look is chosen from the state after it.
        Draw(row, buttons->IsEnabled(row) ? lumbra::kButtonEnabled : lumbra::kButtonDisabled);
        break;
    default:
        break;
    }
}

void VideoPokerMachine::Act(int row)
{
    // The bill rows are consecutive and in the order of kBillValues, so the row's offset picks the
    // value.
    if (row >= L::kRowInsert1 && row <= L::kRowInsert500) {
        TurnCardsOver(false, false);
        InsertMoney(L::kBillValues[row - L::kRowInsert1]);
        return;
    }
    if (IsHold(row)) {
        // The request is a digit character: the third Hold row sends '3'.
        if (record)
            SetClientFlag(*record, static_cast<char>('1' + row - L::kRowHold1));
        return;
    }
    switch (row) {
    case L::kRowHelp:
        outside.PostHelp();
        break;
    case L::kRowOptions:
        if (!outside.ShowOptions())
            Box("Unable to show the config dialog", kMachineTitle, 0);
        break;
    case L::kRowCashOut:
        CashOut();
        break;
    case L::kRowBetOne:
        // The last hand has to be cleared before the bet. In the other order TurnCardsOver would
        // zero coinsBet after the new coin had already been taken from the credits.
        TurnCardsOver(false, false);
        BetCoins(1);
        break;
    case L::kRowDeal:
        // This just raises the request; ClientStep's state machine does the dealing.
        if (record)
            SetClientFlag(*record, 'D');
        break;
    // Fills the bet up to five coins and asks for the deal in the same press.
    case L::kRowBetMax:
        TurnCardsOver(false, false);
        BetCoins(kMaxBetCoins);
        if (record)
            SetClientFlag(*record, 'D');
        break;
    case L::kRowCoin025:
    case L::kRowCoin1:
    case L::kRowCoin5:
        ChooseCoinValue(L::kCoinValues[row - L::kRowCoin025]);
        break;
    case L::kRowExit:
        outside.PostClose();
        break;
    default:
        break;
    }
}

// Returns true when the key is used up here. Letters and digits are read from WM_CHAR, Escape from
// the key-down and key-up messages.
bool VideoPokerMachine::OnKey(win::UINT message, win::WPARAM key, win::LPARAM flags)
{
    if (key == win::VK_ESCAPE && (message == win::WM_KEYDOWN || message == win::WM_KEYUP)) {
        // Escape closes on its release; the press is swallowed.
        if (message == win::WM_KEYUP)
            outside.PostClose();
        return true;
    }
    if (message != win::WM_CHAR)
        return false;
    // A held key acts once; its repeats are swallowed.
    if (flags & kRepeatBit)
        return true;
    int row = 0;
    switch (key) {
    case 'B':
    case 'b':
        row = L::kRowBetOne;
        break;
    case 'C':
    case 'c':
        row = L::kRowCashOut;
        break;
    case 'D':
    case 'd':
        row = L::kRowDeal;
        break;
    case 'M':
    case 'm':
        row = L::kRowBetMax;
        break;
    default:
        if (key >= '1' && key <= '5')
            row = L::kRowHold1 + static_cast<int>(key - '1');
        break;
    }
    if (row == 0)
        return false;
    Press(row);
    return true;
}

// ---- Money ---------------------------------------------------------------------------

void VideoPokerMachine::InsertMoney(double dollars)
{
    if (!bettingOpen || dollars < 0)
        return;
    CoinInAnimation(false);
    MachineMoney& m = Money();
    // A bill larger than the outside balance is refused, with the slack letting an equal amount
    // through.
    if (m.outside + kEpsilon < dollars)
        return;
    // The same amount enters the credits and leaves the outside balance, so their sum stays
    // unchanged.
    m.credits += dollars;
    m.outside -= dollars;
    UpdateBetButtons();
    DrawMoneyPanel(false);
}

void VideoPokerMachine::BetCoins(int coins)
{
    if (!bettingOpen)
        return;
    MachineMoney& m = Money();
    int k = coins;
    // First the bet is cut to what the credits cover, then to the room left under five coins. With
    // $0.80 at $0.25 a coin, a request for 5 drops to 3; with 3 coins already bet just 2 fit,
    // which leaves $0.30.
    while (k > 0 && m.credits + kEpsilon < k * coinValue)
        --k;
    k = std::min(k, kMaxBetCoins - static_cast<int>(m.coinsBet));
    if (k <= 0)
        return;
    m.coinsBet += k;
    // A bet coin leaves the credits at once, so until the hand is played its worth is held in
    // coinsBet alone.
    m.credits -= k * coinValue;
    UpdateBetButtons();
    DrawMoneyPanel(false);
}

void VideoPokerMachine::CashOut()
{
    if (!bettingOpen)
        return;
    MachineMoney& m = Money();
    // The payout is started while the credits still hold the amount, because its length depends on
    // it.
    if (m.credits != 0)
        PayoutCoinsAnimation(false, m.credits);
    m.outside += m.credits;
    m.credits = 0;
    UpdateBetButtons();
    DrawMoneyPanel(false);
}

void VideoPokerMachine::ChooseCoinValue(double value)
{
    if (!bettingOpen || !CoinRow(value))
        return;
    MachineMoney& m = Money();
    // Coins already bet go back at the old coin value, so this must come before coinValue changes.
    // Three coins at $0.25 return $0.75.
    m.credits += m.coinsBet * coinValue;
    m.coinsBet = 0;
    coinValue = value;
    ShowCoinValue();
    TurnCardsOver(true, false);
    UpdateBetButtons();
    DrawMoneyPanel(false);
}

void VideoPokerMachine::SetButtonEnabled(int row, bool on)
{
    // Leaves early when the state already matches, so a button is redrawn just when it changes.
    if (!buttons->InTable(row) || buttons->IsEnabled(row) == on)
        return;
    if (on)
        buttons->EnableButton(row);
    else
        buttons->DisableButton(row);
    Draw(row, on ? lumbra::kButtonEnabled : lumbra::kButtonDisabled);
}

void VideoPokerMachine::UpdateBetButtons()
{
    // While betting is closed the buttons keep the state they were given elsewhere.
    if (!bettingOpen)
        return;
    const MachineMoney& m = Money();
    // The bet buttons need credits and a bet below five coins. Bet Max also needs the whole
    // remainder covered: with 2 coins down at $1, that is $3.
    const bool room = m.credits > 0 && m.coinsBet < kMaxBetCoins;
    SetButtonEnabled(L::kRowDeal, m.coinsBet > 0);
    SetButtonEnabled(L::kRowCashOut, m.credits > 0);
    SetButtonEnabled(L::kRowBetOne, room && m.credits + kEpsilon >= coinValue);
    SetButtonEnabled(L::kRowBetMax, room && m.credits + kEpsilon >= (kMaxBetCoins - m.coinsBet) * coinValue);
    SetButtonEnabled(L::kRowExit, true);
}

void VideoPokerMachine::DrawField(layout::Point at, double amount)
{
    if (!buffer)
        return;
    char text[64];
    std::snprintf(text, sizeof text, "$%.2f", amount);
    buffer->EraseRect(at.x, at.y, L::kFieldW, L::kFieldH);
    if (font) {
        // The clip keeps a long amount from running over the edge of its field.
        lumbra::BackBuffer::ClipScope clip(*buffer, at.x, at.y, L::kFieldW, L::kFieldH);
        buffer->DrawText(sheet, *font, text, at.x, at.y, fontKey);
    }
}

void VideoPokerMachine::DrawMoneyPanel(bool lastCoins)
{
    const MachineMoney& m = Money();
    const double coins = lastCoins ? m.lastCoins : m.coinsBet;
    DrawField(L::kMoneyField, m.outside);
    DrawField(L::kWinField, m.won);
    DrawField(L::kCreditField, m.credits);
    DrawField(L::kBetField, coins * coinValue);
    // The bill buttons are all switched off, then those the outside balance can pay for are
    // switched on again. The table is changed without drawing because DrawButtons below shows the
    // result in one go.
    for (int row = L::kRowInsert1; row <= L::kRowInsert500; ++row)
        buttons->DisableButton(row);
    if (bettingOpen) {
        for (int row = L::kRowCoin025; row <= L::kRowCoin5; ++row)
            buttons->EnableButton(row);
        for (int i = 0; i < 5; ++i)
            if (m.outside + kEpsilon >= L::kBillValues[i])
                buttons->EnableButton(L::kRowInsert1 + i);
    }
    buttons->DrawButtons();
    // Rank -1 keeps the winning row as it is while the coin column follows the bet shown.
    PaytableHighlight(static_cast<int>(coins), -1, false);
}

// ---- Pay table -----------------------------------------------------------------------

void VideoPokerMachine::DrawArea(const layout::Rect& area, bool lit)
{
    if (!buffer)
        return;
    // The area is relative to the pay table, and the lit picture has the same layout, so one
    // offset serves both. Unlighting erases back to the machine face.
    const int x = L::kPaytable.x + area.x, y = L::kPaytable.y + area.y;
    if (lit)
        buffer->DrawBackground(x, y, sheet, L::kLitPaytable.x + area.x, L::kLitPaytable.y + area.y, area.w,
                               area.h, lumbra::kOpaque);
    else
        buffer->EraseRect(x, y, area.w, area.h);
}

void VideoPokerMachine::PaytableHighlight(int coins, int rank, bool tick)
{
    // A tick moves the blinking of the winning row; any other call sets the row and column. The
    // counter runs down from kBlinkPeriod, switches the row on and off at two fixed counts and
    // reloads at 0. A counter of 0 on entry means nothing blinks.
    if (tick) {
        if (blinkCounter <= 0)
            return;
        --blinkCounter;
        if (litRank >= 1 && litRank <= 9) {
            if (blinkCounter == L::kBlinkLitFrom)
                DrawArea(L::kRankRow[litRank - 1], true);
            else if (blinkCounter == L::kBlinkLitTo - 1)
                DrawArea(L::kRankRow[litRank - 1], false);
        }
        if (blinkCounter == 0)
            blinkCounter = L::kBlinkPeriod;
        return;
    }
    // The old row is put out first, while litRank still names it.
    if (litRank >= 1 && litRank <= 9)
        DrawArea(L::kRankRow[litRank - 1], false);
    // A negative rank keeps the lit row, 1 to 9 choose one, and 0 or anything above 9 clears it.
    if (rank >= 0)
        litRank = rank >= 1 && rank <= 9 ? rank : 0;
    blinkCounter = litRank ? L::kBlinkPeriod : 0;
    // Erasing the old column before lighting the new one leaves the column lit even when both are
    // the same.
    if (litCoins >= 1 && litCoins <= 5)
        DrawArea(L::kCoinColumn[litCoins - 1], false);
    litCoins = coins >= 1 && coins <= 5 ? coins : 0;
    if (litCoins)
        DrawArea(L::kCoinColumn[litCoins - 1], true);
}

void VideoPokerMachine::ShowCoinValue()
{
    if (buffer) {
        // coinShown remembers which coin carries the selected picture, so that one is restored
        // before the new coin is marked.
        if (const int old = CoinRow(coinShown)) {
            const auto& r = buttons->Row(old);
            buffer->EraseRect(r[lumbra::kBtnX], r[lumbra::kBtnY], r[lumbra::kBtnWidth],
                              r[lumbra::kBtnHeight]);
        }
        if (const int now = CoinRow(coinValue)) {
            const auto& r = buttons->Row(now);
            const L::Point p = L::kCoinSelected[now - L::kRowCoin025];
            buffer->DrawBackground(r[lumbra::kBtnX], r[lumbra::kBtnY], sheet, p.x, p.y, r[lumbra::kBtnWidth],
                                   r[lumbra::kBtnHeight], lumbra::kOpaque);
        }
    }
    coinShown = coinValue;
}

// ---- Cards ---------------------------------------------------------------------------

void VideoPokerMachine::EraseSlot(int slot)
{
    if (buffer)
        buffer->EraseRect(L::SlotPlace(slot).x, L::SlotPlace(slot).y, L::kCardW, L::kCardH);
}

void VideoPokerMachine::DrawCardRotated(int slot, int32_t angle, bool back)
{
    if (!buffer || !record)
        return;
    const VpCard& c = record->cards[static_cast<std::size_t>(slot)];
    // Sprite 0 is the back and the faces follow in blocks of 13 per suit: value 12 of suit 2 is 12
    // + 26 = 38. A value or suit out of range also gives the back, which keeps the index within 0
    // to 52.
    const int index =
        back || c.value < 1 || c.value > 13 || c.suit < 0 || c.suit > 3 ? 0 : c.value + 13 * c.suit;
    const L::Point s = sprites[static_cast<std::size_t>(index)];
    buffer->DrawRotated(L::RotatedPlace(slot).x, L::RotatedPlace(slot).y, sheet, s.x, s.y, L::kCardW,
                        L::kCardH, 0, angle, 0);
}

void VideoPokerMachine::DrawCard(int slot)
{
    if (!buffer)
        return;
    // Without a record an empty card is used, which draws as a back.
    const VpCard c = record ? record->cards[static_cast<std::size_t>(slot)] : VpCard{};
    const bool face = c.value >= 1 && c.value <= 13 && c.suit >= 0 && c.suit <= 3;
    const L::Point s = sprites[static_cast<std::size_t>(face ? c.value + 13 * c.suit : 0)];
    buffer->DrawBackground(L::SlotPlace(slot).x, L::SlotPlace(slot).y, sheet, s.x, s.y, L::kCardW, L::kCardH,
                           lumbra::kOpaque);
    if (face && c.hold == 1)
        buffer->DrawBackground(L::HeldPlace(slot).x, L::HeldPlace(slot).y, sheet, L::kHeld.x, L::kHeld.y,
                               L::kHeld.w, L::kHeld.h, lumbra::kOpaque);
}

void VideoPokerMachine::DrawBackFlat(int slot)
{
    if (buffer)
        buffer->DrawBackground(L::SlotPlace(slot).x, L::SlotPlace(slot).y, sheet, sprites[0].x, sprites[0].y,
                               L::kCardW, L::kCardH, lumbra::kOpaque);
}

void VideoPokerMachine::ClearSlots()
{
    if (record)
        for (VpCard& c : record->cards)
            c = {};
}

void VideoPokerMachine::ShowFiveBacks()
{
    // A running reset flip is stopped first, or the next ticks would go on drawing turning cards
    // over the backs.
    if (resetFlipRunning) {
        resetFlipRunning = false;
        FlipSound(false);
    }
    ClearSlots();
    for (int slot = 0; slot < 5; ++slot)
        DrawBackFlat(slot);
}

void VideoPokerMachine::TurnCardsOver(bool force, bool tick)
{
    // The reset flip uses the same progress array as the record's other flips, so two flips must
    // not run at once.
    std::array<int32_t, 5>& flip = record ? record->flip : ownFlip;
    if (tick) {
        if (!resetFlipRunning)
            return;
        // The cards are cleared when the flip has ended, not at its start, because DrawCardRotated
        // reads their faces from the record while they turn.
        if (StepFlips(FlipKind::Reset, flip, *this)) {
            resetFlipRunning = false;
            ClearSlots();
            FlipSound(false);
        }
        return;
    }
    MachineMoney& m = Money();
    // lastCoins above 0 marks the first action after a hand, and then the old bet is wiped. On the
    // second Bet One press it is already 0, so the coin from the first press stays.
    if (m.lastCoins > 0)
        m.coinsBet = m.lastCoins = 0;
    m.won = 0;
    if (record)
        record->rank = 0;
    DrawMoneyPanel(false);
    PaytableHighlight(0, 0, false);
    std::array<bool, 5> shown{};
    bool any = false;
    for (std::size_t i = 0; i < 5; ++i) {
        // Slots holding a card take part in the flip; empty ones already show a back.
        shown[i] = record && record->cards[i].value != 0;
        any = any || shown[i];
    }
    // Forced, or with animations off, the backs appear at once. Force redraws all five slots,
    // otherwise just those that showed a card.
    if (force || !Animations()) {
        for (int slot = 0; slot < 5; ++slot)
            if (force || shown[static_cast<std::size_t>(slot)])
                DrawBackFlat(slot);
        ClearSlots();
        return;
    }
    // A flip under way is left to finish; staggering it again would throw half-turned cards back
    // to their start.
    if (!any || resetFlipRunning)
        return;
    StaggerFlips(flip, shown);
    resetFlipRunning = true;
    FlipSound(true);
}

void VideoPokerMachine::FlipSound(bool on)
{
    if (on)
        Play(kFlipSound, win::SND_LOOP);
    else
        Play(nullptr);
}

// ---- Coins ---------------------------------------------------------------------------

void VideoPokerMachine::CoinInAnimation(bool tick)
{
    // coinFrame is -1 when idle and 0 to 17 while the coin moves. A second coin during the run
    // starts nothing new.
    if (!tick) {
        if (!Animations() || coinFrame >= 0)
            return;
        Play("../wav/CoinIn.wav");
        coinFrame = 0;
        return;
    }
    if (coinFrame < 0)
        return;
    if (buffer) {
        buffer->EraseRect(L::kCoinInArea.x, L::kCoinInArea.y, L::kCoinInArea.w, L::kCoinInArea.h);
        // Clipping to the top rows of the buffer hides the part of the coin that has moved below
        // them.
        lumbra::BackBuffer::ClipScope clip(*buffer, 0, 0, buffer->Width(), L::kCoinClipRows);
        const L::Point d = L::kCoinOffsets[coinFrame];
        buffer->DrawSprite(L::kCoinInArea.x + d.x, L::kCoinInArea.y + d.y, sheet, L::kCoin.x, L::kCoin.y,
                           L::kCoin.w, L::kCoin.h, spriteKey);
    }
    if (++coinFrame > 17)
        coinFrame = -1;
}

void VideoPokerMachine::PayoutCoinsAnimation(bool tick, double amount)
{
    if (!tick) {
        const double coins = coinValue > 0 ? amount / coinValue : 0;
        // A win beyond any pay (or not a number) runs the longest payout.
        const int whole = coins < 1e6 ? static_cast<int>(coins) : 1000000;
        // One round of frames per two coins won, from 1 to 10 rounds: 3 coins give 1, 9 give 4,
        // and 20 or more give 10. The cap above also keeps the cast to int within range.
        payoutLength = L::kPayoutFrames * std::clamp(whole / 2, 1, 10);
        // Starting at 0 replaces a payout that is still running.
        payoutFrame = 0;
        return;
    }
    if (payoutFrame < 0)
        return;
    // The tray is erased one tick after the last frame, so that frame stays visible for its full
    // tick.
    if (payoutFrame >= payoutLength) {
        if (buffer)
            buffer->EraseRect(L::kTray.x, L::kTray.y, L::kPayoutSize, L::kPayoutSize);
        payoutFrame = -1;
        return;
    }
    // The sound is started again at the beginning of each round.
    if (payoutFrame % L::kPayoutFrames == 0)
        Play("../wav/CashOut.wav");
    if (buffer)
        buffer->DrawSprite(L::kTray.x, L::kTray.y, sheet,
                           L::kPayoutStrip.x + L::kPayoutSize * (payoutFrame % 8), L::kPayoutStrip.y,
                           L::kPayoutSize, L::kPayoutSize, lumbra::kOpaque);
    ++payoutFrame;
}

void VideoPokerMachine::Tick()
{
    // Each call returns at once when its animation is idle, so this can run on every tick.
    PaytableHighlight(0, 0, true);
    CoinInAnimation(true);
    TurnCardsOver(false, true);
    PayoutCoinsAnimation(true);
}

// ---- Outside -------------------------------------------------------------------------

void VideoPokerMachine::PrintModeMsg()
{
    if (statusLine && outside.modeText)
        statusLine->PrintModeMsg(outside.modeText().c_str());
}

void VideoPokerMachine::SetStatusMsg(const char* text)
{
    if (statusLine)
        statusLine->SetStatusMsg("%s", text);
}

int VideoPokerMachine::Box(const char* text, const char* caption, unsigned type)
{
    // With no box callback the answer is 1, which is IDOK in Windows.
    return outside.box ? outside.box(text, caption, type) : 1;
}

void VideoPokerMachine::WriteCasinoCfg()
{
    if (outside.writeCasinoCfg)
        outside.writeCasinoCfg();
}

void VideoPokerMachine::Replay(int32_t step)
{
    if (outside.replay)
        outside.replay(step);
}

float VideoPokerMachine::TakeValue(int32_t button)
{
    // 0 stands for no replayed value, so a missing callback looks the same as an empty log.
    return outside.takeValue ? outside.takeValue(button) : 0.0f;
}

void VideoPokerMachine::AddValue(int32_t button, float value)
{
    if (outside.addValue)
        outside.addValue(button, value);
}

} // namespace vp
