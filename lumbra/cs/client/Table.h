// The Caribbean Poker table's input and what the client shows through it: the 15-row
// button table, the mouse over the hit map, the keys, the ante chips and the repeat of the
// last ante. It is the client's ClientHost; everything outside the game (sounds, boxes,
// posted commands, the settings files) is reached through TableOutside, so tests run it
// without a window.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "lumbra/cs/client/CaribbeanClient.h"
#include "lumbra/cs/layout.h"
#include "lumbra/framework/ButtonTable.h"
#include "lumbra/framework/Buttons.h"
#include "lumbra/framework/Settings.h"
#include "lumbra/framework/TableServices.h"
#include "lumbra/framework/shell/TableKeys.h"
#include "platform/kernel/types.h"

namespace lumbra {
class Dib;
class Playback;
class StatusLine;
struct HitMap;
} // namespace lumbra

namespace cs {

namespace layout = lumbra::cs::layout;

using lumbra::TableOutside;

class CaribbeanTable : public lumbra::TableServices<ClientHost> {
public:
    CaribbeanTable(lumbra::GameCfg& game, TableOutside outside);

    // The pieces that exist once the module is set up; each may stay null in tests.
    void Attach(CaribbeanClientRecord* record, TableAnimation* drawing, lumbra::StatusLine* status,
                lumbra::Playback* playback, const lumbra::HitMap* hitMap);
    void SetRunning(bool on) { running = on; }
    void SetSheet(const lumbra::Dib* s) { sheet = s; }
    void SetOrigin(int x, int y) { origin = {x, y}; }

    // Mouse over the table; forcedButton -1 looks the row up in the hit map, anything else
    // is a recorded or keyboard press of that row (message kPressLeft or kPressRight).
    void OnTableMouse(int x, int y, win::UINT message, win::WPARAM flags, int forcedButton);
    bool OnKey(win::UINT message, win::WPARAM key, win::LPARAM flags);
    // +1, +5, +25, +100, +500 add; the negatives take away.
    void AddBetChips(int value);
    void RepeatLastBet();
    bool CanRepeatBet() const;
    // 4 to 8 adding, -4 to -8 taking away.
    bool IsChipEnabled(int row) const;
    // The replay's test: row 12 counts only while the $1 chip row is enabled.
    int IsButtonEnabled(int row) const;

    lumbra::Buttons& GetButtons() { return *buttons; }
    void UseButtons(lumbra::Buttons& other) { buttons = &other; }
    const std::string& Tip() const { return tip; }

    // ClientHost
    void ShowMoney(double amount) override;
    void DisableGameButtons() override { buttons->DisableGameButtons(); }
    void EnableButton(int row) override { buttons->EnableButton(row); }
    void DrawButtons() override { buttons->DrawButtons(); }
    bool NewGameButtonOption() override { return game.newGameButton == 1; }

private:
    void Draw(int row, int look);
    void DrawInState(int row);
    void Effect(const char* file);
    void LeftClick(int row);
    void RightClick(int row);
    void AnteChanged();
    void Press(int row);
    bool ChipsAllowed() const { return record && record->chipsAllowed; }

    lumbra::GameCfg& game;
    std::array<lumbra::ButtonRow, layout::kButtonRows> rows;
    lumbra::Buttons ownButtons;
    lumbra::Buttons* buttons = &ownButtons;
    lumbra::TableKeys keys;
    CaribbeanClientRecord* record = nullptr;
    TableAnimation* drawing = nullptr;
    const lumbra::HitMap* hitMap = nullptr;
    const lumbra::Dib* sheet = nullptr;
    win::POINT origin{0, 0};
    bool running = true;
    int leftPressed = 0;
    int rightPressed = 0;
    int lastOver = 0;
    std::string tip;
};

} // namespace cs
