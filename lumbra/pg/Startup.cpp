// paigow: the module's row of the shell's table, its table and drawing with their extra
// buffers, and its hooks; the program's wiring (screen, shell, local server services,
// WinMain) is ModuleProgram's and the settings, the options dialog and the music are the
// shell's.
#include <memory>

#include "lumbra/framework/shell/ModuleProgram.h"
#include "lumbra/pg/client/Draw.h"
#include "lumbra/pg/client/PaiGowClient.h"
#include "lumbra/pg/client/Table.h"
#include "lumbra/pg/layout.h"
#include "lumbra/pg/server/PaiGowServer.h"
#include "platform/win/winmain.h"

namespace {

using namespace lumbra;
namespace L = lumbra::pg::layout;

class PaiGowGame {
public:
    static constexpr const char* kKey = "paigow";
    static constexpr auto& kButtons = L::kButtons;
    static constexpr win::POINT kSpriteKeyPixel{L::kSpriteKeyPixel.x, L::kSpriteKeyPixel.y};
    static BitmapFont Font() { return FontFromCells(L::kFont, L::kLineHeight); }

    explicit PaiGowGame(ModuleParts& m)
        : table(m.shell.GameSettings(), m.Outside()), drawing({m.Player(), m.AnimationSwitch(), {}})
    {
        table.UseButtons(m.screen.Table());
        m.screen.onRemap = [this](ModuleScreen& s) {
            table.SetSheet(&s.Sheet());
            drawing.Attach(&s.Buffer(), &s.Sheet(), s.SpriteKeyIndex());
            drawing.BuildStrips();
            return 1;
        };
    }

    void UseHooks(ModuleHooks& h, ModuleParts& m)
    {
        h.setupGameBuffers = [this, &m] {
            m.screen.AddExtraDib(&drawing.StackBuffer());
            for (int design = 0; design < 2; ++design) {
                m.screen.AddExtraDib(&drawing.FiveStrip(design));
                m.screen.AddExtraDib(&drawing.TwoStrip(design));
            }
            return 1;
        };
        UseCardTable(h, m, client, server, ::pg::ServerInit, table, drawing,
                     &::pg::PaiGowClientRecord::exitRequest);
    }

private:
    ::pg::PaiGowTable table;
    ::pg::PaiGowDrawing drawing;
    std::unique_ptr<::pg::PaiGowClientRecord> client;
    std::unique_ptr<::pg::PaiGowServerRecord> server;
};

} // namespace

int WinMain(win::HINSTANCE instance, win::HINSTANCE, win::LPSTR commandLine, int showCommand)
{
    return lumbra::RunModule<PaiGowGame>(instance, commandLine, showCommand);
}
