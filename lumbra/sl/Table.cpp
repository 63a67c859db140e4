// The slot machine's table: the 18 button rows, the mouse and the keys, and the actions
// of the rows (bills, cash out, bets, spin, lever, the machine change, help, options,
// quit). Only enabled rows act, and the machine changes only while no spin is asked for.
#include <cmath>
#include <limits>

#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/HitMap.h"
#include "lumbra/framework/StatusLine.h"
#include "lumbra/sl/SlotWindowView.h"
#include "platform/win/user_constants.h"

namespace lumbra::sl {

namespace L = layout;

namespace {

// Turns mouse messages, keys and forced rows into button looks, click marks and money moves.
// OnTableMouse remembers the row of a left press, and a release on the same row goes to Act, which
// calls a money method, asks for a spin or calls one of the outside functions. The money methods
// change the client's numbers first, then show them, switch the rows and redraw. Credit and bet
// count coins while money counts dollars, with module.coinValue between them. The spin paths set
// module.spinLock, which ChangeMachine tests.
constexpr const char* kButtonWave = "../wav/button.wav";
constexpr const char* kSlotButtonWave = "../wav/slotbutt.wav";
constexpr const char* kCoinInWave = "../wav/Coinin.wav";
constexpr const char* kLeverWave = "../wav/lever.wav";

// The coins the cash-out animation drops for a credit (it drops at most ten).
int32_t CoinsOf(double credit)
{
    // Written as a negation so that a NaN also gives 0 and does not reach the cast.
    if (!(credit > 0))
        return 0;
    // Converting a double beyond the int32_t range is undefined, so the limit is tested before the
    // cast. A credit of 12.75 gives 12.
    return credit >= std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                         : static_cast<int32_t>(credit);
}

} // namespace

void SlotWindowView::Draw(int row, int look)
{
    buttons->DrawButton(sheet, row, look);
}

void SlotWindowView::PressSound(int row)
{
    // The second range, rows 13 to 17, takes in the lever, so it clicks on the press and plays its
    // own wave from Act on the release. The bills get no sound here, since Insert plays the coin
    // wave.
    if (row == kRowHelp || row == kRowOptions || (row >= kRowMachine025 && row <= kRowQuit))
        Play(kButtonWave);
    else if (row >= kRowCashOut && row <= kRowBetThree)
        Play(kSlotButtonWave);
}

void SlotWindowView::OnTableMouse(int x, int y, win::UINT message, win::WPARAM flags, int forcedButton)
{
    if (forcedButton != -1) {
        // A press from the keyboard or a replay: a whole click of that side.
        if (!buttons->IsEnabled(forcedButton))
            return;
        ButtonRow& r = buttons->Row(forcedButton);
        // The mark is 1 for a left click and 2 for a right one. A right click is left as a mark
        // and does not reach Act.
        r[kBtnClicked] = message == kPressRight ? 2 : 1;
        if (message != kPressRight)
            Act(forcedButton);
        return;
    }
    int row = HitMapLookup(hitMap, x - origin.x, y - origin.y);
    // Outside the map, and any value past the table, is no row.
    if (row < 0 || row >= L::kButtonRows)
        row = L::kRowNone;
    // From here row lies between 0 and 17, so it can index kHoverTexts and the button rows.
    buttons->SetRowUnderMouse(row);
    switch (message) {
    case win::WM_MOUSEMOVE:
        if (pressedButton > 0) {
            // Dragging off the pressed button shows it released, and coming back with the left
            // button still down shows it pressed again. The flag matters when the button was let
            // go outside the window and no release message arrived.
            const bool down = row == pressedButton && (flags & win::MK_LBUTTON) != 0;
            Draw(pressedButton, !buttons->IsEnabled(pressedButton) ? kButtonDisabled
                                : down                             ? kButtonPressed
                                                                   : kButtonEnabled);
        }
        // Spin and Bet 3 coins tell their text even while disabled. Other disabled rows print
        // nothing but are still remembered, so going back to the former row prints its text again.
        if (!buttons->IsEnabled(row) && row != kRowSpin && row != kRowBetThree) {
            lastHoverText = row;
            break;
        }
        // The text is printed on entering a row, not on each move within it.
        if (row == lastHoverText)
            break;
        if (const char* text = L::kHoverTexts[row]; text && statusLine)
            statusLine->PrintStatusMsg("%s", text);
        lastHoverText = row;
        break;
    case win::WM_LBUTTONDOWN:
        if (!buttons->IsEnabled(row)) {
            pressedButton = 0;
            break;
        }
        pressedButton = row;
        Draw(row, kButtonPressed);
        PressSound(row);
        break;
    case win::WM_LBUTTONUP: {
        const int pressed = pressedButton;
        // Cleared before Act, so that messages handled while Act runs, for example under the
        // options dialog, find no button held.
        pressedButton = 0;
        if (pressed > 0 && row == pressed && buttons->IsEnabled(row)) {
            buttons->Row(row)[kBtnClicked] = 1;
            Act(row);
        }
        // The look is chosen after Act because Act can switch the row off: a third Bet one
        // disables its own row, which is then drawn disabled. The row is restored even when the
        // release falls elsewhere.
        if (pressed > 0)
            Draw(pressed, buttons->IsEnabled(pressed) ? kButtonEnabled : kButtonDisabled);
        break;
    }
    case win::WM_RBUTTONDOWN:
        if (buttons->IsEnabled(row)) {
            // The right button keeps its own pressed row, so a left press under way is not lost.
            rightPressed = row;
            Draw(row, kButtonPressed);
        } else {
            rightPressed = 0;
        }
        break;
    case win::WM_RBUTTONUP: {
        const int pressed = rightPressed;
        rightPressed = 0;
        if (pressed > 0 && row == pressed && buttons->IsEnabled(row))
            buttons->Row(row)[kBtnClicked] = 2;
        if (pressed > 0)
            Draw(pressed, buttons->IsEnabled(pressed) ? kButtonEnabled : kButtonDisabled);
        break;
    }
    default:
        // A double click's second press (WM_LBUTTONDBLCLK) is not a press.
        break;
    }
}

bool SlotWindowView::OnKey(win::UINT message, win::WPARAM key, win::LPARAM)
{
    // The result tells whether the key was used here; false leaves it to the caller.
    if (message != win::WM_KEYDOWN)
        return false;
    switch (key) {
    case win::VK_RETURN:
        if (client && Running())
            RequestSpin(*client, kSpinKey);
        module.spinLock = 1;
        return true;
    case win::VK_ESCAPE:
        if (outside.postClose)
            outside.postClose();
        return true;
    case win::VK_SPACE:
        // Three coins on the line without spinning.
        if (client && buttons->IsEnabled(kRowBetThree) && client->credit >= 3) {
            // The coins already bet go back before three are taken, so credit and bet together
            // stay the same: credit 5 with bet 2 becomes credit 4 with bet 3.
            client->credit = client->credit + client->bet - 3;
            client->bet = 3;
            ShowCredit(client->credit);
            ShowBet(client->bet);
            buttons->DisableButton(kRowBetThree);
            buttons->DisableButton(kRowBetOne);
            buttons->EnableButton(kRowSpin);
            buttons->DrawButtons();
        }
        return true;
    default:
        return false;
    }
}

void SlotWindowView::Act(int row)
{
    if (row >= L::kRowInsert1 && row <= L::kRowInsert500) {
        // The bill rows run from 4 to 8 in the order of kBillValues, so row 6 gives index 2, the
        // $25 bill.
        Insert(L::kBillValues[row - L::kRowInsert1]);
        return;
    }
    switch (row) {
    case kRowHelp:
        if (outside.postHelp)
            outside.postHelp();
        break;
    case kRowOptions:
        // A missing callback and a dialog that reports failure end in the same message.
        if (!outside.showOptions || !outside.showOptions())
            Box("Unable to show the config dialog");
        break;
    case kRowCashOut:
        CashOut();
        break;
    case kRowBetOne:
        BetOne();
        break;
    case kRowSpin:
        if (client && Running())
            RequestSpin(*client, kSpinKey);
        module.spinLock = 1;
        break;
    case kRowBetThree:
        BetThree();
        break;
    case kRowMachine025:
    case kRowMachine1:
    case kRowMachine5:
        ChangeMachine(L::kMachineValues[row - kRowMachine025]);
        break;
    case kRowLever:
        Play(kLeverWave);
        module.spinLock = 1;
        // The lever leaves a flag on the client here instead of calling RequestSpin as the Spin
        // row does.
        if (client)
            client->lever = 1;
        break;
    case kRowQuit:
        if (outside.postClose)
            outside.postClose();
        break;
    default:
        break;
    }
}

// ---- The money -------------------------------------------------------------------------

void SlotWindowView::Insert(int dollars)
{
    if (!client)
        return;
    SlotClient& c = *client;
    // Dollars become coins of the current machine: $5 at 0.25 adds 20 to the credit, while the
    // money falls by 5.
    c.credit += dollars / module.coinValue;
    c.money -= dollars;
    ShowCredit(c.credit);
    ShowMoney(c.money);
    module.coinIn = 1;
    // Back to the first frame, so a second bill starts the coin animation over.
    coinInFrame = 0;
    if (c.credit > 0) {
        buttons->EnableButton(kRowBetOne);
        if (c.credit >= 3)
            buttons->EnableButton(kRowBetThree);
        buttons->EnableButton(kRowCashOut);
    }
    buttons->DrawButtons();
    SetStatusMsg(kStatusPressBet);
    Play(kCoinInWave);
}

// Every row but help, options and quit off.
void SlotWindowView::DisableAllButtons()
{
    for (int row = 0; row < buttons->Rows(); ++row)
        if (row != kRowHelp && row != kRowOptions && row != kRowQuit)
            buttons->DisableButton(row);
    buttons->SetButtonCursor();
}

void SlotWindowView::CashOut()
{
    if (!client)
        return;
    SlotClient& c = *client;
    // Coins bet but not yet spun are paid back too: bet 2 and credit 10 at 0.25 return $3 to the
    // money.
    c.money += (c.bet + c.credit) * module.coinValue;
    // Taken before the credit is cleared below. It counts the credit without the bet, so that
    // example gives 10 coins.
    module.cashOutCoins = CoinsOf(c.credit);
    c.credit = 0;
    c.bet = 0;
    DisableAllButtons();
    ShowCredit(c.credit);
    ShowBet(c.bet);
    ShowMoney(c.money);
    for (int row : {kRowMachine025, kRowMachine1, kRowMachine5, kRowQuit})
        buttons->EnableButton(row);
    buttons->DrawButtons();
    module.cashOut = 1;
    SetStatusMsg(kStatusInsertCoins);
}

void SlotWindowView::BetOne()
{
    if (!client || !(client->credit >= 1 && client->bet < 3))
        return;
    SlotClient& c = *client;
    c.bet += 1;
    c.credit -= 1;
    ShowBet(c.bet);
    ShowCredit(c.credit);
    // With no credit left or three coins bet there is nothing more to bet, so both bet rows go off
    // together.
    if (c.credit == 0 || c.bet >= 3) {
        buttons->DisableButton(kRowBetThree);
        buttons->DisableButton(kRowBetOne);
    }
    buttons->EnableButton(kRowSpin);
    buttons->EnableButton(kRowLever);
    buttons->DrawButtons();
}

void SlotWindowView::BetThree()
{
    if (!client || !(client->credit >= 3))
        return;
    SlotClient& c = *client;
    c.credit = c.credit + c.bet - 3;
    c.bet = 3;
    ShowCredit(c.credit);
    ShowBet(c.bet);
    // The rows go off before the spin is requested, so another click cannot change the bet of this
    // spin.
    for (int row : {kRowSpin, kRowLever, kRowBetThree, kRowBetOne})
        buttons->DisableButton(row);
    buttons->DrawButtons();
    module.spinLock = 1;
    if (Running())
        RequestSpin(c, kSpinKey);
}

// The coins of the old machine become whole dollars of credit on the new one; the cents
// beyond them go back to the money.
void SlotWindowView::ChangeMachine(double value)
{
    // A change during a spin would recount credit and bet in another coin while the answer is
    // still due, so a set spinLock refuses it.
    if (!client || module.coinValue == value || module.spinLock != 0)
        return;
    SlotClient& c = *client;
    // Worked out with the old coin value, so it must precede the assignment below. Seven coins at
    // 0.25 are $1.75: going to the $1 machine puts 1 in the credit and 0.75 back into the money.
    const double dollars = (c.credit + c.bet) * module.coinValue;
    const double whole = std::trunc(dollars);
    c.money += dollars;
    c.credit = 0;
    c.bet = 0;
    module.coinValue = value;
    c.money -= whole;
    c.credit = whole / module.coinValue;
    DisableAllButtons();
    ShowCredit(c.credit);
    ShowBet(c.bet);
    ShowMoney(c.money);
    MarkMachine(module.coinValue);
    // A whole dollar can be less than one coin: $1 on the $5 machine is a credit of 0.2, which can
    // be cashed out but not bet.
    if (c.credit > 0)
        buttons->EnableButton(kRowCashOut);
    if (c.credit >= 1)
        buttons->EnableButton(kRowBetOne);
    if (c.credit >= 3)
        buttons->EnableButton(kRowBetThree);
    for (int row : {kRowQuit, kRowMachine025, kRowMachine1, kRowMachine5})
        buttons->EnableButton(row);
    buttons->DrawButtons();
}

// The plate of the machine in use is drawn (opaque for $0.25 and $1, keyed for $5); the
// others are hot spots. Any other coin value leaves the plates as they are.
void SlotWindowView::MarkMachine(double coinValue)
{
    // The first index is the machine in use, the second the plate being set.
    static constexpr int32_t kKinds[3][3] = {{kButtonOpaque, kButtonHotSpot, kButtonHotSpot},
                                             {kButtonHotSpot, kButtonOpaque, kButtonHotSpot},
                                             {kButtonHotSpot, kButtonHotSpot, kButtonKeyed}};
    int machine = -1;
    // Comparing doubles exactly works here because 0.25, 1 and 5 have exact binary forms.
    for (int i = 0; i < 3; ++i)
        if (coinValue == L::kMachineValues[i])
            machine = i;
    if (machine < 0)
        return;
    for (int i = 0; i < 3; ++i) {
        ButtonRow& r = buttons->Row(kRowMachine025 + i);
        const int32_t kind = kKinds[machine][i];
        // A plate whose kind stays the same is left alone, so it is neither erased nor drawn
        // again.
        if (r[kBtnKind] == kind)
            continue;
        // A plate no longer marked shows the face again; the new look is drawn at the
        // next DrawButtons whatever was shown before.
        if (r[kBtnKind] != kButtonHotSpot && buffer)
            buffer->EraseRect(r[kBtnX], r[kBtnY], r[kBtnWidth], r[kBtnHeight]);
        r[kBtnKind] = kind;
        r[kBtnShown] = kButtonNeverShown;
    }
}

} // namespace lumbra::sl
