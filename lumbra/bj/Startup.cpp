// blackjack: the module's row of the shell's table, its table and drawing, and its hooks;
// the program's wiring (screen, shell, local server services, WinMain) is ModuleProgram's
// and the settings, the options dialog and the music are the shell's.
#include <memory>

#include "lumbra/bj/client/BlackJackClient.h"
#include "lumbra/bj/client/Draw.h"
#include "lumbra/bj/client/Table.h"
#include "lumbra/bj/layout.h"
#include "lumbra/bj/server/BlackJackServer.h"
#include "lumbra/framework/shell/ModuleProgram.h"
#include "platform/win/user.h"
#include "platform/win/winmain.h"

namespace {

using namespace lumbra;
namespace L = lumbra::bj::layout;

// The game type handed to RunModule. It owns the table, the drawing and the two machine records,
// and connects them to the shell's screen and hooks. Its callbacks capture this object and the
// ModuleParts by reference, so the object must not move and the parts must outlive it.
class BlackJackGame {
public:
    static constexpr const char* kKey = "blackjack";
    static constexpr auto& kButtons = L::kButtons;
    static constexpr win::POINT kSpriteKeyPixel{L::kSpriteKeyPixel.x, L::kSpriteKeyPixel.y};
    static BitmapFont Font() { return FontFromCells(L::kFont, L::kLineHeight); }

    explicit BlackJackGame(ModuleParts& m)
        : table(m.shell.GameSettings(), m.Outside()), drawing(DrawingOutsideOf(m))
    {
        table.UseButtons(m.screen.Table());
        // Table and drawing keep pointers to the screen's sheet, buffer and font, so they are
        // given again at each remap. The drawing has none of them from here until the callback has
        // run.
        m.screen.onRemap = [this](ModuleScreen& s) {
            table.SetSheet(&s.Sheet());
            drawing.Attach(&s.Buffer(), &s.Sheet(), &s.Font(), s.SpriteKeyIndex());
            return 1;
        };
    }

    void UseHooks(ModuleHooks& h, ModuleParts& m)
    {
        // The hand marker is drawn after the status line's own tick. Before a client record exists
        // the marker is 0.
        h.statusLineTick = [this, &m] {
            m.screen.StatusLineTick();
            drawing.DrawHandMarker(client ? client->handMarker : 0);
        };
        UseCardTable(h, m, client, server, ::bj::ServerInit, table, drawing,
                     &::bj::BlackJackClientRecord::quitRequested);
    }

private:
    // Static because it runs in the constructor's initialiser list, before the drawing it supplies
    // is built.
    static ::bj::DrawingOutside DrawingOutsideOf(ModuleParts& m)
    {
        ::bj::DrawingOutside o;
        o.playWave = m.Player();
        // Sleep blocks the calling thread, so nothing else on it runs during the pause.
        o.pause = [](int ms) { win::Sleep(static_cast<win::DWORD>(ms)); };
        o.present = [&m] { m.screen.Present(kPresentChanged); };
        o.animations = m.AnimationSwitch();
        return o;
    }

    ::bj::BlackJackTable table;
    ::bj::BlackJackDrawing drawing;
    std::unique_ptr<::bj::BlackJackClientRecord> client;
    std::unique_ptr<::bj::BlackJackServerRecord> server;
};

} // namespace

int WinMain(win::HINSTANCE instance, win::HINSTANCE, win::LPSTR commandLine, int showCommand)
{
    return lumbra::RunModule<BlackJackGame>(instance, commandLine, showCommand);
}
