// cpoker: the module's row of the shell's table, its table and drawing, and its hooks;
// the program's wiring (screen, shell, local server services, WinMain) is ModuleProgram's
// and the settings, the options dialog and the music are the shell's.
#include <memory>

#include "lumbra/cs/client/CaribbeanClient.h"
#include "lumbra/cs/client/Draw.h"
#include "lumbra/cs/client/Table.h"
#include "lumbra/cs/layout.h"
#include "lumbra/cs/server/CaribbeanServer.h"
#include "lumbra/framework/shell/ModuleProgram.h"
#include "platform/win/winmain.h"

namespace {

using namespace lumbra;
namespace L = lumbra::cs::layout;

class CaribbeanGame {
public:
    static constexpr const char* kKey = "cpoker";
    static constexpr auto& kButtons = L::kButtons;
    static constexpr win::POINT kSpriteKeyPixel{L::kSpriteKeyPixel.x, L::kSpriteKeyPixel.y};
    static BitmapFont Font() { return FontFromCells(L::kFont, L::kLineHeight); }

    explicit CaribbeanGame(ModuleParts& m)
        : table(m.shell.GameSettings(), m.Outside()), drawing({m.Player(), m.AnimationSwitch(), {}})
    {
        table.UseButtons(m.screen.Table());
        m.screen.AddExtraDib(&drawing.StackBuffer());
        m.screen.onRemap = [this](ModuleScreen& s) {
            table.SetSheet(&s.Sheet());
            drawing.Attach(&s.Buffer(), &s.Sheet(), &s.Font(), s.SpriteKeyIndex());
            return 1;
        };
    }

    void UseHooks(ModuleHooks& h, ModuleParts& m)
    {
        UseCardTable(h, m, client, server, ::cs::ServerInit, table, drawing,
                     &::cs::CaribbeanClientRecord::exitRequest);
    }

private:
    ::cs::CaribbeanTable table;
    ::cs::CaribbeanDrawing drawing;
    std::unique_ptr<::cs::CaribbeanClientRecord> client;
    std::unique_ptr<::cs::CaribbeanServerRecord> server;
};

} // namespace

int WinMain(win::HINSTANCE instance, win::HINSTANCE, win::LPSTR commandLine, int showCommand)
{
    return lumbra::RunModule<CaribbeanGame>(instance, commandLine, showCommand);
}
