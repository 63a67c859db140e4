// slots: the module's row of the shell's table, its machine's view and its hooks; the
// program's wiring (screen, shell, local server services, WinMain) is ModuleProgram's.
// Rududa.cfg, the options dialog and the music are the shell's, the coin value's Slot.cfg
// the module's own.
#include <memory>
#include <string>

#include "lumbra/framework/Boxes.h"
#include "lumbra/framework/Limits.h"
#include "lumbra/framework/PlayWave.h"
#include "lumbra/framework/Settings.h"
#include "lumbra/framework/shell/ModuleProgram.h"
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

// Joins the module record, the view, the client and the local server to the shell through
// callbacks. The constructor prepares the view, and UseHooks fills the hook table with functions
// that work on the same record and view. The callbacks hold this object and the ModuleParts by
// address, so both have to stay in place for as long as a hook can be called.
class SlotsGame {
public:
    static constexpr const char* kKey = "slots";
    static constexpr auto& kButtons = L::kButtons;
    static constexpr win::POINT kSpriteKeyPixel{L::kSpriteKeyPixel.x, L::kSpriteKeyPixel.y};
    static BitmapFont Font() { return FontFromCells(L::kFont, L::kLineHeight); }

    explicit SlotsGame(ModuleParts& m) : view(module, OutsideOf(m))
    {
        view.UseButtons(m.screen.Table());
        m.screen.onRemap = [this](ModuleScreen& s) {
            view.AttachDrawing(&s.Buffer(), &s.Sheet(), &s.Font(), s.SpriteKey(), s.FontKey());
            return 1;
        };
    }

    void UseHooks(ModuleHooks& h, ModuleParts& m)
    {
        // This call comes before the two wrappers below, because they copy clientInit and
        // serverInit out of h as they stand at that moment and then call the copies.
        UseGameLibraries(
            h, client,
            {.init = [this] { return sl::ClientInit(module, view); },
             .step = [](auto& r, MessageChannel& ch) { return sl::ClientStep(r, ch); },
             .free = [](auto& r) { sl::ClientFree(std::move(r)); },
             .attached =
                 [this, &m](sl::SlotClient* r) {
                     // Without a client the view gets a null status line too, while the map is
                     // handed over in both cases.
                     view.Attach(r, r ? &m.screen.Status() : nullptr, m.screen.Map());
                 }},
            server,
            {.init = [&m](const char* tag) { return sl::ServerInit(m.services, tag); },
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
        UseTableInput(h, m.screen, view);
        UseExitRequest(h, client, &sl::SlotClient::quitRequested);
        h.loadGameConfig = [this, &m] {
            SlotCfg cfg;
            ReadSlotCfg(cfg, m.params.settingsFile);
            module.coinValue = cfg.coinValue;
            TakeSwitches(m);
            return 1;
        };
        // ChangeMachine in the table writes module.coinValue, so the machine last chosen is the
        // one saved.
        h.writeGameConfig = [this, &m] { WriteSlotCfg({module.coinValue}, m.params.settingsFile); };
        h.optionsTaken = [this, &m] { TakeSwitches(m); };
    }

private:
    // The client reads the switches from the module record: they follow the shell's.
    void TakeSwitches(ModuleParts& m)
    {
        // These are copies: a switch changed in the shell reaches the client when TakeSwitches
        // runs again, which is why optionsTaken calls it as well as the config load.
        module.animations = m.shell.Casino().animations;
        module.soundEffects = m.shell.Casino().soundEffects;
    }

    // Static, because the constructor calls it while the view is still being built. The lambdas
    // ask m for the window, the settings and the link at the time of the call, not now.
    static sl::SlotOutside OutsideOf(ModuleParts& m)
    {
        sl::SlotOutside o;
        o.playWave = [&m](const char* file) { PlayWave(m.shell.Casino(), file); };
        o.playWaveLoop = [&m](const char* file) { PlayWave(m.shell.Casino(), file, win::SND_LOOP); };
        // A null sound name makes PlaySound stop what is playing, which ends a looped wave.
        o.stopSound = [] { win::PlaySound(nullptr, nullptr, 0); };
        o.box = [&m](const char* text, const char* caption, unsigned type) {
            return ShowBox(m.Window(), text, caption, type);
        };
        o.unownedBox = [](const char* text, const char* caption) {
            ShowBox(nullptr, text, caption, kBoxOk | kBoxSetForeground);
        };
        o.showOptions = [&m] { return m.shell.OptionsDialog() != 0; };
        // Posted rather than sent, so the click or key handler that asks for it returns before the
        // window handles the command.
        o.postHelp = [&m] { win::PostMessage(m.Window(), win::WM_COMMAND, kHelpCommand, 0); };
        o.postClose = [&m] { win::PostMessage(m.Window(), win::WM_CLOSE, 0, 0); };
        o.writeCasinoCfg = [&m] { m.shell.WriteCasinoConfig(); };
        o.modeText = [&m] { return std::string(m.shell.Link().Account().GetMode()); };
        o.running = [&m] { return m.shell.Link().running == 1; };
        return o;
    }

    // The order matters: the view is constructed with a reference to the module, and members are
    // destroyed from the last to the first, so the client goes before the view and module it was
    // given.
    sl::SlotModule module;
    sl::SlotWindowView view;
    std::unique_ptr<sl::SlotClient> client;
    std::unique_ptr<sl::SlotLocalServer> server;
};

} // namespace

int WinMain(win::HINSTANCE instance, win::HINSTANCE, win::LPSTR commandLine, int showCommand)
{
    return lumbra::RunModule<SlotsGame>(instance, commandLine, showCommand);
}
