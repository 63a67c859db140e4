/*
 * Keeps which lobby rows can be clicked and turns a click on a row into the program's next mode.
 * The slot and scroll rows follow from the module list's count and first visible index, so they
 * must be worked out again after either changes; the scroll methods do this themselves.
 * OnLobbyCommand keeps no state: it acts through the callbacks it is given and returns the mode
 * for the caller to set.
 */
#include "lumbra/mainclient/Lobby.h"

#include <algorithm>
#include <optional>

#include "lumbra/mainclient/Modes.h"
#include "lumbra/mainclient/ModuleList.h"

namespace lumbra::mainclient {

LobbyButtons::LobbyButtons()
{
    for (int row = 0; row < layout::kLobbyRows; ++row)
        enabled[row] = layout::kLobbyButtons[row].enabledAtStart;
}

void LobbyButtons::UpdateLobbyButtons(const ModuleList& list)
{
    // Every slot is switched off first, so a shorter list leaves no old slot enabled.
    for (int row = layout::kRowFirstSlot; row <= layout::kRowLastSlot; ++row)
        enabled[row] = 0;
    // With 12 modules and the first visible at 10, two remain and the first two slots are enabled.
    // The clamp keeps an index past the end from giving a negative count.
    const int n = std::clamp(list.Count() - list.FirstVisible(), 0, layout::kVisibleSlots);
    for (int i = 0; i < n; ++i)
        enabled[layout::kRowFirstSlot + i] = 1;
    enabled[layout::kRowScrollUp] = list.FirstVisible() > 0 ? 1 : 0;
    enabled[layout::kRowScrollDown] = list.FirstVisible() + layout::kVisibleSlots < list.Count() ? 1 : 0;
}

void LobbyButtons::ScrollGamesUp(ModuleList& list)
{
    if (list.FirstVisible() >= 1) {
        list.SetFirstVisible(list.FirstVisible() - 1);
        UpdateLobbyButtons(list);
    }
}

void LobbyButtons::ScrollGamesDown(ModuleList& list)
{
    if (list.Count() > list.FirstVisible() + layout::kVisibleSlots) {
        list.SetFirstVisible(list.FirstVisible() + 1);
        UpdateLobbyButtons(list);
    }
}

int OnLobbyCommand(int row, const ModuleList& list, int mode, const LobbyActions& actions)
{
    // A set choose takes these rows before the local actions below are tried; other rows fall
    // through to them.
    if (actions.choose) {
        std::optional<int> choice;
        if (row >= layout::kRowFirstSlot && row <= layout::kRowLastSlot)
            choice = list.FirstVisible() + row - layout::kRowFirstSlot;
        else if (row == layout::kRowCashier)
            choice = -3;
        else if (row == layout::kRowUserInfo)
            choice = -2;
        if (choice) {
            actions.choose(*choice);
            return MAINCOMMUNICATE;
        }
    }
    if (row >= layout::kRowFirstSlot && row <= layout::kRowLastSlot) {
        // With the first visible module at 3, the second slot gives index 4.
        const int index = list.FirstVisible() + row - layout::kRowFirstSlot;
        return actions.startModule && actions.startModule(index) ? STARTINGMODULE : WAITUSER;
    }
    switch (row) {
    case layout::kRowCashier:
        return actions.startCashier && actions.startCashier() ? STARTINGMODULE : WAITUSER;
    case layout::kRowUserInfo:
        if (actions.info)
            actions.info("User info not available in local mode.", "INFO");
        return mode;
    case layout::kRowNews:
        if (actions.showNews)
            actions.showNews();
        return mode;
    default:
        return mode;
    }
}

} // namespace lumbra::mainclient
