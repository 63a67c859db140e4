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

struct TableOutside {
    std::function<void(const char* file, int wait, int kind)> playWave;
    std::function<int(const char* text, const char* caption, unsigned type)> box;
    // The options dialog; false when it cannot be shown.
    std::function<bool()> showOptions;
    std::function<void()> postHelp;
    std::function<void()> postClose;
    // The shell's PressButton (held back while a replay runs); unset presses at once.
    std::function<void(int row)> pressButton;
    std::function<void()> writeCasinoCfg;
    std::function<std::string()> modeText;
};

class CaribbeanTable : public ClientHost {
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
    const std::string& Status() const { return status; }

    // ClientHost
    void PrintModeMsg() override;
    void SetStatusMsg(const char* text) override;
    void ShowMoney(double amount) override;
    void DisableGameButtons() override { buttons->DisableGameButtons(); }
    void EnableButton(int row) override { buttons->EnableButton(row); }
    void DrawButtons() override { buttons->DrawButtons(); }
    void PlayWave(const char* file, int wait, int kind) override;
    int Box(const char* text, const char* caption, unsigned type) override;
    void WriteCasinoCfg() override;
    bool NewGameButtonOption() override { return game.newGameButton == 1; }
    void Replay(int32_t step) override;
    int32_t TakeButton(int32_t button) override;
    void AddButton(int32_t button, int32_t step) override;
    void PlaybackError(const char* text) override;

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
    TableOutside outside;
    std::array<lumbra::ButtonRow, layout::kButtonRows> rows;
    lumbra::Buttons ownButtons;
    lumbra::Buttons* buttons = &ownButtons;
    lumbra::TableKeys keys;
    CaribbeanClientRecord* record = nullptr;
    TableAnimation* drawing = nullptr;
    lumbra::StatusLine* statusLine = nullptr;
    lumbra::Playback* playback = nullptr;
    const lumbra::HitMap* hitMap = nullptr;
    const lumbra::Dib* sheet = nullptr;
    win::POINT origin{0, 0};
    bool running = true;
    int leftPressed = 0;
    int rightPressed = 0;
    int lastOver = 0;
    std::string tip;
    std::string status;
};

} // namespace cs
