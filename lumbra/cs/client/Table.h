// The Caribbean Poker table's input and what the client shows through it: the 15-row
// button table, the mouse over the hit map, the keys, the ante chips and the repeat of the
// last ante. It is the client's ClientHost; everything outside the game (sounds, boxes,
// posted commands, the settings files) is reached through TableOutside, so tests run it
// without a window.
#pragma once

#include "lumbra/cs/client/CaribbeanClient.h"
#include "lumbra/cs/layout.h"
#include "lumbra/framework/CardTable.h"
#include "lumbra/framework/Settings.h"
#include "lumbra/framework/shell/TableKeys.h"
#include "platform/kernel/types.h"

namespace cs {

namespace layout = lumbra::cs::layout;

using lumbra::TableOutside;

class CaribbeanTable
    : public lumbra::CardTable<ClientHost, CaribbeanClientRecord, TableAnimation, layout::kButtonRows> {
public:
    CaribbeanTable(lumbra::GameCfg& game, TableOutside outside);

    void OnTableMouse(int x, int y, win::UINT message, win::WPARAM flags, int forcedButton) override
    {
        HandleMouse(x, y, message, flags, forcedButton);
    }
    bool OnKey(win::UINT message, win::WPARAM key, win::LPARAM flags);
    // +1, +5, +25, +100, +500 add; the negatives take away.
    void AddBetChips(int value);
    void RepeatLastBet();
    bool CanRepeatBet() const;
    // 4 to 8 adding, -4 to -8 taking away.
    bool IsChipEnabled(int row) const;
    // The replay's test: row 12 counts only while the $1 chip row is enabled.
    int IsButtonEnabled(int row) const;

    // ClientHost
    void ShowMoney(double amount) override { ShowMoneyAndChips(amount, ChipsAllowed()); }

private:
    int SharedPlace(int row) const override;
    const char* TipOf(int row) const override { return layout::kTips[row]; }
    void PressSound(int row, bool right) override;
    bool Logged(int row) const override;
    void LeftClick(int row) override;
    void RightClick(int row) override;
    void AnteChanged();
    bool ChipsAllowed() const { return record && record->chipsAllowed; }

    lumbra::TableKeys keys;
};

} // namespace cs
