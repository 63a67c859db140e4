// The wiring every module program repeats, once: its row of the parameter table, the
// standard screen over the game's button table, the local services of its built-in game
// server, the shell, and WinMain's one module object. A module's Startup.cpp names its
// row and its look and adds only the objects and hooks that are its own:
//
//     struct PaiGowGame {
//         static constexpr const char* kKey = "paigow";
//         static constexpr auto& kButtons = L::kButtons;       // the button table at start
//         static BitmapFont Font() { return FontFromCells(L::kFont, L::kLineHeight); }
//         static constexpr win::POINT kSpriteKeyPixel{389, 481};
//
//         explicit PaiGowGame(ModuleParts& m);                // the table, the drawing...
//         void UseHooks(ModuleHooks& h, ModuleParts& m);      // UseCardTable(...) and the rest
//     };
//
//     int WinMain(win::HINSTANCE i, win::HINSTANCE, win::LPSTR line, int show)
//     {
//         return lumbra::RunModule<PaiGowGame>(i, line, show);
//     }
//
// The game is made after the shell (so it may keep the shell's settings) and fills the
// shell's hooks once it exists; the shell calls none of them before ModuleMain.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "lumbra/framework/BitmapFont.h"
#include "lumbra/framework/ButtonTable.h"
#include "lumbra/framework/GameServerServices.h"
#include "lumbra/framework/MessageChannel.h"
#include "lumbra/framework/ModuleParams.h"
#include "lumbra/framework/TableServices.h"
#include "lumbra/framework/shell/GameLibraries.h"
#include "lumbra/framework/shell/ModuleScreen.h"
#include "lumbra/framework/shell/ModuleShell.h"
#include "platform/kernel/types.h"

namespace lumbra {

// The objects of a module program that every game reaches, in the order they are made.
struct ModuleParts {
    ModuleParts(const char* key, std::span<const ButtonRow> buttons, const BitmapFont& font,
                win::POINT spriteKeyPixel);
    ModuleParts(const ModuleParts&) = delete;
    ModuleParts& operator=(const ModuleParts&) = delete;

    int Run(win::HINSTANCE instance, const char* commandLine, int showCommand);

    win::HWND Window() const { return shell.MainWindow(); }
    // Through Rududa.cfg's switches and the game record's voice switch.
    void Play(const char* file, int wait, int kind);
    bool Animations() { return shell.Casino().animations == 1; }
    // The two as the drawings' outside functions take them.
    std::function<void(const char* file, int wait, int kind)> Player()
    {
        return [this](const char* file, int wait, int kind) { Play(file, wait, kind); };
    }
    std::function<bool()> AnimationSwitch()
    {
        return [this] { return Animations(); };
    }
    // What a card table reaches outside the game: these sounds, boxes over the main
    // window, the options dialog, the help command, WM_CLOSE, the shell's PressButton,
    // Rududa.cfg and the account's mode text.
    TableOutside Outside();

    const ModuleParams& params;
    // The screen's button table: the game's rows at start, switched through screen.Table().
    std::vector<ButtonRow> rows;
    ModuleScreen screen;
    // Its balance and generator; the restore's log calls go to the shell's playback.
    LocalServerServices services;
    ModuleShell shell;
};

template <class Game> class ModuleProgram : public ModuleParts {
public:
    ModuleProgram()
        : ModuleParts(Game::kKey, Game::kButtons, Game::Font(), Game::kSpriteKeyPixel), game(*this)
    {
        ModuleHooks& h = shell.Hooks();
        UseModuleScreen(h, screen);
        game.UseHooks(h, *this);
    }

private:
    Game game;
};

// WinMain's body: the module object lives for the length of the run.
template <class Game> int RunModule(win::HINSTANCE instance, const char* commandLine, int showCommand)
{
    auto program = std::make_unique<ModuleProgram<Game>>();
    return program->Run(instance, commandLine, showCommand);
}

// The built-in server's library from the functions its folder declares beside the record
// (found through the record's namespace): ServerStep(r, channel, user, services),
// ServerFree, GameServerLoad(r, user, game, services) and GameServerRemove(r, user) or
// (r, user, services). The maker is named, since no record exists yet.
template <class Server>
ServerLibrary<Server> LocalServerLibrary(GameServerServices& services,
                                         std::unique_ptr<Server> (*init)(const char*, GameServerServices&))
{
    return {.init = [&services, init](const char* tag) { return init(tag, services); },
            .step = [&services](Server& r,
                                MessageChannel& ch) { return ServerStep(r, ch, kModuleUserId, services); },
            .free = [](std::unique_ptr<Server>& r) { ServerFree(r); },
            .load = [&services](Server& r, int32_t user,
                                const char* game) { return GameServerLoad(r, user, game, services); },
            .remove =
                [&services](Server& r, int32_t user) {
                    if constexpr (requires { GameServerRemove(r, user, services); }) {
                        GameServerRemove(r, user, services);
                    } else {
                        static_cast<void>(services);
                        GameServerRemove(r, user);
                    }
                }};
}

// The table's input hooks: the mouse (the hit map is in picture coordinates, the picture
// centred in the window), the replay's enabled test and the keys. Works with any object
// that has SetOrigin, OnTableMouse, IsButtonEnabled and OnKey (the card tables, the video
// poker machine).
template <class Input> void UseTableInput(ModuleHooks& h, ModuleScreen& screen, Input& input)
{
    h.onTableMouse = [&screen, &input](int x, int y, win::UINT msg, win::WPARAM flags, int forced) {
        input.SetOrigin(screen.WindowOrigin().x, screen.WindowOrigin().y);
        input.OnTableMouse(x, y, msg, flags, forced);
    };
    h.isButtonEnabled = [&input](int row) { return input.IsButtonEnabled(row); };
    h.onKey = [&input](win::UINT msg, win::WPARAM key, win::LPARAM flags) {
        return input.OnKey(msg, key, flags);
    };
}

// The shell's exit request goes to the client record's field while the record exists.
template <class Client>
void UseExitRequest(ModuleHooks& h, std::unique_ptr<Client>& client, int Client::*field)
{
    h.setExitRequest = [&client, field](int request) {
        if (client)
            (*client).*field = request;
    };
}

// A card table (Black Jack, Caribbean Poker, Pai Gow): the client library from
// ClientInit(drawing), ClientStep(r, channel, table, drawing) and ClientFree beside the
// record, the table attached to the record, the screen's status line, the shell's
// playback and the hit map while the record exists; the local server; the table's input
// and the exit request field.
template <class Client, class Server, class Table, class Drawing>
void UseCardTable(ModuleHooks& h, ModuleParts& m, std::unique_ptr<Client>& client,
                  std::unique_ptr<Server>& server,
                  std::unique_ptr<Server> (*serverInit)(const char*, GameServerServices&), Table& table,
                  Drawing& drawing, int Client::*exitRequest)
{
    UseGameLibraries(h, client,
                     ClientLibrary<Client>{.init = [&drawing] { return ClientInit(drawing); },
                                           .step =
                                               [&table, &drawing](Client& r, MessageChannel& ch) {
                                                   return ClientStep(r, ch, table, drawing);
                                               },
                                           .free = [](std::unique_ptr<Client>& r) { ClientFree(r); },
                                           .attached =
                                               [&m, &table, &drawing](Client* r) {
                                                   table.Attach(r, &drawing, r ? &m.screen.Status() : nullptr,
                                                                &m.shell.Logs(), m.screen.Map());
                                               }},
                     server, LocalServerLibrary<Server>(m.services, serverInit));
    UseTableInput(h, m.screen, table);
    UseExitRequest(h, client, exitRequest);
}

} // namespace lumbra
