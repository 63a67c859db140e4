// Roulette's table: the 14-row button table, the mouse over the hit map (buttons below
// 32, betting spots 32 to 185), the keys, the chips laid and taken off within the limits,
// the stacks in perspective, the money, bet, result and win lines, the sweep of the
// losing bets, the payout pile, the result history and the announcer. Everything outside
// the game (sounds, boxes, posted commands, settings) is reached through RouletteOutside,
// so tests run the table over a headless back buffer.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "lumbra/framework/ButtonTable.h"
#include "lumbra/framework/Buttons.h"
#include "lumbra/framework/ChipStack.h"
#include "lumbra/framework/TableServices.h"
#include "lumbra/ro/client/Drawing.h"
#include "lumbra/ro/client/RouletteClient.h"
#include "lumbra/ro/layout.h"
#include "platform/kernel/types.h"

namespace lumbra {
class StatusLine;
struct HitMap;
} // namespace lumbra

namespace lumbra::ro {

struct RouletteOutside {
    TableOutside table;
    // A sound effect played over and over until another sound replaces it.
    std::function<void(const char* file)> playLoop;
    // The client's fatal box: caption "FATAL ERROR", no owner window.
    std::function<void(const char* text)> fatalBox;
    std::function<bool()> animations;
};

// Chips of 500, 100, 25, 5 and 1, 22 x 16, three pixels apart; never more than reach the
// top of the picture.
extern const ChipStackStyle kRouletteStacks;

class RouletteTable {
public:
    explicit RouletteTable(RouletteOutside outside);

    // The pieces that exist once the module is set up; each may stay null in tests.
    void Attach(RouletteClientRecord* record, StatusLine* status, const HitMap* hitMap);
    void AttachDrawing(const Drawing& d);
    void UseButtons(Buttons& other) { buttons = &other; }
    void SetOrigin(int x, int y) { origin = {x, y}; }

    // ---- input ----
    // Mouse over the table; forcedButton -1 looks the value up in the hit map, anything
    // else is a press of that row (message kPressLeft or kPressRight).
    void OnTableMouse(int x, int y, win::UINT message, win::WPARAM flags, int forcedButton);
    bool OnKey(win::UINT message, win::WPARAM key, win::LPARAM flags);
    // Row 9 or Enter: the limits over every spot, then the spin request.
    void Spin();
    // A left click on a spot: one chip of the selected value, within the money and the
    // maximums. A right click: one chip's worth taken off (a smaller bet whole).
    void PlaceChip(int id);
    void TakeChip(int id);
    int IsButtonEnabled(int row) const { return buttons->IsEnabled(row) ? 1 : 0; }

    // ---- what the client shows and plays ----
    void PrintModeMsg();
    void SetStatus(const char* text);
    void ShowMoney(double money);
    void ShowTotalBet(double total);
    void ShowWinLine(double sum);
    void ShowResultName(int result);
    void Announce(int result);
    void PlayEffect(const char* file, bool wait = false);
    void PlayLoop(const char* file);
    int Box(const char* text, unsigned type);
    void FatalBox(const char* text);
    void WriteCasinoCfg();
    bool Animations() const { return !outside.animations || outside.animations(); }

    // Stacks: the amount broken greedily into chips from the bottom up, chip i at
    // (x - 11 + jitter[i mod 30], y - 8 - 3 i); the number of chips.
    int DrawChipStack(int32_t amount, int x, int y);
    // The same, then the win marker at (x - 8, y - 3 n - 26).
    int DrawChipStackWithMarker(int32_t amount, int x, int y);
    // The table picture over the spot's stack; its number of chips.
    int EraseStack(const SpotBets& bets, int id);
    // Every stack drawn again in depth order, clipped to the spot's column.
    void RedrawStacksAround(const SpotBets& bets, int id, int minimum);
    // The same over the taller column of the marker, with the marker on the result's
    // straight-up spot.
    void RedrawStacksWithMarker(const SpotBets& bets, const SpotBets& wins, int id, int result, int minimum);
    void ClearLayout();
    // One losing stack swept per call; 1 when none is left.
    int SweepLosingBet(SpotBets& bets, const SpotBets& wins, int result);
    // Every win added to the money and the win line, and the pile of their sum drawn.
    void PayOut(const SpotBets& wins, double& money);
    void AddToHistory(int result);
    // 1 on the 61st call, then again from 0.
    int WaitTicks();
    void SelectChip(int index);

    void DisableGameButtons();
    void EnableButton(int row) { buttons->EnableButton(row); }
    void DrawButtons() { buttons->DrawButtons(); }
    void OpenBetting() { bettingClosed = false; }
    void CloseBetting() { bettingClosed = true; }
    // The last spin's bets put back (Space, or the re-bet flag at the start of betting).
    void RepeatLastBets();

    // ---- the module's shared flags ----
    bool BettingOpen() const { return !bettingClosed; }
    int SelectedChip() const { return layout::kChipValues[selected]; }
    int SelectedIndex() const { return selected; }
    int result = 0;
    bool anyWin = false;
    bool keyPressed = false;
    bool rebet = false;

    const std::array<int, layout::kHistoryEntries>& History() const { return history; }
    Buttons& GetButtons() { return *buttons; }
    const std::string& Tip() const { return tip; }
    // The texts last drawn in the money, total, result and win fields.
    struct Fields {
        std::string money, total, result, win;
    };
    const Fields& Shown() const { return shown; }

private:
    void Blit(int x, int y, int sx, int sy, int w, int h, bool keyed);
    void Text(const layout::Rect& field, const char* text, std::string& kept);
    void DrawStacks(const SpotBets& bets, int markerSpot);
    void DrawSelectMarker();
    void LeftClick(int row);
    void DrawInState(int row);
    void ButtonMouse(int row, win::UINT message, win::WPARAM flags);
    void SpotMouse(int id, win::UINT message);

    RouletteOutside outside;
    Drawing draw;
    std::array<ButtonRow, layout::kButtonRows> rows;
    Buttons ownButtons;
    Buttons* buttons = &ownButtons;
    RouletteClientRecord* record = nullptr;
    StatusLine* statusLine = nullptr;
    const HitMap* hitMap = nullptr;
    win::POINT origin{0, 0};
    bool bettingClosed = true;
    int selected = 0;
    int leftPressed = 0;
    int rightPressed = 0;
    int lastOver = 0;
    int hovered = 0;
    int sweepIndex = kFirstSpot - 1;
    int waited = 0;
    std::array<int, layout::kHistoryEntries> history{};
    std::string tip;
    Fields shown;
};

} // namespace lumbra::ro
