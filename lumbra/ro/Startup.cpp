// roulette: the module's row of the shell's table, its table, wheel and hooks; the
// program's wiring (screen, shell, local server services, WinMain) is ModuleProgram's.
// Rududa.cfg, the options dialog and the music are the shell's. Roulette keeps no saved
// game and no settings file of its own.
#include <memory>

#include "lumbra/framework/Boxes.h"
#include "lumbra/framework/GameProtocol.h"
#include "lumbra/framework/Limits.h"
#include "lumbra/framework/PlayWave.h"
#include "lumbra/framework/shell/ModuleProgram.h"
#include "lumbra/ro/client/RouletteClient.h"
#include "lumbra/ro/client/Table.h"
#include "lumbra/ro/client/Wheel.h"
#include "lumbra/ro/layout.h"
#include "lumbra/ro/server/RouletteServer.h"
#include "platform/media/mmsystem.h"
#include "platform/ui/ui_constants.h"
#include "platform/win/winmain.h"

namespace {

using namespace lumbra;
namespace L = lumbra::ro::layout;

// Roulette as RunModule expects it: the key, the buttons, the sprite key pixel and the font as
// static members, a constructor that takes the module's parts, and UseHooks to connect client and
// server. It owns the table, the wheel and both records.
class RouletteGame {
public:
    static constexpr const char* kKey = "roulette";
    static constexpr auto& kButtons = L::kButtons;
    static constexpr win::POINT kSpriteKeyPixel{L::kSpriteKeyPixel.x, L::kSpriteKeyPixel.y};
    static BitmapFont Font() { return FontFromCells(L::kFont, L::kLineHeight); }

    explicit RouletteGame(ModuleParts& m)
        : table(OutsideOf(m)), wheel([&m](const char* file) { m.Play(file, 0, kWaveEffect); })
    {
        table.UseButtons(m.screen.Table());
        m.screen.SetPresentAfterRemap(false);
        // A remap can change the key colours, so table and wheel get a new Drawing each time. The
        // lambda holds `this`, so the object must stay where it was built.
        m.screen.onRemap = [this](ModuleScreen& s) {
            const ro::Drawing d{&s.Buffer(), &s.Sheet(), &s.Font(), s.SpriteKey(), s.FontKey()};
            table.AttachDrawing(d);
            wheel.Attach(d);
            return 1;
        };
    }

    // The lambdas keep references to this object and to the module's parts, so both have to
    // outlive the hooks.
    void UseHooks(ModuleHooks& h, ModuleParts& m)
    {
        UseGameLibraries(
            h, client,
            {.init = [this] { return ro::ClientInit(table); },
             .step = [this](auto& r, MessageChannel& ch) { return ro::ClientStep(r, ch, table, wheel); },
             .free = ro::ClientFree,
             .attached =
                 [this, &m](ro::RouletteClientRecord* r) {
                     // A null record detaches the table, and the status goes with it as null.
                     table.Attach(r, r ? &m.screen.Status() : nullptr, m.screen.Map());
                 }},
            server,
            {.init =
                 [&m](const char* tag) {
                     // Roulette's limit table answers -16 for a limit it does not hold.
                     SetDbErrorNames(DbErrorNames::WithProperty);
                     // The error names are set before ServerInit runs, so a limit that fails
                     // during start-up already gets its proper name.
                     return ro::ServerInit(m.services, tag);
                 },
             .step = [](auto& r, MessageChannel& ch) { return ro::ServerStep(r, ch, kModuleUserId); },
             .free = [](auto& r) { ro::ServerFree(std::move(r)); }});
        UseTableInput(h, m.screen, table);
        // The client looks at quitRequest while betting is open and in the pause after a result,
        // so a spin under way is played to its end first.
        UseExitRequest(h, client, &ro::RouletteClientRecord::quitRequest);
    }

private:
    // Static because it runs in the constructor's initialiser list, before the table exists.
    static ro::RouletteOutside OutsideOf(ModuleParts& m)
    {
        ro::RouletteOutside o;
        o.table = m.Outside();
        // SND_LOOP repeats the sound until another one is played or it is stopped.
        o.playLoop = [&m](const char* file) { PlayWave(m.shell.Casino(), file, win::SND_LOOP); };
        o.fatalBox = [](const char* text) {
            ShowBox(nullptr, text, kFatalErrorTitle, win::MB_OK | win::MB_ICONHAND | kBoxSetForeground);
        };
        o.animations = m.AnimationSwitch();
        return o;
    }

    // Members are destroyed from the last to the first, so the records go before the table that
    // was attached to the client's.
    ro::RouletteTable table;
    ro::RouletteWheel wheel;
    std::unique_ptr<ro::RouletteClientRecord> client;
    std::unique_ptr<ro::RouletteServerRecord> server;
};

} // namespace

int WinMain(win::HINSTANCE instance, win::HINSTANCE, win::LPSTR commandLine, int showCommand)
{
    return lumbra::RunModule<RouletteGame>(instance, commandLine, showCommand);
}
