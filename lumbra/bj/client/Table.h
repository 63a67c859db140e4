// The Black Jack table's input and what the client shows through it: the 17-row button
// table, the mouse over the hit map, the keys, the chip betting and the re-bet. It is the
// client's ClientHost; everything outside the game (sounds, boxes, posted commands, the
// settings files) is reached through TableOutside, so tests run it without a window.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "lumbra/bj/client/BlackJackClient.h"
#include "lumbra/bj/layout.h"
#include "lumbra/framework/ButtonTable.h"
#include "lumbra/framework/Buttons.h"
#include "lumbra/framework/Settings.h"
#include "lumbra/framework/TableServices.h"
#include "platform/kernel/types.h"

namespace lumbra {
class Dib;
class Playback;
class StatusLine;
struct HitMap;
} // namespace lumbra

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

class BlackJackTable : public lumbra::TableServices<ClientHost> {
public:
    BlackJackTable(lumbra::GameCfg& game, TableOutside outside);

    // The pieces that exist once the module is set up; each may stay null in tests.
    void Attach(BlackJackClientRecord* record, TableAnimation* drawing, lumbra::StatusLine* status,
                lumbra::Playback* playback, const lumbra::HitMap* hitMap);
    void SetRunning(bool on) { running = on; }
    // The sheet the button looks are cut from.
    void SetSheet(const lumbra::Dib* s) { sheet = s; }
    // The table's top-left corner in the window (the hit map is in table coordinates).
    void SetOrigin(int x, int y) { origin = {x, y}; }

    // Mouse over the table; forcedButton -1 looks the row up in the hit map, anything else
    // is a recorded or keyboard press of that row (message kPressLeft or kPressRight).
    void OnTableMouse(int x, int y, win::UINT message, win::WPARAM flags, int forcedButton);
    // WM_CHAR and WM_KEYUP; true when handled.
    bool OnKey(win::UINT message, win::WPARAM key, win::LPARAM flags);
    void AddBetChips(int amount);
    void RepeatLastBet();
    bool CanRepeatBet() const;
    bool CanChangeBet(int row) const;
    int IsButtonEnabled(int row) const { return buttons->IsEnabled(row) ? 1 : 0; }

    lumbra::Buttons& GetButtons() { return *buttons; }
    // Works on another Buttons over the same rows (the module screen's) from now on.
    void UseButtons(lumbra::Buttons& other) { buttons = &other; }
    std::array<lumbra::ButtonRow, kButtonRows>& Rows() { return rows; }
    // The last tip and sticky status text handed to the status line.
    const std::string& Tip() const { return tip; }

    // ClientHost
    void ShowPromptWithResult(const std::string& text) override;
    void ShowMoney(double amount, bool bettingOpen) override;
    void DisableGameButtons() override { buttons->DisableGameButtons(); }
    void EnableButton(int row) override { buttons->EnableButton(row); }
    void DrawButtons() override { buttons->DrawButtons(); }
    bool NewGameButtonOption() override { return game.newGameButton == 1; }
    bool VoiceSamples() override { return game.voiceSamples == 1; }

private:
    // The row under a table point, or the forced one; New game stands for Split's place.
    int RowAt(int x, int y, int forcedButton) const;
    // WM_MOUSEMOVE: the pressed look follows the mouse, the tip of a new enabled row shows.
    void Hover(int button, win::WPARAM flags);
    void Draw(int row, int look);
    void DrawInState(int row);
    void Effect(const char* file);
    void LeftClick(int row);
    void RightClick(int row);
    void RedrawBet();
    void Press(int row);
    bool Betting() const { return record && record->bettingOpen; }

    lumbra::GameCfg& game;
    std::array<lumbra::ButtonRow, kButtonRows> rows;
    lumbra::Buttons ownButtons;
    lumbra::Buttons* buttons = &ownButtons;
    BlackJackClientRecord* record = nullptr;
    TableAnimation* drawing = nullptr;
    const lumbra::HitMap* hitMap = nullptr;
    const lumbra::Dib* sheet = nullptr;
    win::POINT origin{0, 0};
    bool running = true;
    int leftPressed = 0;
    int rightPressed = 0;
    int tipShown = 0;
    std::string tip;
};

} // namespace bj
