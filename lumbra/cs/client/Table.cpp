// OnTableMouse, the keys and the ante chips of the Caribbean Poker table.
#include "lumbra/cs/client/Table.h"

#include <cmath>

#include "lumbra/cs/server/CaribbeanServer.h"
#include "lumbra/framework/HitMap.h"
#include "lumbra/framework/PlayWave.h"
#include "lumbra/framework/Playback.h"
#include "lumbra/framework/StatusLine.h"
#include "platform/ui/ui_constants.h"
#include "platform/win/user_constants.h"

namespace cs {

namespace {

namespace L = lumbra::cs::layout;
// A reference to the layout's array, so row - kRowChip1 indexes it: row 4 gives $1, row 6 gives
// $25, row 8 gives $500.
constexpr const int (&kChipAmounts)[5] = L::kChipValues;

bool IsChipRow(int row)
{
    // Both click handlers rely on this range test to keep their index into kChipAmounts within 0
    // to 4.
    return row >= L::kRowChip1 && row <= L::kRowChip500;
}

} // namespace

CaribbeanTable::CaribbeanTable(lumbra::GameCfg& game, TableOutside o)
    : CardTable(game, std::move(o), kServerTag, L::kButtons)
{
    // The callback holds this, so it is valid only while the table stays at its address.
    WireKeys(keys, L::kRowNewGame, L::kRowDeal, L::kRowOptions, [this] { RepeatLastBet(); });
}

int CaribbeanTable::IsButtonEnabled(int row) const
{
    if (!buttons->IsEnabled(row))
        return 0;
    if (row == L::kRowAnte && !buttons->IsEnabled(L::kRowChip1))
        return 0;
    return 1;
}

// The hit map carries row 10 for both buttons, so the enabled state of row 14 decides which one is
// meant; other rows pass through unchanged.
int CaribbeanTable::SharedPlace(int row) const
{
    // New game lies over Surrender's place.
    return row == L::kRowSurrender && buttons->IsEnabled(L::kRowNewGame) ? L::kRowNewGame : row;
}

void CaribbeanTable::PressSound(int row, bool right)
{
    if (IsChipRow(row)) {
        // A right press takes chips away, which IsChipEnabled expects as a negated row, -4 to -8.
        // ChipsAllowed comes first because IsChipEnabled answers true when there is no record.
        if (ChipsAllowed() && IsChipEnabled(right ? -row : row))
            Effect("../wav/chip.wav");
    } else if (row == L::kRowAnte) {
        if (right ? ChipsAllowed() && record->ante > 0 : CanRepeatBet())
            Effect("../wav/chip.wav");
    } else if (!right && (row == L::kRowDeal || row == L::kRowExit || row == L::kRowNewGame)) {
        Effect("../wav/button.wav");
    }
}

bool CaribbeanTable::Logged(int row) const
{
    // These three rows act through outside and leave the round's record untouched.
    return row != L::kRowOptions && row != L::kRowHelp && row != L::kRowExit;
}

void CaribbeanTable::LeftClick(int row)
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
        if (record) {
            // Kept for RepeatLastBet, which offers this ante again in a later round.
            record->lastAnte = record->ante;
            if (running)
                SetClientCommand(*record, 'D');
        }
        break;
    case L::kRowSurrender:
        if (running && record)
            SetClientCommand(*record, 'S');
        break;
    case L::kRowBet:
        if (running && record)
            SetClientCommand(*record, 'B');
        break;
    case L::kRowAnte:
        RepeatLastBet();
        break;
    case L::kRowExit:
        outside.PostClose();
        break;
    case L::kRowNewGame:
        // The flag lets the client go on from its pause. Disabling the row afterwards makes
        // SharedPlace give the place back to Surrender.
        if (record)
            record->continueFlag = 1;
        buttons->DisableButton(L::kRowNewGame);
        break;
    default:
        if (IsChipRow(row))
            AddBetChips(kChipAmounts[row - L::kRowChip1]);
        break;
    }
}

void CaribbeanTable::RightClick(int row)
{
    if (IsChipRow(row)) {
        AddBetChips(-kChipAmounts[row - L::kRowChip1]);
        return;
    }
    // The record is read for its ante before AddBetChips can make its own check, so null must stop
    // here.
    if (row != L::kRowAnte || !record)
        return;
    AddBetChips(-lumbra::TopChip(record->ante));
}

void CaribbeanTable::AnteChanged()
{
    if (drawing)
        drawing->DrawAnteChips(record->ante);
    // The ante is still part of record->money while it is being placed: with 100 and an ante of 25
    // the field shows 75.
    ShowMoney(record->money - record->ante);
}

void CaribbeanTable::AddBetChips(int value)
{
    if (!ChipsAllowed())
        return;
    CaribbeanClientRecord& r = *record;
    // The bet doubles the ante: a chip that leaves less than three antes of money is refused.
    if (value > 0 && r.money / (r.ante + value) < 3.0) {
        Box("Ante must be 1/3 of total money!", "Invalid Ante", 0);
        return;
    }
    ChipOntoBet(r.ante, r.money, r.minAnte, r.maxAnte, value, L::kRowDeal, [this] { AnteChanged(); });
}

void CaribbeanTable::RepeatLastBet()
{
    if (!ChipsAllowed() || record->lastAnte == 0)
        return;
    CaribbeanClientRecord& r = *record;
    // The server also refuses an ante above a third of the balance, so a last ante of 50 with 100
    // left becomes 33.
    if (3 * r.lastAnte > r.money)
        r.ante = std::floor(r.money * 0.3333333333333333);
    else
        r.ante = r.lastAnte;
    AnteChanged();
    // A reduced ante can fall below the minimum; it is still shown, but Deal is not enabled for
    // it.
    if (r.ante >= r.minAnte) {
        buttons->EnableButton(L::kRowDeal);
        DrawInState(L::kRowDeal);
    }
}

bool CaribbeanTable::CanRepeatBet() const
{
    // ChipsAllowed also proves the record exists before its fields are read.
    return ChipsAllowed() && lumbra::ChipBet::CanRepeat(record->ante, record->lastAnte, record->money);
}

bool CaribbeanTable::IsChipEnabled(int row) const
{
    return !record || lumbra::ChipBet::CanChange(row, record->ante, record->maxAnte);
}

bool CaribbeanTable::OnKey(win::UINT message, win::WPARAM key, win::LPARAM flags)
{
    return keys.OnKey(message, key, flags);
}

} // namespace cs
