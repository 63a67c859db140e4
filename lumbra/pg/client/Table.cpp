// OnTableMouse, the keys, the bet chips and the card spots of the Pai Gow table.
#include "lumbra/pg/client/Table.h"

#include "lumbra/framework/PlayWave.h"
#include "lumbra/framework/Playback.h"
#include "lumbra/framework/StatusLine.h"
#include "lumbra/pg/server/PaiGowServer.h"
#include "platform/ui/ui_constants.h"

namespace pg {

namespace {

namespace L = lumbra::pg::layout;

// Turns clicks on the button table's rows into command codes for the client record or into changes
// to its bet. A left click goes by row: game commands pass through Command, chips and the bet area
// through AddBetChips and RepeatLastBet, and Options, Help and Exit go to the outside interface. A
// right click takes chips off. Both bet paths need ChipsAllowed, which is false without a record,
// and pass BetChanged as the callback that redraws the stack and the balance.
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
    WireKeys(keys, L::kRowNewGame, L::kRowDeal, L::kRowOptions, [this] { RepeatLastBet(); });
}

void PaiGowTable::PressSound(int row, bool right)
{
    if (IsChipRow(row)) {
        // A negative row asks IsChipEnabled about taking the chip away: a right press on the $5
        // chip, row 5, passes -5.
        if (ChipsAllowed() && IsChipEnabled(right ? -row : row))
            Effect("../wav/chip.wav");
    } else if (row == L::kRowBetArea) {
        if (right ? ChipsAllowed() && record->bet > 0 : CanRepeatBet())
            Effect("../wav/chip.wav");
    } else if (!right &&
               (row == L::kRowDeal || row == L::kRowDone || row == L::kRowNewGame || row == L::kRowExit)) {
        Effect("../wav/button.wav");
    }
}

bool PaiGowTable::Logged(int row) const
{
    return row != L::kRowOptions && row != L::kRowHelp && row != L::kRowExit;
}

void PaiGowTable::Command(int code)
{
    // Without a running client and a record the command is dropped, since there is no state to set
    // its flag in.
    if (running && record)
        SetClientCommand(*record, code);
}

void PaiGowTable::LeftClick(int row)
{
    switch (row) {
    case L::kRowOptions:
        Effect("../wav/button.wav");
        if (!outside.ShowOptions())
            Box("Unable to show the config dialog", kGameTitle, win::MB_ICONHAND);
        break;
    case L::kRowHelp:
        Effect("../wav/button.wav");
        outside.PostHelp();
        break;
    case L::kRowDeal:
        // Kept at the deal so that RepeatLastBet can later put the same amount back.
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
        outside.PostClose();
        break;
    case L::kRowLowFirst:
        Command(kCommandBackFirst);
        break;
    case L::kRowLowSecond:
        Command(kCommandBackSecond);
        break;
    default:
        // Row 16 is the third card: 17201 + 16 - 14 gives 17203, the code "C3". IsCardRow also
        // accepts 21 and 22, but their own cases above take them first.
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
    // The bet is still part of record->money here, so the display subtracts it: with 100 in money
    // and a bet of 30, 70 shows.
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
    // Before a record exists every chip counts as enabled.
    return !record || lumbra::ChipBet::CanChange(row, record->bet, record->maxBet);
}

} // namespace pg
