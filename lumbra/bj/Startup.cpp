// blackjack: the module's row of the shell's table and its hooks. The module-wide objects
// (the screen, the table, the drawing, the client and server records) live in one
// BlackJackModule for the length of WinMain; the settings, the options dialog and the
// music are the shell's.
#include <memory>
#include <string>

#include "lumbra/bj/client/BlackJackClient.h"
#include "lumbra/bj/client/Draw.h"
#include "lumbra/bj/client/Table.h"
#include "lumbra/bj/layout.h"
#include "lumbra/bj/server/BlackJackServer.h"
#include "lumbra/framework/Boxes.h"
#include "lumbra/framework/GameServerServices.h"
#include "lumbra/framework/ModuleParams.h"
#include "lumbra/framework/PlayWave.h"
#include "lumbra/framework/shell/GameLibraries.h"
#include "lumbra/framework/shell/ModuleScreen.h"
#include "lumbra/framework/shell/ModuleShell.h"
#include "platform/kernel/clock.h"
#include "platform/win/user.h"
#include "platform/win/winmain.h"

namespace {

using namespace lumbra;
namespace L = lumbra::bj::layout;

class BlackJackModule {
public:
    BlackJackModule()
        : params(*FindModuleParams("blackjack")), rows(L::kButtons),
          screen(params, rows, FontFromCells(L::kFont, L::kLineHeight),
                 {L::kSpriteKeyPixel.x, L::kSpriteKeyPixel.y}),
          shell(params, Hooks()), table(shell.GameSettings(), TableOutsideOf()),
          drawing(DrawingOutsideOf())
    {
        services.resetPlaybackLogs = [this] { shell.Logs().ResetPlaybackLogs(); };
        services.reportPlaybackError = [this](const char* text) {
            shell.Logs().ReportPlaybackError(text, 0, params.serverTag, 0, 0);
        };
        table.UseButtons(screen.Table());
        screen.onRemap = [this](ModuleScreen& s) {
            table.SetSheet(&s.Sheet());
            drawing.Attach(&s.Buffer(), &s.Sheet(), &s.Font(), s.SpriteKeyIndex());
            return 1;
        };
    }

    int Run(win::HINSTANCE instance, const char* commandLine, int showCommand)
    {
        return shell.ModuleMain(instance, commandLine, showCommand);
    }

private:
    win::HWND Window() { return shell.MainWindow(); }
    void Play(const char* file, int wait, int kind)
    {
        PlayWave(shell.Casino(), shell.GameSettings(), file, wait, kind);
    }

    ::bj::TableOutside TableOutsideOf()
    {
        ::bj::TableOutside o;
        o.playWave = [this](const char* file, int wait, int kind) { Play(file, wait, kind); };
        o.box = [this](const char* text, const char* caption, unsigned type) {
            return ShowBox(Window(), text, caption, type);
        };
        o.showOptions = [this] { return shell.OptionsDialog() != 0; };
        o.postHelp = [this] { win::PostMessage(Window(), win::WM_COMMAND, kHelpCommand, 0); };
        o.postClose = [this] { win::PostMessage(Window(), win::WM_CLOSE, 0, 0); };
        o.pressButton = [this](int row) { shell.PressButton(row, lumbra::kPressLeft); };
        o.writeCasinoCfg = [this] { shell.WriteCasinoConfig(); };
        o.modeText = [this] { return std::string(shell.Link().Account().GetMode()); };
        return o;
    }

    ::bj::DrawingOutside DrawingOutsideOf()
    {
        ::bj::DrawingOutside o;
        o.playWave = [this](const char* file, int wait, int kind) { Play(file, wait, kind); };
        o.pause = [](int ms) { win::Sleep(static_cast<win::DWORD>(ms)); };
        o.present = [this] { screen.Present(kPresentChanged); };
        o.animations = [this] { return shell.Casino().animations == 1; };
        return o;
    }

    ModuleHooks Hooks()
    {
        ModuleHooks h;
        UseModuleScreen(h, screen);
        h.statusLineTick = [this] {
            screen.StatusLineTick();
            drawing.DrawHandMarker(client ? client->handMarker : 0);
        };
        UseGameLibraries(
            h, client,
            {.init = [this] { return ::bj::ClientInit(drawing); },
             .step = [this](auto& r, MessageChannel& ch) { return ::bj::ClientStep(r, ch, table, drawing); },
             .free = ::bj::ClientFree,
             .attached =
                 [this](::bj::BlackJackClientRecord* r) {
                     table.Attach(r, &drawing, r ? &screen.Status() : nullptr, &shell.Logs(), screen.Map());
                 }},
            server,
            {.init = [this](const char* tag) { return ::bj::ServerInit(tag, services); },
             .step = [this](auto& r,
                            MessageChannel& ch) { return ::bj::ServerStep(r, ch, kModuleUserId, services); },
             .free = ::bj::ServerFree,
             .load = [this](auto& r, int32_t user,
                            const char* name) { return ::bj::GameServerLoad(r, user, name, services); },
             .remove = [this](auto& r, int32_t user) { ::bj::GameServerRemove(r, user, services); }});
        h.onTableMouse = [this](int x, int y, win::UINT msg, win::WPARAM flags, int forced) {
            // The hit map is in picture coordinates; the picture is centred in the window.
            table.SetOrigin(screen.WindowOrigin().x, screen.WindowOrigin().y);
            table.OnTableMouse(x, y, msg, flags, forced);
        };
        h.isButtonEnabled = [this](int row) { return table.IsButtonEnabled(row); };
        h.onKey = [this](win::UINT msg, win::WPARAM key, win::LPARAM flags) {
            return table.OnKey(msg, key, flags);
        };
        h.setExitRequest = [this](int request) {
            if (client)
                client->quitRequested = request;
        };
        return h;
    }

    const ModuleParams& params;
    std::array<ButtonRow, L::kButtonRows> rows;
    ModuleScreen screen;
    LocalServerServices services;
    ModuleShell shell;
    ::bj::BlackJackTable table;
    ::bj::BlackJackDrawing drawing;
    std::unique_ptr<::bj::BlackJackClientRecord> client;
    std::unique_ptr<::bj::BlackJackServerRecord> server;
};

} // namespace

int WinMain(win::HINSTANCE instance, win::HINSTANCE, win::LPSTR commandLine, int showCommand)
{
    auto module = std::make_unique<BlackJackModule>();
    return module->Run(instance, commandLine, showCommand);
}
