// roulette: the module's row of the shell's table and its hooks. The module-wide objects
// (the screen, the table, the wheel, the client and server records) live in one
// RouletteModule for the length of WinMain; Rududa.cfg, the options dialog and the music
// are the shell's. Roulette keeps no saved game and no settings file of its own.
#include <memory>
#include <string>

#include "lumbra/framework/Boxes.h"
#include "lumbra/framework/GameProtocol.h"
#include "lumbra/framework/GameServerServices.h"
#include "lumbra/framework/Limits.h"
#include "lumbra/framework/ModuleParams.h"
#include "lumbra/framework/PlayWave.h"
#include "lumbra/framework/shell/GameLibraries.h"
#include "lumbra/framework/shell/ModuleScreen.h"
#include "lumbra/framework/shell/ModuleShell.h"
#include "lumbra/ro/client/RouletteClient.h"
#include "lumbra/ro/client/Table.h"
#include "lumbra/ro/client/Wheel.h"
#include "lumbra/ro/layout.h"
#include "lumbra/ro/server/RouletteServer.h"
#include "platform/media/mmsystem.h"
#include "platform/ui/ui_constants.h"
#include "platform/win/user.h"
#include "platform/win/winmain.h"

namespace {

using namespace lumbra;
namespace L = lumbra::ro::layout;

class RouletteModule {
public:
    RouletteModule()
        : params(*FindModuleParams("roulette")), rows(L::kButtons),
          screen(params, rows, FontFromCells(L::kFont, L::kLineHeight),
                 {L::kSpriteKeyPixel.x, L::kSpriteKeyPixel.y}),
          shell(params, Hooks()), table(OutsideOf()), wheel([this](const char* file) { Play(file, 0); })
    {
        table.UseButtons(screen.Table());
        screen.SetPresentAfterRemap(false);
        screen.onRemap = [this](ModuleScreen& s) {
            const ro::Drawing d{&s.Buffer(), &s.Sheet(), &s.Font(), s.SpriteKey(), s.FontKey()};
            table.AttachDrawing(d);
            wheel.Attach(d);
            return 1;
        };
    }

    int Run(win::HINSTANCE instance, const char* commandLine, int showCommand)
    {
        return shell.ModuleMain(instance, commandLine, showCommand);
    }

private:
    win::HWND Window() { return shell.MainWindow(); }
    void Play(const char* file, int wait)
    {
        PlayWave(shell.Casino(), shell.GameSettings(), file, wait, kWaveEffect);
    }

    ro::RouletteOutside OutsideOf()
    {
        ro::RouletteOutside o;
        o.table.playWave = [this](const char* file, int wait, int kind) {
            PlayWave(shell.Casino(), shell.GameSettings(), file, wait, kind);
        };
        o.table.box = [this](const char* text, const char* caption, unsigned type) {
            return ShowBox(Window(), text, caption, type);
        };
        o.table.showOptions = [this] { return shell.OptionsDialog() != 0; };
        o.table.postHelp = [this] { win::PostMessage(Window(), win::WM_COMMAND, kHelpCommand, 0); };
        o.table.postClose = [this] { win::PostMessage(Window(), win::WM_CLOSE, 0, 0); };
        o.table.pressButton = [this](int row) { shell.PressButton(row, kPressLeft); };
        o.table.writeCasinoCfg = [this] { shell.WriteCasinoConfig(); };
        o.table.modeText = [this] { return std::string(shell.Link().Account().GetMode()); };
        o.playLoop = [this](const char* file) { PlayWave(shell.Casino(), file, win::SND_LOOP); };
        o.fatalBox = [](const char* text) {
            ShowBox(nullptr, text, kFatalErrorTitle, win::MB_OK | win::MB_ICONHAND | kBoxSetForeground);
        };
        o.animations = [this] { return shell.Casino().animations == 1; };
        return o;
    }

    ModuleHooks Hooks()
    {
        ModuleHooks h;
        UseModuleScreen(h, screen);
        UseGameLibraries(
            h, client,
            {.init = [this] { return ro::ClientInit(table); },
             .step = [this](auto& r, MessageChannel& ch) { return ro::ClientStep(r, ch, table, wheel); },
             .free = ro::ClientFree,
             .attached =
                 [this](ro::RouletteClientRecord* r) {
                     table.Attach(r, r ? &screen.Status() : nullptr, screen.Map());
                 }},
            server,
            {.init =
                 [this](const char* tag) {
                     // Roulette's limit table answers -16 for a limit it does not hold.
                     SetDbErrorNames(DbErrorNames::WithProperty);
                     return ro::ServerInit(services, tag);
                 },
             .step = [](auto& r, MessageChannel& ch) { return ro::ServerStep(r, ch, kModuleUserId); },
             .free = [](auto& r) { ro::ServerFree(std::move(r)); }});
        h.onTableMouse = [this](int x, int y, win::UINT msg, win::WPARAM flags, int forced) {
            table.SetOrigin(screen.WindowOrigin().x, screen.WindowOrigin().y);
            table.OnTableMouse(x, y, msg, flags, forced);
        };
        h.isButtonEnabled = [this](int row) { return table.IsButtonEnabled(row); };
        h.onKey = [this](win::UINT msg, win::WPARAM key, win::LPARAM flags) {
            return table.OnKey(msg, key, flags);
        };
        h.setExitRequest = [this](int request) {
            if (client)
                client->quitRequest = request;
        };
        return h;
    }

    const ModuleParams& params;
    std::array<ButtonRow, L::kButtonRows> rows;
    ModuleScreen screen;
    LocalServerServices services;
    ModuleShell shell;
    ro::RouletteTable table;
    ro::RouletteWheel wheel;
    std::unique_ptr<ro::RouletteClientRecord> client;
    std::unique_ptr<ro::RouletteServerRecord> server;
};

} // namespace

int WinMain(win::HINSTANCE instance, win::HINSTANCE, win::LPSTR commandLine, int showCommand)
{
    auto module = std::make_unique<RouletteModule>();
    return module->Run(instance, commandLine, showCommand);
}
