// cpoker: the module's row of the shell's table and its hooks. The module-wide objects
// (the screen, the table, the drawing, the client and server records) live in one
// CaribbeanModule for the length of WinMain; the settings, the options dialog and the
// music are the shell's.
#include <memory>
#include <string>

#include "lumbra/cs/client/CaribbeanClient.h"
#include "lumbra/cs/client/Draw.h"
#include "lumbra/cs/client/Table.h"
#include "lumbra/cs/layout.h"
#include "lumbra/cs/server/CaribbeanServer.h"
#include "lumbra/framework/Boxes.h"
#include "lumbra/framework/GameServerServices.h"
#include "lumbra/framework/ModuleParams.h"
#include "lumbra/framework/PlayWave.h"
#include "lumbra/framework/shell/GameLibraries.h"
#include "lumbra/framework/shell/ModuleScreen.h"
#include "lumbra/framework/shell/ModuleShell.h"
#include "platform/win/user.h"
#include "platform/win/winmain.h"

namespace {

using namespace lumbra;
namespace L = lumbra::cs::layout;

class CaribbeanModule {
public:
    CaribbeanModule()
        : params(*FindModuleParams("cpoker")), rows(L::kButtons),
          screen(params, rows, FontFromCells(L::kFont, L::kLineHeight),
                 {L::kSpriteKeyPixel.x, L::kSpriteKeyPixel.y}),
          shell(params, Hooks()), table(shell.GameSettings(), TableOutsideOf()), drawing(DrawingOutsideOf())
    {
        services.resetPlaybackLogs = [this] { shell.Logs().ResetPlaybackLogs(); };
        services.reportPlaybackError = [this](const char* text) {
            shell.Logs().ReportPlaybackError(text, 0, params.serverTag, 0, 0);
        };
        table.UseButtons(screen.Table());
        screen.AddExtraDib(&drawing.StackBuffer());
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

    ::cs::TableOutside TableOutsideOf()
    {
        ::cs::TableOutside o;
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

    ::cs::DrawingOutside DrawingOutsideOf()
    {
        ::cs::DrawingOutside o;
        o.playWave = [this](const char* file, int wait, int kind) { Play(file, wait, kind); };
        o.animations = [this] { return shell.Casino().animations == 1; };
        return o;
    }

    ModuleHooks Hooks()
    {
        ModuleHooks h;
        UseModuleScreen(h, screen);
        UseGameLibraries(
            h, client,
            {.init = [this] { return ::cs::ClientInit(drawing); },
             .step = [this](auto& r, MessageChannel& ch) { return ::cs::ClientStep(r, ch, table, drawing); },
             .free = ::cs::ClientFree,
             .attached =
                 [this](::cs::CaribbeanClientRecord* r) {
                     table.Attach(r, &drawing, r ? &screen.Status() : nullptr, &shell.Logs(), screen.Map());
                 }},
            server,
            {.init = [this](const char* tag) { return ::cs::ServerInit(tag, services); },
             .step = [this](auto& r,
                            MessageChannel& ch) { return ::cs::ServerStep(r, ch, kModuleUserId, services); },
             .free = ::cs::ServerFree,
             .load = [this](auto& r, int32_t user,
                            const char* name) { return ::cs::GameServerLoad(r, user, name, services); },
             .remove = [](auto& r, int32_t user) { ::cs::GameServerRemove(r, user); }});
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
                client->exitRequest = request;
        };
        return h;
    }

    const ModuleParams& params;
    std::array<ButtonRow, L::kButtonRows> rows;
    ModuleScreen screen;
    LocalServerServices services;
    ModuleShell shell;
    ::cs::CaribbeanTable table;
    ::cs::CaribbeanDrawing drawing;
    std::unique_ptr<::cs::CaribbeanClientRecord> client;
    std::unique_ptr<::cs::CaribbeanServerRecord> server;
};

} // namespace

int WinMain(win::HINSTANCE instance, win::HINSTANCE, win::LPSTR commandLine, int showCommand)
{
    auto module = std::make_unique<CaribbeanModule>();
    return module->Run(instance, commandLine, showCommand);
}
