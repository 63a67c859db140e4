// slots: the module's row of the shell's table and its hooks. The module-wide objects
// (the screen, the machine's view, the client and server records) live in one SlotsModule
// for the length of WinMain; Rududa.cfg, the options dialog and the music are the
// shell's, the coin value's Slot.cfg the module's own.
#include <memory>
#include <string>

#include "lumbra/framework/Boxes.h"
#include "lumbra/framework/GameServerServices.h"
#include "lumbra/framework/Limits.h"
#include "lumbra/framework/ModuleParams.h"
#include "lumbra/framework/PlayWave.h"
#include "lumbra/framework/Settings.h"
#include "lumbra/framework/shell/GameLibraries.h"
#include "lumbra/framework/shell/ModuleScreen.h"
#include "lumbra/framework/shell/ModuleShell.h"
#include "lumbra/sl/SlotClient.h"
#include "lumbra/sl/SlotWindowView.h"
#include "lumbra/sl/layout.h"
#include "lumbra/sl/server/SlotServer.h"
#include "platform/media/playsound.h"
#include "platform/win/user.h"
#include "platform/win/winmain.h"

namespace {

using namespace lumbra;
namespace L = lumbra::sl::layout;

class SlotsModule {
public:
    SlotsModule()
        : params(*FindModuleParams("slots")), view(module, OutsideOf()),
          screen(params, view.Rows(), FontFromCells(L::kFont, L::kLineHeight),
                 {L::kSpriteKeyPixel.x, L::kSpriteKeyPixel.y}),
          shell(params, Hooks())
    {
        view.UseButtons(screen.Table());
        screen.onRemap = [this](ModuleScreen& s) {
            view.AttachDrawing(&s.Buffer(), &s.Sheet(), &s.Font(), s.SpriteKey(), s.FontKey());
            return 1;
        };
    }

    int Run(win::HINSTANCE instance, const char* commandLine, int showCommand)
    {
        return shell.ModuleMain(instance, commandLine, showCommand);
    }

private:
    win::HWND Window() { return shell.MainWindow(); }

    // The client reads the switches from the module record: they follow the shell's.
    void TakeSwitches()
    {
        module.animations = shell.Casino().animations;
        module.soundEffects = shell.Casino().soundEffects;
    }

    sl::SlotOutside OutsideOf()
    {
        sl::SlotOutside o;
        o.playWave = [this](const char* file) { PlayWave(shell.Casino(), file); };
        o.playWaveLoop = [this](const char* file) { PlayWave(shell.Casino(), file, win::SND_LOOP); };
        o.stopSound = [] { win::PlaySound(nullptr, nullptr, 0); };
        o.box = [this](const char* text, const char* caption, unsigned type) {
            return ShowBox(Window(), text, caption, type);
        };
        o.unownedBox = [](const char* text, const char* caption) {
            ShowBox(nullptr, text, caption, kBoxOk | kBoxSetForeground);
        };
        o.showOptions = [this] { return shell.OptionsDialog() != 0; };
        o.postHelp = [this] { win::PostMessage(Window(), win::WM_COMMAND, kHelpCommand, 0); };
        o.postClose = [this] { win::PostMessage(Window(), win::WM_CLOSE, 0, 0); };
        o.writeCasinoCfg = [this] { shell.WriteCasinoConfig(); };
        o.modeText = [this] { return std::string(shell.Link().Account().GetMode()); };
        o.running = [this] { return shell.Link().running == 1; };
        return o;
    }

    ModuleHooks Hooks()
    {
        ModuleHooks h;
        UseModuleScreen(h, screen);
        UseGameLibraries(
            h, client,
            {.init = [this] { return sl::ClientInit(module, view); },
             .step = [](auto& r, MessageChannel& ch) { return sl::ClientStep(r, ch); },
             .free = [](auto& r) { sl::ClientFree(std::move(r)); },
             .attached =
                 [this](sl::SlotClient* r) { view.Attach(r, r ? &screen.Status() : nullptr, screen.Map()); }},
            server,
            {.init = [this](const char* tag) { return sl::ServerInit(services, tag); },
             .step = [](auto& r, MessageChannel& ch) { return sl::ServerStep(r, ch, kModuleUserId); },
             .free = [](auto& r) { sl::ServerFree(std::move(r)); }});
        // The reels show their first pictures before the client exists.
        h.clientInit = [this, init = h.clientInit] {
            view.InitReels();
            return init();
        };
        // -9 is this server's "A game is already running".
        h.serverInit = [init = h.serverInit](const char* tag) {
            SetDbErrorNames(DbErrorNames::WithGameRunning);
            return init(tag);
        };
        h.onTableMouse = [this](int x, int y, win::UINT msg, win::WPARAM flags, int forced) {
            // The hit map is in picture coordinates; the picture is centred in the window.
            view.SetOrigin(screen.WindowOrigin().x, screen.WindowOrigin().y);
            view.OnTableMouse(x, y, msg, flags, forced);
        };
        h.isButtonEnabled = [this](int row) { return view.IsButtonEnabled(row); };
        h.onKey = [this](win::UINT msg, win::WPARAM key, win::LPARAM flags) {
            return view.OnKey(msg, key, flags);
        };
        h.setExitRequest = [this](int request) {
            if (client)
                client->quitRequested = request;
        };
        h.loadGameConfig = [this] {
            SlotCfg cfg;
            ReadSlotCfg(cfg, params.settingsFile);
            module.coinValue = cfg.coinValue;
            TakeSwitches();
            return 1;
        };
        h.writeGameConfig = [this] { WriteSlotCfg({module.coinValue}, params.settingsFile); };
        h.optionsTaken = [this] { TakeSwitches(); };
        return h;
    }

    const ModuleParams& params;
    sl::SlotModule module;
    sl::SlotWindowView view;
    ModuleScreen screen;
    LocalServerServices services;
    ModuleShell shell;
    std::unique_ptr<sl::SlotClient> client;
    std::unique_ptr<sl::SlotLocalServer> server;
};

} // namespace

int WinMain(win::HINSTANCE instance, win::HINSTANCE, win::LPSTR commandLine, int showCommand)
{
    auto module = std::make_unique<SlotsModule>();
    return module->Run(instance, commandLine, showCommand);
}
