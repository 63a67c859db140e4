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

constexpr const int (&kChipAmounts)[5] = lumbra::bj::layout::kChipValues;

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
    : TableServices(std::move(outside), kServerTag), game(game), rows(BlackJackButtonTable()),
      ownButtons(rows)
{
}

void BlackJackTable::Attach(BlackJackClientRecord* r, TableAnimation* d, lumbra::StatusLine* s,
                            lumbra::Playback* p, const lumbra::HitMap* map)
{
    record = r;
    drawing = d;
    statusLine = s;
    playback = p;
    hitMap = map;
}

void BlackJackTable::Draw(int row, int look)
{
    buttons->DrawButton(sheet, row, look);
}

void BlackJackTable::DrawInState(int row)
{
    if (buttons->InTable(row))
        Draw(row, buttons->IsEnabled(row) ? lumbra::kButtonEnabled : lumbra::kButtonDisabled);
}

void BlackJackTable::Effect(const char* file)
{
    PlayWave(file, 0, lumbra::kWaveEffect);
}

void BlackJackTable::Press(int row)
{
    if (outside.pressButton)
        outside.pressButton(row);
    else
        OnTableMouse(0, 0, lumbra::kPressLeft, 0, row);
}

int BlackJackTable::RowAt(int x, int y, int forcedButton) const
{
    int button = 0;
    if (forcedButton == -1) {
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
    if (leftPressed > 0 && buttons->IsEnabled(leftPressed))
        Draw(leftPressed, button == leftPressed && flags == win::MK_LBUTTON ? lumbra::kButtonPressed
                                                                            : lumbra::kButtonEnabled);
    if (buttons->IsEnabled(button) && button != tipShown) {
        if (const char* t = ButtonTip(button)) {
            tip = t;
            if (statusLine)
                statusLine->PrintStatusMsg("%s", t);
        }
        tipShown = button;
    }
}

void BlackJackTable::OnTableMouse(int x, int y, win::UINT message, win::WPARAM flags, int forcedButton)
{
    const int button = RowAt(x, y, forcedButton);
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
        if (!buttons->IsEnabled(button))
            break;
        leftPressed = button;
        Draw(button, lumbra::kButtonPressed);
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
        if (game.newGameButton == 0 && record)
            record->continueRequested = 1;
        if (button == leftPressed && buttons->IsEnabled(button)) {
            buttons->Row(button)[lumbra::kBtnClicked] = lumbra::kPressLeft;
            if (button != 0 && button != kRowOptions && button != kRowHelp && button != kRowExit && playback)
                playback->btnLogClient.AddButton(button, record ? record->stepCounter : 0);
            LeftClick(button);
        }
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
        if (!outside.showOptions || !outside.showOptions())
            Box("Unable to show the config dialog", "Black Jack", 0);
        break;
    case kRowHelp:
        if (outside.postHelp)
            outside.postHelp();
        break;
    case kRowSplit:
    case kRowDouble:
    case kRowStand:
    case kRowHit:
        if (running && record)
            RequestAction(*record, "POSH"[row - kRowSplit]);
        break;
    case kRowDeal:
        if (running && record) {
            record->lastBet = record->bet;
            RequestAction(*record, 'D');
        }
        break;
    case kRowRebet:
        RepeatLastBet();
        break;
    case kRowExit:
        if (outside.postClose)
            outside.postClose();
        break;
    case kRowNewGame:
        if (record)
            record->continueRequested = 1;
        buttons->DisableButton(kRowNewGame);
        break;
    default:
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
    // The top chip of the stack: the smallest denomination the bet is not a multiple of.
    const long b = static_cast<long>(record->bet);
    int chip = 500;
    if (b % 5 != 0)
        chip = 1;
    else if (b % 25 != 0)
        chip = 5;
    else if (b % 100 != 0)
        chip = 25;
    else if (b % 500 != 0)
        chip = 100;
    AddBetChips(-chip);
}

void BlackJackTable::RedrawBet()
{
    if (drawing) {
        ChipSpots spots;
        spots.betSpot1 = record->bet;
        drawing->DrawChipStacks(spots);
    }
    ShowMoney(record->money - record->bet, true);
}

void BlackJackTable::AddBetChips(int amount)
{
    if (!Betting() || amount == 0)
        return;
    BlackJackClientRecord& r = *record;
    if (amount > 0) {
        if (r.money - r.bet < amount)
            return;
        double add = amount;
        if (r.bet + add > r.maxBet)
            add = std::floor(r.maxBet - r.bet);
        r.bet += add;
        RedrawBet();
        if (r.bet >= r.minBet) {
            buttons->EnableButton(kRowDeal);
            DrawInState(kRowDeal);
        }
    } else {
        if (r.bet <= 0)
            return;
        double take = -amount;
        if (r.bet <= take)
            take = std::floor(r.bet);
        r.bet -= take;
        RedrawBet();
        if (r.bet < r.minBet) {
            buttons->DisableButton(kRowDeal);
            DrawInState(kRowDeal);
        }
    }
}

void BlackJackTable::RepeatLastBet()
{
    if (!Betting() || record->lastBet == 0)
        return;
    BlackJackClientRecord& r = *record;
    r.bet = r.money >= r.lastBet ? r.lastBet : r.money;
    RedrawBet();
    if (r.bet >= r.minBet) {
        buttons->EnableButton(kRowDeal);
        DrawInState(kRowDeal);
    }
}

bool BlackJackTable::CanRepeatBet() const
{
    if (!Betting() || record->lastBet == 0 || record->bet == record->lastBet)
        return false;
    return record->lastBet <= record->money || record->bet != record->money;
}

bool BlackJackTable::CanChangeBet(int row) const
{
    if (!record)
        return true;
    if (row >= lumbra::kFirstChipRow && row <= lumbra::kLastChipRow)
        return record->bet < record->maxBet;
    if (row <= -lumbra::kFirstChipRow && row >= -lumbra::kLastChipRow)
        return record->bet > 0;
    return true;
}

bool BlackJackTable::OnKey(win::UINT message, win::WPARAM key, win::LPARAM flags)
{
    if (message == win::WM_CHAR) {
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
        if (buttons->IsEnabled(kRowNewGame))
            Press(kRowNewGame);
        if (game.newGameButton == 0 && record)
            record->continueRequested = 1;
        if (key == win::VK_ESCAPE) {
            if (outside.postClose)
                outside.postClose();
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

void BlackJackTable::ShowMoney(double amount, bool bettingOpen)
{
    if (statusLine) {
        statusLine->ShowMoney(amount, bettingOpen);
        return;
    }
    // Without a status line the chip rows still follow the amount.
    buttons->DisableChipButtons();
    if (bettingOpen)
        for (int i = 0; i < 5; ++i)
            if (amount >= kChipAmounts[i])
                buttons->EnableButton(lumbra::kFirstChipRow + i);
    buttons->DrawButtons();
}

} // namespace bj
