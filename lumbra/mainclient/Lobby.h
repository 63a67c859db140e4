// The lobby's buttons as state: which rows are enabled, the first visible module, and
// what a click on a row does in play-for-fun mode.
#pragma once

#include <array>
#include <functional>

#include "lumbra/mainclient/layout.h"

namespace lumbra::mainclient {

class ModuleList;

class LobbyButtons {
public:
    LobbyButtons();
    int IsEnabled(int row) const { return row >= 0 && row < layout::kLobbyRows ? enabled[row] : 0; }
    void EnableButton(int row) { enabled[row] = 1; }
    void DisableButton(int row) { enabled[row] = 0; }
    // Slots for the modules from the first visible one; the scroll rows as there is room.
    void UpdateLobbyButtons(const ModuleList& list);
    void ScrollGamesUp(ModuleList& list);
    void ScrollGamesDown(ModuleList& list);

private:
    std::array<int, layout::kLobbyRows> enabled{};
};

// What the lobby's rows ask of the program. With `choose` (ONLINE) a slot, the cashier and
// the user information go to the server session instead.
struct LobbyActions {
    std::function<void(int choice)> choose;    // a module index, -3 the cashier, -2 the user information
    std::function<int(int index)> startModule; // 1 when started
    std::function<int()> startCashier;
    std::function<void(const char* text, const char* caption)> info;
    std::function<void()> showNews;
};

// Rows 4 to 11 and 13; returns the new mode (3 while a module starts, 1 when it failed,
// 2 when the session takes the choice).
int OnLobbyCommand(int row, const ModuleList& list, int mode, const LobbyActions& actions);

} // namespace lumbra::mainclient
