// OnTableMouse, the keys and the chip betting of the Black Jack table.
#include "lumbra/bj/client/Table.h"

#include "lumbra/bj/layout.h"

#include <cmath>

#include "lumbra/bj/server/BlackJackServer.h"
#include "lumbra/framework/HitMap.h"
#include "lumbra/framework/PlayWave.h"
#include "lumbra/framework/Playback.h"
#include "lumbra/framework/StatusLine.h"
#include "platform/win/user_constants.h"

namespace bj {

namespace {

using lumbra::ButtonRow;

// Turns mouse and key input into bets and requests on the client record. A table point becomes a
// button row through the hit map; pressing marks the row and plays its sound, and releasing on the
// same row carries out the click. Game actions are only noted with RequestAction for the client to
// pick up in a later step, while chip and re-bet clicks go straight to the bet, as long as the
// client holds bettingOpen set.
constexpr const int (&kChipAmounts)[5] = lumbra::bj::layout::kChipValues;

// Indexed by row number, so the order must follow the rows in layout.h: entry 14, for example, is
// the re-bet circle.
constexpr const char* kTips[kButtonRows] = {
    nullptr,  "Status bar",      "Options",  "Help",     "Bet $1",
    "Bet $5", "Bet $25",         "Bet $100", "Bet $500", "Split",
    "Double", "Stand",           "Hit",      "Deal",     "Bet old sum again / Take away top chip",
    "Exit",   "Start a new game"};

// A key message's auto-repeat bit (the key was already down).
constexpr win::LPARAM kRepeatBit = 1 << 30;

} // namespace

std::array<ButtonRow, kButtonRows> BlackJackButtonTable()
{
    return lumbra::bj::layout::kButtons;
}

const char* ButtonTip(int row)
{
    return row >= 0 && row < kButtonRows ? kTips[row] : nullptr;
}

BlackJackTable::BlackJackTable(lumbra::GameCfg& game, TableOutside outside)
    : CardTable(game, std::move(outside), kServerTag, BlackJackButtonTable())
{
}

// A forcedButton of -1 means the point decides. Rows outside the table become 0, which stands for
// no button. The New game swap applies to forced rows too, so asking for Split while New game is
// enabled gives New game.
int BlackJackTable::RowAt(int x, int y, int forcedButton) const
{
    int button = 0;
    if (forcedButton == -1) {
        // The hit map counts from the table's own corner, so the origin is taken off first.
        button = lumbra::HitMapLookup(hitMap, x - origin.x, y - origin.y);
        if (!buttons->InTable(button))
            button = 0;
    } else {
        button = buttons->InTable(forcedButton) ? forcedButton : 0;
    }
    // New game lies over Split's place.
    if (button == kRowSplit && buttons->IsEnabled(kRowNewGame))
        button = kRowNewGame;
    return button;
}

void BlackJackTable::Hover(int button, win::WPARAM flags)
{
    // The flags are compared for equality, so the pressed look shows only with the left button
    // held and no other button, Shift or Ctrl.
    if (leftPressed > 0 && buttons->IsEnabled(leftPressed))
        Draw(leftPressed, button == leftPressed && flags == win::MK_LBUTTON ? lumbra::kButtonPressed
                                                                            : lumbra::kButtonEnabled);
    // lastOver keeps the tip from being written again on every mouse move over the same row.
    if (buttons->IsEnabled(button) && button != lastOver) {
        ShowTip(ButtonTip(button));
        lastOver = button;
    }
}

void BlackJackTable::OnTableMouse(int x, int y, win::UINT message, win::WPARAM flags, int forcedButton)
{
    const int button = RowAt(x, y, forcedButton);
    // A forced press has no separate down and up. The row is stored as pressed and the message
    // turned into a release, so the release case below finds a matching row and acts at once. The
    // down case, with its sounds, is skipped.
    if (forcedButton != -1) {
        if (message == lumbra::kPressRight) {
            rightPressed = button;
            message = win::WM_RBUTTONUP;
        } else {
            leftPressed = button;
            message = win::WM_LBUTTONUP;
        }
    }
    buttons->SetRowUnderMouse(button);

    switch (message) {
    case win::WM_MOUSEMOVE:
        Hover(button, flags);
        break;
    case win::WM_LBUTTONDOWN:
        // A disabled row never becomes leftPressed, so its release cannot click it.
        if (!buttons->IsEnabled(button))
            break;
        leftPressed = button;
        Draw(button, lumbra::kButtonPressed);
        // Only the sound is decided here; the bet itself changes on release.
        if (button >= lumbra::kFirstChipRow && button <= lumbra::kLastChipRow) {
            if (Betting() && CanChangeBet(button))
                Effect("../wav/chip.wav");
        } else if (button == kRowRebet) {
            if (CanRepeatBet())
                Effect("../wav/chip.wav");
        } else if (button >= kRowOptions) {
            Effect("../wav/button.wav");
        }
        break;
    case win::WM_LBUTTONUP:
        // Without the New game option any left release continues, even one that hits no button.
        if (game.newGameButton == 0 && record)
            record->continueRequested = 1;
        // Moving off the button before letting go cancels the click.
        if (button == leftPressed && buttons->IsEnabled(button)) {
            buttons->Row(button)[lumbra::kBtnClicked] = lumbra::kPressLeft;
            // Options, Help and Exit go outside the table rather than to the round, so they are
            // not logged. The step counter places the click in the client's sequence of steps.
            if (button != 0 && button != kRowOptions && button != kRowHelp && button != kRowExit && playback)
                playback->btnLogClient.AddButton(button, record ? record->stepCounter : 0);
            LeftClick(button);
        }
        // Done for a cancelled click as well, so that the button does not keep its pressed look.
        if (leftPressed > 0)
            DrawInState(leftPressed);
        leftPressed = 0;
        break;
    case win::WM_RBUTTONDOWN:
        if (!buttons->IsEnabled(button))
            break;
        rightPressed = button;
        Draw(button, lumbra::kButtonPressed);
        if (button >= lumbra::kFirstChipRow && button <= lumbra::kLastChipRow) {
            // The negative row asks whether this chip can be taken away rather than added.
            if (Betting() && CanChangeBet(-button))
                Effect("../wav/chip.wav");
        } else if (button == kRowRebet && Betting() && record->bet > 0) {
            Effect("../wav/chip.wav");
        }
        break;
    case win::WM_RBUTTONUP:
        if (button == rightPressed && buttons->IsEnabled(button)) {
            buttons->Row(button)[lumbra::kBtnClicked] = lumbra::kPressRight;
            RightClick(button);
        }
        if (rightPressed > 0)
            DrawInState(rightPressed);
        rightPressed = 0;
        break;
    default:
        break;
    }
}

void BlackJackTable::LeftClick(int row)
{
    switch (row) {
    case kRowOptions:
        if (!outside.ShowOptions())
            Box("Unable to show the config dialog", "Black Jack", 0);
        break;
    case kRowHelp:
        outside.PostHelp();
        break;
    case kRowSplit:
    case kRowDouble:
    case kRowStand:
    case kRowHit:
        // The letters follow the row order from Split: Stand is two rows on, which gives 'S'.
        // Double is requested as 'O', although its key is U and the O key opens Options.
        if (running && record)
            RequestAction(*record, "POSH"[row - kRowSplit]);
        break;
    case kRowDeal:
        if (running && record) {
            // Stored before the round clears the bet, so that the re-bet can repeat it.
            record->lastBet = record->bet;
            RequestAction(*record, 'D');
        }
        break;
    case kRowRebet:
        RepeatLastBet();
        break;
    case kRowExit:
        outside.PostClose();
        break;
    case kRowNewGame:
        if (record)
            record->continueRequested = 1;
        // Once it is disabled, RowAt gives the shared place back to Split.
        buttons->DisableButton(kRowNewGame);
        break;
    default:
        // The row's distance from the first chip row picks the amount: the third chip row has
        // index 2 and adds $25.
        if (row >= lumbra::kFirstChipRow && row <= lumbra::kLastChipRow)
            AddBetChips(kChipAmounts[row - lumbra::kFirstChipRow]);
        break;
    }
}

void BlackJackTable::RightClick(int row)
{
    if (row >= lumbra::kFirstChipRow && row <= lumbra::kLastChipRow) {
        AddBetChips(-kChipAmounts[row - lumbra::kFirstChipRow]);
        return;
    }
    if (row != kRowRebet || !record)
        return;
    // Takes the bet's top chip off, whatever its value.
    AddBetChips(-lumbra::TopChip(record->bet));
}

// Reads the record without a test, so it must run only after Betting() has found one.
void BlackJackTable::RedrawBet()
{
    if (drawing) {
        ChipSpots spots;
        spots.betSpot1 = record->bet;
        drawing->DrawChipStacks(spots);
    }
    ShowMoney(record->money - record->bet, true);
}

// A negative amount takes chips off. Nothing happens unless betting is open.
void BlackJackTable::AddBetChips(int amount)
{
    if (Betting())
        ChipOntoBet(record->bet, record->money, record->minBet, record->maxBet, amount, kRowDeal,
                    [this] { RedrawBet(); });
}

void BlackJackTable::RepeatLastBet()
{
    if (Betting())
        RepeatBet(record->bet, record->lastBet, record->money, record->minBet, kRowDeal,
                  [this] { RedrawBet(); });
}

bool BlackJackTable::CanRepeatBet() const
{
    return Betting() && lumbra::ChipBet::CanRepeat(record->bet, record->lastBet, record->money);
}

bool BlackJackTable::CanChangeBet(int row) const
{
    // Without a record the answer is true, so callers that need one ask Betting() first.
    return !record || lumbra::ChipBet::CanChange(row, record->bet, record->maxBet);
}

bool BlackJackTable::OnKey(win::UINT message, win::WPARAM key, win::LPARAM flags)
{
    if (message == win::WM_CHAR) {
        // A held key sends repeated characters; swallowing them keeps a held H from drawing card
        // after card.
        if (flags & kRepeatBit)
            return true;
        switch (key) {
        case 'D':
        case 'd':
            Press(kRowDeal);
            break;
        case 'H':
        case 'h':
            Press(kRowHit);
            break;
        case 'S':
        case 's':
            Press(kRowStand);
            break;
        case 'U':
        case 'u':
            Press(kRowDouble);
            break;
        case 'P':
        case 'p':
            Press(kRowSplit);
            break;
        case 'O':
        case 'o':
            Press(kRowOptions);
            break;
        default:
            break;
        }
        return true;
    }
    if (message == win::WM_KEYUP) {
        // Releasing any key presses New game while it is enabled; with that option off, any key
        // release continues instead.
        if (buttons->IsEnabled(kRowNewGame))
            Press(kRowNewGame);
        if (game.newGameButton == 0 && record)
            record->continueRequested = 1;
        if (key == win::VK_ESCAPE) {
            outside.PostClose();
        } else if (key == win::VK_SPACE) {
            Press(kRowRebet);
        }
        return true;
    }
    return false;
}

void BlackJackTable::ShowPromptWithResult(const std::string& text)
{
    SetStatusMsg(text.c_str());
}

} // namespace bj
