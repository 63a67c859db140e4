// The framework's demo module: a skeleton game with a client that greets its built-in
// server (CLIENTINIT), idles until the player leaves and then says CLIENTEXIT, and a
// server that answers every request with "<request>ANSWER" and answer=ok. It runs under
// fakemain (or the main client) like any module, with the shell doing the rest; its
// table, buttons and status line are the framework's standard screen over its own sheet.
#include <array>
#include <string>

#include "assets/recipes/demo/layout.h"
#include "lumbra/framework/ModuleParams.h"
#include "lumbra/framework/shell/ModuleScreen.h"
#include "lumbra/framework/shell/ModuleShell.h"
#include "platform/win/user.h"
#include "platform/win/winmain.h"

namespace {

using namespace lumbra;

// The demo's row: a card game's, under its own name and server tag.
ModuleParams DemoRow()
{
    ModuleParams p = *FindModuleParams("blackjack");
    p.key = "framework-demo";
    p.title = "Lumbra Demo";
    p.serverTag = "DM";
    p.settingsFile = nullptr;
    p.tune = "midi\\lounge.mid";
    p.buttonRows = static_cast<int>(demo::layout::kButtons.size());
    p.closeRule = CloseRule::Always;
    return p;
}

// Rows of the demo's table (assets/recipes/demo/layout.h).
constexpr int kOptionsRow = 2;
constexpr int kExitRow = 3;
constexpr int kDealRow = 9;
constexpr int kHitRow = 10;
constexpr int kStandRow = 11;

constexpr std::array<const char*, 12> kHoverTexts = {"",         "Help",   "Options", "Return to main menu",
                                                     "Bet $1",   "Bet $5", "Bet $25", "Bet $100",
                                                     "Bet $500", "Deal",   "Hit",     "Stand"};

std::array<ButtonRow, demo::layout::kButtons.size()> DemoButtons()
{
    auto rows = demo::layout::kButtons;
    for (ButtonRow& row : rows)
        row[kBtnShown] = kButtonNeverShown;
    return rows;
}

struct Demo {
    int clientState = 0;
    int exitRequest = 0;
    int serverState = 0;
    std::string pendingAnswer;
    int lastHover = 0;
    int pressed = 0;
    bool dealRequest = false;
};
Demo gDemo;
ModuleScreen* gScreen = nullptr;

// What a pressed table button does in the demo: the status line says so.
void ButtonAction(int row)
{
    StatusLine& status = gScreen->Status();
    // A game row's press goes into the button log at the client's step, for a restore.
    if (row >= kFirstGameRow)
        if (ModuleShell* shell = ModuleShell::Current())
            shell->Logs().btnLogClient.AddButton(row, gDemo.clientState);
    switch (row) {
    case kOptionsRow:
        if (ModuleShell* shell = ModuleShell::Current())
            shell->OptionsDialog();
        break;
    case kExitRow:
        win::PostMessage(gScreen->Window(), win::WM_CLOSE, 0, 0);
        break;
    case kDealRow:
        gDemo.dealRequest = true;
        [[fallthrough]];
    case kHitRow:
    case kStandRow:
        status.SetStatusMsg("%s pressed", kHoverTexts[static_cast<std::size_t>(row)]);
        status.PrintStatusMsg();
        break;
    default:
        if (row >= kFirstChipRow && row <= kLastChipRow)
            status.SetStatusMsg("Bet of $%d", demo::layout::kChipValues[row - kFirstChipRow]);
        status.PrintStatusMsg();
        break;
    }
}

void OnTableMouse(int x, int y, win::UINT message, win::WPARAM, int forced)
{
    Buttons& table = gScreen->Table();
    if (forced >= 0) {
        if (table.IsEnabled(forced))
            ButtonAction(forced);
        return;
    }
    int row = gScreen->ButtonAt(x, y);
    if (!table.InTable(row))
        row = 0;
    table.SetRowUnderMouse(row);
    if (message == win::WM_MOUSEMOVE) {
        if (row != gDemo.lastHover && row > 0 && table.IsEnabled(row))
            gScreen->Status().PrintStatusMsg("%s", kHoverTexts[static_cast<std::size_t>(row)]);
        gDemo.lastHover = row;
        table.SetButtonCursor();
        return;
    }
    if (message == win::WM_LBUTTONDOWN && table.IsEnabled(row)) {
        gDemo.pressed = row;
        table.DrawButton(&gScreen->Sheet(), row, kButtonPressed);
    } else if (message == win::WM_LBUTTONUP && gDemo.pressed) {
        const int pressed = gDemo.pressed;
        gDemo.pressed = 0;
        table.DrawButton(&gScreen->Sheet(), pressed,
                         table.IsEnabled(pressed) ? kButtonEnabled : kButtonDisabled);
        if (pressed == row)
            ButtonAction(row);
    }
}

// The table as the player first sees it: buttons, money and the account's mode.
void ShowTable(ModuleShell& shell)
{
    Buttons& table = gScreen->Table();
    for (int row : {kOptionsRow, kDealRow, kHitRow, kStandRow})
        table.EnableButton(row);
    const AccountRecord& account = shell.Link().Account();
    gScreen->Status().ShowMoney(account.GetBalance(), true);
    gScreen->Status().PrintModeMsg(account.GetMode());
    gScreen->Status().SetStatusMsg("%s", "Welcome to the demo table");
    gScreen->Status().PrintStatusMsg();
}

// The client: CLIENTINIT (states 0-2), the table (3), BEGINPLAY for a deal (7, 8) and
// CLIENTEXIT with the exit notice (4-6). The state is the step of the button log.
int ClientStep(MessageChannel& ch)
{
    int result = 0;
    if (ModuleShell* shell = ModuleShell::Current())
        shell->Logs().btnPlaybackClient.Replay(gDemo.clientState);
    switch (gDemo.clientState) {
    case 0:
        if (ch.IsReady() && ch.BeginPacket()) {
            ch.AddCommand("CLIENTINIT");
            gDemo.clientState = 1;
        }
        break;
    case 1:
    case 4:
    case 7:
        if (ch.Send())
            ++gDemo.clientState;
        break;
    case 8:
        if (ch.Poll()) {
            ch.ReleasePacket();
            gScreen->Status().SetStatusMsg("%s", "The cards are dealt");
            gScreen->Status().PrintStatusMsg();
            gDemo.clientState = 3;
        }
        break;
    case 2:
    case 5:
        if (ch.Poll()) {
            ch.ReleasePacket();
            if (gDemo.clientState == 2 && ModuleShell::Current())
                ShowTable(*ModuleShell::Current());
            gDemo.clientState = gDemo.clientState == 2 ? 3 : 6;
        }
        break;
    case 3:
        if (gDemo.exitRequest && ch.IsReady() && ch.BeginPacket()) {
            ch.AddCommand("CLIENTEXIT");
            gDemo.clientState = 4;
        } else if (gDemo.dealRequest && ch.IsReady() && ch.BeginPacket()) {
            gDemo.dealRequest = false;
            ch.AddCommand("BEGINPLAY");
            gDemo.clientState = 7;
        }
        break;
    case 6:
        if (ch.NotifyExit())
            result = -1;
        break;
    default:
        break;
    }
    ch.Flush();
    return result;
}

int ServerStep(MessageChannel& ch)
{
    ch.Flush();
    if (gDemo.serverState == 0 && ch.IsReady() && ch.Poll()) {
        ch.Rewind();
        ch.FindTag("command");
        std::string answer = std::string(ch.TagValue() ? ch.TagValue() : "") + "ANSWER";
        ch.ReleasePacket();
        ch.BeginPacket();
        ch.AddCommand(answer.c_str());
        ch.AddAnswer("ok");
        gDemo.serverState = 1;
    }
    if (gDemo.serverState == 1 && ch.Send())
        gDemo.serverState = 0;
    return 0;
}

} // namespace

int WinMain(win::HINSTANCE instance, win::HINSTANCE, win::LPSTR commandLine, int showCommand)
{
    static const ModuleParams row = DemoRow();
    static auto buttons = DemoButtons();
    namespace L = demo::layout;
    ModuleScreen screen(row, buttons, FontFromCells(L::kFont, L::kLineHeight),
                        {L::kSpriteKeyPixel.x, L::kSpriteKeyPixel.y});
    gScreen = &screen;
    ModuleHooks hooks;
    UseModuleScreen(hooks, screen);
    hooks.onTableMouse = OnTableMouse;
    hooks.clientStep = ClientStep;
    hooks.serverStep = ServerStep;
    hooks.setExitRequest = [](int r) { gDemo.exitRequest = r; };
    hooks.isButtonEnabled = [](int b) { return gScreen->Table().IsEnabled(b) ? 1 : 0; };
    ModuleShell shell(row, hooks);
    return shell.ModuleMain(instance, commandLine, showCommand);
}
