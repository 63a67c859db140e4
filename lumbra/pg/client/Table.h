// The Pai Gow table's input and what the client shows through it: the 23-row button
// table, the mouse over the hit map, the keys, the bet chips, the repeat of the last bet
// and the card spots through which the player moves cards between his two hands. It is
// the client's ClientHost; everything outside the game (sounds, boxes, posted commands,
// the settings files) is reached through TableOutside, so tests run it without a window.
#pragma once

#include "lumbra/framework/CardTable.h"
#include "lumbra/framework/Settings.h"
#include "lumbra/framework/shell/TableKeys.h"
#include "lumbra/pg/client/PaiGowClient.h"
#include "lumbra/pg/layout.h"
#include "platform/kernel/types.h"

namespace pg {

namespace layout = lumbra::pg::layout;

using lumbra::TableOutside;

class PaiGowTable
    : public lumbra::CardTable<ClientHost, PaiGowClientRecord, TableAnimation, layout::kButtonRows> {
public:
    PaiGowTable(lumbra::GameCfg& game, TableOutside outside);

    void OnTableMouse(int x, int y, win::UINT message, win::WPARAM flags, int forcedButton) override
    {
        HandleMouse(x, y, message, flags, forcedButton);
    }
    bool OnKey(win::UINT message, win::WPARAM key, win::LPARAM flags)
    {
        return keys.OnKey(message, key, flags);
    }
    // +1, +5, +25, +100, +500 add; the negatives take away.
    void AddBetChips(int value);
    void RepeatLastBet();
    bool CanRepeatBet() const;
    // 4 to 8 adding, -4 to -8 taking away.
    bool IsChipEnabled(int row) const;
    int IsButtonEnabled(int row) const { return buttons->IsEnabled(row) ? 1 : 0; }

    // ClientHost
    void ShowMoney(double amount) override { ShowMoneyAndChips(amount, ChipsAllowed()); }
    void DisableButton(int row) override { buttons->DisableButton(row); }
    bool IsPlaying() override { return playback && playback->btnPlaybackClient.IsPlaying(); }

private:
    const char* TipOf(int row) const override { return layout::kTips[row]; }
    void PressSound(int row, bool right) override;
    bool Logged(int row) const override;
    void LeftClick(int row) override;
    void RightClick(int row) override;
    // The stack and the money after the bet changed; Deal follows the minimum.
    void BetChanged();
    void Command(int code);
    bool ChipsAllowed() const { return record && record->chipsAllowed; }

    lumbra::TableKeys keys;
};

} // namespace pg
