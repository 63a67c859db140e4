// videopoker: the module's row of the shell's table, its machine, the multimedia timer and
// its hooks; the program's wiring (screen, shell, local server services, WinMain) is
// ModuleProgram's. Rududa.cfg, the options dialog and the music are the shell's, the coin
// value's VPoker.cfg the module's own.
#include <memory>

#include "lumbra/VP/client/VideoPokerClient.h"
#include "lumbra/VP/client/VideoPokerMachine.h"
#include "lumbra/VP/layout.h"
#include "lumbra/VP/server/VideoPokerServer.h"
#include "lumbra/framework/MmTimer.h"
#include "lumbra/framework/PlayWave.h"
#include "lumbra/framework/Settings.h"
#include "lumbra/framework/TrigTables.h"
#include "lumbra/framework/shell/ModuleProgram.h"
#include "platform/win/winmain.h"

namespace {

using namespace lumbra;
namespace L = lumbra::vp::layout;

// Asks for 50 periods a second.
constexpr win::UINT kTimerPeriodMs = 20;

// RunModule takes this class as its template argument: the static members describe the module, the
// constructor joins the machine to the screen, and UseHooks fills in what the shell calls. The
// stored lambdas capture this, so the object must stay where it is for as long as they can be
// called.
class VideoPokerGame {
public:
    static constexpr const char* kKey = "videopoker";
    static constexpr auto& kButtons = L::kButtons;
    static constexpr win::POINT kSpriteKeyPixel{L::kSpriteKeyPixel.x, L::kSpriteKeyPixel.y};
    static BitmapFont Font() { return FontFromCells(L::kFont, L::kLineHeight); }

    explicit VideoPokerGame(ModuleParts& m) : machine(MachineOutsideOf(m))
    {
        machine.UseButtons(m.screen.Table());
        // Hands over buffer, sheet, font and keys at each remap, so the machine does not go on
        // drawing with those from before it.
        m.screen.onRemap = [this](ModuleScreen& s) {
            machine.AttachDrawing(&s.Buffer(), &s.Sheet(), &s.Font(), s.SpriteKey(), s.FontKey());
            return 1;
        };
    }

    void UseHooks(ModuleHooks& h, ModuleParts& m)
    {
        h.setupGameBuffers = [this] { return machine.SetupGameBuffers(); };
        h.statusLineTick = [this, &m] {
            m.screen.StatusLineTick();
            machine.Tick();
        };
        UseGameLibraries(
            h, client,
            {.init = ::vp::ClientInit,
             .step = [this](auto& r, MessageChannel& ch) { return ::vp::ClientStep(r, ch, machine); },
             .free = ::vp::ClientFree,
             .attached =
                 [this, &m](::vp::VideoPokerClientRecord* r) {
                     // A null r means there is no client; the status pointer is then null as well,
                     // while the map is passed either way.
                     machine.Attach(r, r ? &m.screen.Status() : nullptr, m.screen.Map());
                 }},
            server, LocalServerLibrary<::vp::VideoPokerServerRecord>(m.services, ::vp::ServerInit));
        // The screen exists once the client is made: five backs at once and the timer.
        h.clientInit = [this, init = h.clientInit] {
            if (!init())
                return 0;
            machine.ShowCoinValue();
            machine.TurnCardsOver(true, false);
            // The callback is empty because the machine is moved on by statusLineTick, which calls
            // machine.Tick().
            timer.Start(kTimerPeriodMs, [] {});
            return 1;
        };
        UseTableInput(h, m.screen, machine);
        UseExitRequest(h, client, &::vp::VideoPokerClientRecord::quitRequested);
        h.loadGameConfig = [this, &m] {
            InitTrigTables();
            VPokerCfg cfg;
            ReadVPokerCfg(cfg, m.params.settingsFile);
            // The file's value passes through CheckedCoinValue before the machine uses it;
            // writeGameConfig stores the machine's current value in the same file.
            machine.coinValue = ::vp::CheckedCoinValue(cfg.coinValue);
            return 1;
        };
        h.writeGameConfig = [this, &m] { WriteVPokerCfg({machine.coinValue}, m.params.settingsFile); };
    }

private:
    // Runs while the machine is still being constructed, so it is static and works on m alone. The
    // callbacks keep a reference to m, which must outlive the machine.
    static ::vp::MachineOutside MachineOutsideOf(ModuleParts& m)
    {
        ::vp::MachineOutside o;
        // Assigns only the base part of o; the members the machine adds to it are set below.
        static_cast<TableOutside&>(o) = m.Outside();
        o.playSound = [&m](const char* file, win::DWORD flags) { PlayWave(m.shell.Casino(), file, flags); };
        o.animations = m.AnimationSwitch();
        // Recording and playback are separate: buttons and values are added to btnLogClient, while
        // takeValue and replay go to btnPlaybackClient.
        o.logButton = [&m](int32_t row, int32_t step) { m.shell.Logs().btnLogClient.AddButton(row, step); };
        o.takeValue = [&m](int32_t button) {
            return m.shell.Logs().btnPlaybackClient.TakeButtonValue(button);
        };
        o.addValue = [&m](int32_t button, float value) {
            m.shell.Logs().btnLogClient.AddButtonValue(button, value);
        };
        o.replay = [&m](int32_t step) { m.shell.Logs().btnPlaybackClient.Replay(step); };
        return o;
    }

    ::vp::VideoPokerMachine machine;
    // Declared after the machine, as are client and server, so all three are destroyed while the
    // machine still exists.
    MmTimer timer;
    std::unique_ptr<::vp::VideoPokerClientRecord> client;
    std::unique_ptr<::vp::VideoPokerServerRecord> server;
};

} // namespace

int WinMain(win::HINSTANCE instance, win::HINSTANCE, win::LPSTR commandLine, int showCommand)
{
    return lumbra::RunModule<VideoPokerGame>(instance, commandLine, showCommand);
}
