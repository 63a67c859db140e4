// The Black Jack table's input and what the client shows through it: the 17-row button
// table, the mouse over the hit map, the keys, the chip betting and the re-bet. It is the
// client's ClientHost; everything outside the game (sounds, boxes, posted commands, the
// settings files) is reached through TableOutside, so tests run it without a window.
#pragma once

#include <array>
#include <string>

#include "lumbra/bj/client/BlackJackClient.h"
#include "lumbra/bj/layout.h"
#include "lumbra/framework/ButtonTable.h"
#include "lumbra/framework/CardTable.h"
#include "lumbra/framework/Settings.h"
#include "platform/kernel/types.h"

namespace bj {

namespace layout = lumbra::bj::layout;
inline constexpr int kButtonRows = layout::kButtonRows;
inline constexpr int kRowOptions = layout::kRowOptions;
inline constexpr int kRowHelp = layout::kRowHelp;
inline constexpr int kRowSplit = layout::kRowSplit;
inline constexpr int kRowDouble = layout::kRowDouble;
inline constexpr int kRowStand = layout::kRowStand;
inline constexpr int kRowHit = layout::kRowHit;
inline constexpr int kRowDeal = layout::kRowDeal;
inline constexpr int kRowRebet = layout::kRowRebet;
inline constexpr int kRowExit = layout::kRowExit;
inline constexpr int kRowNewGame = layout::kRowNewGame;

// The rows at start: kind, place, the three looks, size, enabled, clicked, shown.
std::array<lumbra::ButtonRow, kButtonRows> BlackJackButtonTable();
// The tip shown in the status line over an enabled row; null for none.
const char* ButtonTip(int row);

using lumbra::TableOutside;

class TableAnimation;

class BlackJackTable
    : public lumbra::CardTable<ClientHost, BlackJackClientRecord, TableAnimation, kButtonRows> {
public:
    BlackJackTable(lumbra::GameCfg& game, TableOutside outside);

    void OnTableMouse(int x, int y, win::UINT message, win::WPARAM flags, int forcedButton) override;
    // WM_CHAR and WM_KEYUP; true when handled.
    bool OnKey(win::UINT message, win::WPARAM key, win::LPARAM flags);
    void AddBetChips(int amount);
    void RepeatLastBet();
    bool CanRepeatBet() const;
    bool CanChangeBet(int row) const;
    int IsButtonEnabled(int row) const { return buttons->IsEnabled(row) ? 1 : 0; }

    // ClientHost
    void ShowPromptWithResult(const std::string& text) override;
    void ShowMoney(double amount, bool bettingOpen) override { ShowMoneyAndChips(amount, bettingOpen); }
    bool VoiceSamples() override { return game.voiceSamples == 1; }

private:
    // The row under a table point, or the forced one; New game stands for Split's place.
    int RowAt(int x, int y, int forcedButton) const;
    // WM_MOUSEMOVE: the pressed look follows the mouse, the tip of a new enabled row shows.
    void Hover(int button, win::WPARAM flags);
    void LeftClick(int row) override;
    void RightClick(int row) override;
    void RedrawBet();
    bool Betting() const { return record && record->bettingOpen; }
};

} // namespace bj
