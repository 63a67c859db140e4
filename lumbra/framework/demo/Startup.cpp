// The framework's demo module: a skeleton game with a client that greets its built-in
// server (CLIENTINIT), idles until the player leaves and then says CLIENTEXIT, and a
// server that answers every request with "<request>ANSWER" and answer=ok. It runs under
// fakemain (or the main client) like any module, with the shell doing the rest; its
// table, buttons and status line are the framework's standard screen over its own sheet.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "lumbra/framework/GameProtocol.h"
#include "lumbra/framework/ModuleParams.h"
#include "lumbra/framework/demo/layout.h"
#include "lumbra/framework/shell/GameLibraries.h"
#include "lumbra/framework/shell/ModuleScreen.h"
#include "lumbra/framework/shell/ModuleShell.h"
#include "platform/win/user.h"
#include "platform/win/winmain.h"

namespace {

using namespace lumbra;
namespace L = demo::layout;

// The demo's row: a card game's, under its own name and server tag.
ModuleParams DemoRow()
{
    ModuleParams p = *FindModuleParams("blackjack");
    p.key = "framework-demo";
    p.title = "Lumbra Demo";
    p.serverTag = "DM";
    p.settingsFile = nullptr;
    p.tune = "midi\\lounge.mid";
    p.buttonRows = static_cast<int>(L::kButtons.size());
    p.closeRule = CloseRule::Always;
    return p;
}

// Rows of the demo's table (lumbra/framework/demo/layout.h).
constexpr int kOptionsRow = 2;
constexpr int kExitRow = 3;
constexpr int kDealRow = 9;
constexpr int kHitRow = 10;
constexpr int kStandRow = 11;

constexpr std::array<const char*, 12> kHoverTexts = {"",         "Help",   "Options", "Return to main menu",
                                                     "Bet $1",   "Bet $5", "Bet $25", "Bet $100",
                                                     "Bet $500", "Deal",   "Hit",     "Stand"};

std::array<ButtonRow, L::kButtons.size()> DemoButtons()
{
    auto rows = L::kButtons;
    for (ButtonRow& row : rows)
        row[kBtnShown] = kButtonNeverShown;
    return rows;
}

// The client's record: its state (the step of the button log) and the player's requests.
struct DemoClient {
    int state = 0;
    int exitRequest = 0;
    bool dealRequest = false;
};

// The server's record: 0 waiting for a request, 1 sending its answer.
struct DemoServer {
    int state = 0;
};

std::unique_ptr<DemoClient> ClientInit()
{
    return std::make_unique<DemoClient>();
}

// The client: CLIENTINIT (states 0-2), the table (3), BEGINPLAY for a deal (7, 8) and
// CLIENTEXIT with the exit notice (4-6). `shown` runs when the table opens, `dealt` after
// a deal's answer.
int ClientStep(DemoClient& c, MessageChannel& ch, const std::function<void()>& shown,
               const std::function<void()>& dealt)
{
    int result = 0;
    switch (c.state) {
    case 0:
        if (lumbra::BeginRequest(ch, "CLIENTINIT"))
            c.state = 1;
        break;
    case 1:
    case 4:
    case 7:
        if (ch.Send())
            ++c.state;
        break;
    case 8:
        if (ch.Poll()) {
            ch.ReleasePacket();
            dealt();
            c.state = 3;
        }
        break;
    case 2:
    case 5:
        if (ch.Poll()) {
            ch.ReleasePacket();
            if (c.state == 2)
                shown();
            c.state = c.state == 2 ? 3 : 6;
        }
        break;
    case 3:
        if (c.exitRequest && lumbra::BeginRequest(ch, "CLIENTEXIT")) {
            c.state = 4;
        } else if (c.dealRequest && lumbra::BeginRequest(ch, "BEGINPLAY")) {
            c.dealRequest = false;
            c.state = 7;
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

std::unique_ptr<DemoServer> ServerInit(const char*)
{
    return std::make_unique<DemoServer>();
}

// Every request is answered "<request>ANSWER" with answer=ok.
int ServerStep(DemoServer& server, MessageChannel& ch)
{
    ch.Flush();
    if (server.state == 0 && ch.IsReady() && ch.Poll()) {
        ch.Rewind();
        ch.FindTag("command");
        std::string answer = std::string(ch.TagValue() ? ch.TagValue() : "") + "ANSWER";
        ch.ReleasePacket();
        ch.BeginPacket();
        ch.AddCommand(answer.c_str());
        ch.AddAnswer("ok");
        server.state = 1;
    }
    if (server.state == 1 && ch.Send())
        server.state = 0;
    return 0;
}

// The demo's module-wide objects for the length of WinMain, as a game holds them.
class DemoModule {
public:
    DemoModule()
        : params(DemoRow()), rows(DemoButtons()),
          screen(params, rows, FontFromCells(L::kFont, L::kLineHeight),
                 {L::kSpriteKeyPixel.x, L::kSpriteKeyPixel.y}),
          shell(params, Hooks())
    {
    }

    int Run(win::HINSTANCE instance, const char* commandLine, int showCommand)
    {
        return shell.ModuleMain(instance, commandLine, showCommand);
    }

private:
    ModuleHooks Hooks();
    void ButtonAction(int row);
    void OnTableMouse(int x, int y, win::UINT message, int forced);
    void ShowTable();
    void Say(const char* text)
    {
        screen.Status().SetStatusMsg("%s", text);
        screen.Status().PrintStatusMsg();
    }

    const ModuleParams params;
    std::array<ButtonRow, L::kButtons.size()> rows;
    ModuleScreen screen;
    ModuleShell shell;
    std::unique_ptr<DemoClient> client;
    std::unique_ptr<DemoServer> server;
    int lastHover = 0;
    int pressed = 0;
};

// What a pressed table button does in the demo: the status line says so.
void DemoModule::ButtonAction(int row)
{
    // A game row's press goes into the button log at the client's step, for a restore.
    if (row >= kFirstGameRow)
        shell.Logs().btnLogClient.AddButton(row, client ? client->state : 0);
    StatusLine& status = screen.Status();
    switch (row) {
    case kOptionsRow:
        shell.OptionsDialog();
        break;
    case kExitRow:
        win::PostMessage(screen.Window(), win::WM_CLOSE, 0, 0);
        break;
    case kDealRow:
        if (client)
            client->dealRequest = true;
        [[fallthrough]];
    case kHitRow:
    case kStandRow:
        status.SetStatusMsg("%s pressed", kHoverTexts[static_cast<std::size_t>(row)]);
        status.PrintStatusMsg();
        break;
    default:
        if (row >= kFirstChipRow && row <= kLastChipRow)
            status.SetStatusMsg("Bet of $%d", L::kChipValues[row - kFirstChipRow]);
        status.PrintStatusMsg();
        break;
    }
}

void DemoModule::OnTableMouse(int x, int y, win::UINT message, int forced)
{
    Buttons& table = screen.Table();
    if (forced >= 0) {
        if (table.IsEnabled(forced))
            ButtonAction(forced);
        return;
    }
    int row = screen.ButtonAt(x, y);
    if (!table.InTable(row))
        row = 0;
    table.SetRowUnderMouse(row);
    if (message == win::WM_MOUSEMOVE) {
        if (row != lastHover && row > 0 && table.IsEnabled(row))
            screen.Status().PrintStatusMsg("%s", kHoverTexts[static_cast<std::size_t>(row)]);
        lastHover = row;
        table.SetButtonCursor();
        return;
    }
    if (message == win::WM_LBUTTONDOWN && table.IsEnabled(row)) {
        pressed = row;
        table.DrawButton(&screen.Sheet(), row, kButtonPressed);
    } else if (message == win::WM_LBUTTONUP && pressed) {
        const int was = pressed;
        pressed = 0;
        table.DrawButton(&screen.Sheet(), was, table.IsEnabled(was) ? kButtonEnabled : kButtonDisabled);
        if (was == row)
            ButtonAction(row);
    }
}

// The table as the player first sees it: buttons, money and the account's mode.
void DemoModule::ShowTable()
{
    Buttons& table = screen.Table();
    for (int row : {kOptionsRow, kDealRow, kHitRow, kStandRow})
        table.EnableButton(row);
    const AccountRecord& account = shell.Link().Account();
    screen.Status().ShowMoney(account.GetBalance(), true);
    screen.Status().PrintModeMsg(account.GetMode());
    Say("Welcome to the demo table");
}

ModuleHooks DemoModule::Hooks()
{
    ModuleHooks h;
    UseModuleScreen(h, screen);
    UseGameLibraries(h, client,
                     {.init = ClientInit,
                      .step =
                          [this](DemoClient& c, MessageChannel& ch) {
                              shell.Logs().btnPlaybackClient.Replay(c.state);
                              return ClientStep(
                                  c, ch, [this] { ShowTable(); }, [this] { Say("The cards are dealt"); });
                          }},
                     server, {.init = ServerInit, .step = ServerStep});
    h.onTableMouse = [this](int x, int y, win::UINT message, win::WPARAM, int forced) {
        OnTableMouse(x, y, message, forced);
    };
    h.setExitRequest = [this](int request) {
        if (client)
            client->exitRequest = request;
    };
    h.isButtonEnabled = [this](int b) { return screen.Table().IsEnabled(b) ? 1 : 0; };
    return h;
}

} // namespace

int WinMain(win::HINSTANCE instance, win::HINSTANCE, win::LPSTR commandLine, int showCommand)
{
    auto module = std::make_unique<DemoModule>();
    return module->Run(instance, commandLine, showCommand);
}
