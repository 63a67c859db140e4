// OnTableMouse, the keys, the bet chips and the card spots of the Pai Gow table.
#include "lumbra/pg/client/Table.h"

#include "lumbra/framework/HitMap.h"
#include "lumbra/framework/PlayWave.h"
#include "lumbra/framework/Playback.h"
#include "lumbra/framework/StatusLine.h"
#include "lumbra/pg/server/PaiGowServer.h"
#include "platform/ui/ui_constants.h"
#include "platform/win/user_constants.h"

namespace pg {

namespace {

namespace L = lumbra::pg::layout;

bool IsChipRow(int row)
{
    return row >= L::kRowChip1 && row <= L::kRowChip500;
}

bool IsCardRow(int row)
{
    return row >= L::kRowFirstCard && row <= L::kRowLowSecond;
}

} // namespace

PaiGowTable::PaiGowTable(lumbra::GameCfg& game, TableOutside o)
    : CardTable(game, std::move(o), kServerTag, L::kButtons)
{
    keys.newGameRow = L::kRowNewGame;
    keys.dealRow = L::kRowDeal;
    keys.optionsRow = L::kRowOptions;
    keys.isEnabled = [this](int row) { return buttons->IsEnabled(row); };
    keys.press = [this](int row) { Press(row); };
    keys.newGameOption = [this] { return this->game.newGameButton == 1; };
    keys.requestNewGame = [this] {
        if (record)
            record->continueFlag = 1;
    };
    keys.postClose = [this] {
        if (outside.postClose)
            outside.postClose();
    };
    keys.repeatLastBet = [this] { RepeatLastBet(); };
}

void PaiGowTable::OnTableMouse(int x, int y, win::UINT message, win::WPARAM flags, int forcedButton)
{
    int button = 0;
    if (forcedButton == -1) {
        button = lumbra::HitMapLookup(hitMap, x - origin.x, y - origin.y);
        if (!buttons->InTable(button))
            button = 0;
    } else {
        button = buttons->InTable(forcedButton) ? forcedButton : 0;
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
        if (leftPressed > 0)
            Draw(leftPressed, !buttons->IsEnabled(leftPressed)                    ? lumbra::kButtonDisabled
                              : button == leftPressed && flags == win::MK_LBUTTON ? lumbra::kButtonPressed
                                                                                  : lumbra::kButtonEnabled);
        if (buttons->IsEnabled(button) && button != lastOver)
            ShowTip(L::kTips[button]);
        lastOver = button;
        break;
    case win::WM_LBUTTONDOWN:
        if (!buttons->IsEnabled(button)) {
            leftPressed = 0;
            break;
        }
        leftPressed = button;
        Draw(button, lumbra::kButtonPressed);
        if (IsChipRow(button)) {
            if (ChipsAllowed() && IsChipEnabled(button))
                Effect("../wav/chip.wav");
        } else if (button == L::kRowDeal || button == L::kRowDone || button == L::kRowNewGame ||
                   button == L::kRowExit) {
            Effect("../wav/button.wav");
        } else if (button == L::kRowBetArea && CanRepeatBet()) {
            Effect("../wav/chip.wav");
        }
        break;
    case win::WM_LBUTTONUP:
        if (game.newGameButton == 0 && record)
            record->continueFlag = 1;
        if (button == leftPressed && buttons->IsEnabled(button)) {
            buttons->Row(button)[lumbra::kBtnClicked] = lumbra::kPressLeft;
            if (button != 0 && button != L::kRowOptions && button != L::kRowHelp && button != L::kRowExit &&
                playback)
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
        if (IsChipRow(button)) {
            if (ChipsAllowed() && IsChipEnabled(-button))
                Effect("../wav/chip.wav");
        } else if (button == L::kRowBetArea && ChipsAllowed() && record->bet > 0) {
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

void PaiGowTable::Command(int code)
{
    if (running && record)
        SetClientCommand(*record, code);
}

void PaiGowTable::LeftClick(int row)
{
    switch (row) {
    case L::kRowOptions:
        Effect("../wav/button.wav");
        if (!outside.showOptions || !outside.showOptions())
            Box("Unable to show the config dialog", kGameTitle, win::MB_ICONHAND);
        break;
    case L::kRowHelp:
        Effect("../wav/button.wav");
        if (outside.postHelp)
            outside.postHelp();
        break;
    case L::kRowDeal:
        if (record)
            record->lastBet = record->bet;
        Command(kCommandDeal);
        break;
    case L::kRowDone:
        Command(kCommandDone);
        break;
    case L::kRowNewGame:
        if (record)
            record->continueFlag = 1;
        Command(kCommandNewGame);
        buttons->DisableButton(L::kRowNewGame);
        break;
    case L::kRowBetArea:
        RepeatLastBet();
        break;
    case L::kRowExit:
        if (outside.postClose)
            outside.postClose();
        break;
    case L::kRowLowFirst:
        Command(kCommandBackFirst);
        break;
    case L::kRowLowSecond:
        Command(kCommandBackSecond);
        break;
    default:
        if (IsChipRow(row))
            AddBetChips(L::kChipValues[row - L::kRowChip1]);
        else if (IsCardRow(row))
            Command(kCommandCard1 + row - L::kRowFirstCard);
        break;
    }
}

void PaiGowTable::RightClick(int row)
{
    if (IsChipRow(row))
        AddBetChips(-L::kChipValues[row - L::kRowChip1]);
    else if (row == L::kRowBetArea && record)
        AddBetChips(-lumbra::TopChip(record->bet));
}

void PaiGowTable::BetChanged()
{
    if (drawing)
        drawing->DrawBetChips(record->bet);
    ShowMoney(record->money - record->bet);
}

void PaiGowTable::AddBetChips(int value)
{
    if (ChipsAllowed())
        ChipOntoBet(record->bet, record->money, record->minBet, record->maxBet, value, L::kRowDeal,
                    [this] { BetChanged(); });
}

void PaiGowTable::RepeatLastBet()
{
    if (ChipsAllowed())
        RepeatBet(record->bet, record->lastBet, record->money, record->minBet, L::kRowDeal,
                  [this] { BetChanged(); });
}

bool PaiGowTable::CanRepeatBet() const
{
    return ChipsAllowed() && lumbra::ChipBet::CanRepeat(record->bet, record->lastBet, record->money);
}

bool PaiGowTable::IsChipEnabled(int row) const
{
    return !record || lumbra::ChipBet::CanChange(row, record->bet, record->maxBet);
}

} // namespace pg
