// videopoker: the module's row of the shell's table and its hooks. The module-wide objects
// (the screen, the machine, the client and server records, the multimedia timer) live in
// one VideoPokerModule for the length of WinMain; Rududa.cfg, the options dialog and the
// music are the shell's, the coin value's VPoker.cfg the module's own.
#include <memory>
#include <string>

#include "lumbra/VP/client/VideoPokerClient.h"
#include "lumbra/VP/client/VideoPokerMachine.h"
#include "lumbra/VP/layout.h"
#include "lumbra/VP/server/VideoPokerServer.h"
#include "lumbra/framework/Boxes.h"
#include "lumbra/framework/GameServerServices.h"
#include "lumbra/framework/MmTimer.h"
#include "lumbra/framework/ModuleParams.h"
#include "lumbra/framework/PlayWave.h"
#include "lumbra/framework/Settings.h"
#include "lumbra/framework/TrigTables.h"
#include "lumbra/framework/shell/GameLibraries.h"
#include "lumbra/framework/shell/ModuleScreen.h"
#include "lumbra/framework/shell/ModuleShell.h"
#include "platform/win/user.h"
#include "platform/win/winmain.h"

namespace {

using namespace lumbra;
namespace L = lumbra::vp::layout;

constexpr win::UINT kTimerPeriodMs = 20;

class VideoPokerModule {
public:
    VideoPokerModule()
        : params(*FindModuleParams("videopoker")), machine(MachineOutsideOf()),
          screen(params, machine.Rows(), FontFromCells(L::kFont, L::kLineHeight),
                 {L::kSpriteKeyPixel.x, L::kSpriteKeyPixel.y}),
          shell(params, Hooks())
    {
        services.resetPlaybackLogs = [this] { shell.Logs().ResetPlaybackLogs(); };
        services.reportPlaybackError = [this](const char* text) {
            shell.Logs().ReportPlaybackError(text, 0, params.serverTag, 0, 0);
        };
        machine.UseButtons(screen.Table());
        screen.onRemap = [this](ModuleScreen& s) {
            machine.AttachDrawing(&s.Buffer(), &s.Sheet(), &s.Font(), s.SpriteKey(), s.FontKey());
            return 1;
        };
    }

    int Run(win::HINSTANCE instance, const char* commandLine, int showCommand)
    {
        return shell.ModuleMain(instance, commandLine, showCommand);
    }

private:
    win::HWND Window() { return shell.MainWindow(); }

    ::vp::MachineOutside MachineOutsideOf()
    {
        ::vp::MachineOutside o;
        o.playWave = [this](const char* file, win::DWORD flags) { PlayWave(shell.Casino(), file, flags); };
        o.box = [this](const char* text, const char* caption, unsigned type) {
            return ShowBox(Window(), text, caption, type);
        };
        o.showOptions = [this] { return shell.OptionsDialog() != 0; };
        o.postHelp = [this] { win::PostMessage(Window(), win::WM_COMMAND, kHelpCommand, 0); };
        o.postClose = [this] { win::PostMessage(Window(), win::WM_CLOSE, 0, 0); };
        o.pressButton = [this](int row) { shell.PressButton(row, kPressLeft); };
        o.writeCasinoCfg = [this] { shell.WriteCasinoConfig(); };
        o.modeText = [this] { return std::string(shell.Link().Account().GetMode()); };
        o.animations = [this] { return shell.Casino().animations == 1; };
        o.logButton = [this](int32_t row, int32_t step) { shell.Logs().btnLogClient.AddButton(row, step); };
        o.takeValue = [this](int32_t button) {
            return shell.Logs().btnPlaybackClient.TakeButtonValue(button);
        };
        o.addValue = [this](int32_t button, float value) {
            shell.Logs().btnLogClient.AddButtonValue(button, value);
        };
        o.replay = [this](int32_t step) { shell.Logs().btnPlaybackClient.Replay(step); };
        return o;
    }

    ModuleHooks Hooks()
    {
        ModuleHooks h;
        UseModuleScreen(h, screen);
        h.setupGameBuffers = [this] { return machine.SetupGameBuffers(); };
        h.statusLineTick = [this] {
            screen.StatusLineTick();
            machine.Tick();
        };
        UseGameLibraries(
            h, client,
            {.init = ::vp::ClientInit,
             .step = [this](auto& r, MessageChannel& ch) { return ::vp::ClientStep(r, ch, machine); },
             .free = ::vp::ClientFree,
             .attached =
                 [this](::vp::VideoPokerClientRecord* r) {
                     machine.Attach(r, r ? &screen.Status() : nullptr, screen.Map());
                 }},
            server,
            {.init = [this](const char* tag) { return ::vp::ServerInit(tag, services); },
             .step = [this](auto& r,
                            MessageChannel& ch) { return ::vp::ServerStep(r, ch, kModuleUserId, services); },
             .free = ::vp::ServerFree,
             .load = [this](auto& r, int32_t user,
                            const char* name) { return ::vp::GameServerLoad(r, user, name, services); },
             .remove = [this](auto& r, int32_t user) { ::vp::GameServerRemove(r, user, services); }});
        // The screen exists once the client is made: five backs at once and the timer.
        h.clientInit = [this, init = h.clientInit] {
            if (!init())
                return 0;
            machine.ShowCoinValue();
            machine.TurnCardsOver(true, false);
            timer.Start(kTimerPeriodMs, [] {});
            return 1;
        };
        h.onTableMouse = [this](int x, int y, win::UINT msg, win::WPARAM flags, int forced) {
            machine.SetOrigin(screen.WindowOrigin().x, screen.WindowOrigin().y);
            machine.OnTableMouse(x, y, msg, flags, forced);
        };
        h.isButtonEnabled = [this](int row) { return machine.IsButtonEnabled(row); };
        h.onKey = [this](win::UINT msg, win::WPARAM key, win::LPARAM flags) {
            return machine.OnKey(msg, key, flags);
        };
        h.setExitRequest = [this](int request) {
            if (client)
                client->quitRequested = request;
        };
        h.loadGameConfig = [this] {
            InitTrigTables();
            VPokerCfg cfg;
            ReadVPokerCfg(cfg, params.settingsFile);
            machine.coinValue = ::vp::CheckedCoinValue(cfg.coinValue);
            return 1;
        };
        h.writeGameConfig = [this] { WriteVPokerCfg({machine.coinValue}, params.settingsFile); };
        return h;
    }

    const ModuleParams& params;
    ::vp::VideoPokerMachine machine;
    ModuleScreen screen;
    LocalServerServices services;
    ModuleShell shell;
    MmTimer timer;
    std::unique_ptr<::vp::VideoPokerClientRecord> client;
    std::unique_ptr<::vp::VideoPokerServerRecord> server;
};

} // namespace

int WinMain(win::HINSTANCE instance, win::HINSTANCE, win::LPSTR commandLine, int showCommand)
{
    auto module = std::make_unique<VideoPokerModule>();
    return module->Run(instance, commandLine, showCommand);
}
