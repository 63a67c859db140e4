/*
 * Sends single key messages to TableKeys and checks both the handled flag and the actions taken.
 * The callbacks append to one string in Recorder, so a missing, extra or misordered action shows
 * up as a different log.
 */
#include "lumbra/framework/shell/TableKeys.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/win/user_constants.h"

namespace lumbra {
namespace {

// What the routine did, in order: "press 14", "new game", "close", "rebet".
struct Recorder {
    // The callbacks capture this Recorder by pointer, so it must stay in place and outlive the
    // TableKeys it returns.
    TableKeys Keys(int newGameRow, bool newGameEnabled, bool option)
    {
        TableKeys k;
        k.newGameRow = newGameRow;
        // Only the new-game row can be enabled; the presses of rows 9 and 2 expected below
        // therefore happen while this answers false for them.
        k.isEnabled = [=](int row) { return newGameEnabled && row == newGameRow; };
        k.press = [this](int row) { log += "press " + std::to_string(row) + ";"; };
        k.newGameOption = [=] { return option; };
        k.requestNewGame = [this] { log += "new game;"; };
        k.postClose = [this] { log += "close;"; };
        k.repeatLastBet = [this] { log += "rebet;"; };
        return k;
    }
    std::string log;
};

TEST(TableKeys, CaribbeanAndPaiGow)
{
    struct Case {
        int newGameRow;
        bool enabled, option;
        win::UINT message;
        win::WPARAM key;
        // Independent of the log: a key can be taken without any action, as 'x' is.
        bool handled;
        const char* log;
    };
    // With the option off, 'A' presses the enabled row and then also requests a new game. Escape
    // requests the new game before it closes, and space presses before it rebets.
    const Case cases[] = {
        {14, true, true, win::WM_KEYUP, 'A', true, "press 14;"},
        {11, true, true, win::WM_KEYUP, 'A', true, "press 11;"},
        {14, false, true, win::WM_KEYUP, 'A', true, ""},
        {11, true, false, win::WM_KEYUP, 'A', true, "press 11;new game;"},
        {14, false, false, win::WM_KEYUP, win::VK_ESCAPE, true, "new game;close;"},
        {11, true, true, win::WM_KEYUP, win::VK_SPACE, true, "press 11;rebet;"},
        {14, true, true, win::WM_KEYDOWN, win::VK_ESCAPE, true, ""}, // asked once, on the key-up
        {14, true, true, win::WM_KEYDOWN, 'D', false, ""},
        {14, true, true, win::WM_CHAR, 'D', true, "press 9;"},
        {11, true, true, win::WM_CHAR, 'd', true, "press 9;"},
        {14, true, true, win::WM_CHAR, 'O', true, "press 2;"},
        {11, true, true, win::WM_CHAR, 'o', true, "press 2;"},
        {14, true, true, win::WM_CHAR, 'x', true, ""},
    };
    for (const Case& c : cases) {
        Recorder r;
        const TableKeys keys = r.Keys(c.newGameRow, c.enabled, c.option);
        EXPECT_EQ(keys.OnKey(c.message, c.key, 0), c.handled) << c.newGameRow << " " << c.key;
        EXPECT_EQ(r.log, c.log) << c.newGameRow << " " << c.message << " " << c.key;
    }
}

} // namespace
} // namespace lumbra
