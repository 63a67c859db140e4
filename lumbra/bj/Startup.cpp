// blackjack: the module's row of the shell's table and its hooks. The module-wide objects
// (settings, sheet, back buffer, table, drawing, client and server records) live in one
// BlackJackModule for the length of WinMain.
#include <memory>

#include "lumbra/bj/client/BlackJackClient.h"
#include "lumbra/bj/client/Draw.h"
#include "lumbra/bj/client/Table.h"
#include "lumbra/bj/layout.h"
#include "lumbra/bj/server/BlackJackServer.h"
#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/Boxes.h"
#include "lumbra/framework/Dib.h"
#include "lumbra/framework/GameServerServices.h"
#include "lumbra/framework/HitMap.h"
#include "lumbra/framework/MciMusic.h"
#include "lumbra/framework/ModuleParams.h"
#include "lumbra/framework/Palette.h"
#include "lumbra/framework/PlayWave.h"
#include "lumbra/framework/Settings.h"
#include "lumbra/framework/StatusLine.h"
#include "lumbra/framework/SystemInfo.h"
#include "lumbra/framework/shell/ModuleShell.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/message_box.h"
#include "platform/win/clock.h"
#include "platform/win/user.h"
#include "platform/win/winmain.h"

namespace {

using namespace lumbra;
namespace L = lumbra::bj::layout;

constexpr const char* kSheetFile = "res\\Data.bmp";
constexpr const char* kHitMapFile = "res\\BtnData.bmp";
constexpr const char* kGameCfgFile = "BJack.cfg";

int PlatformBox(win::HWND owner, const char* text, const char* caption, win::UINT type)
{
    return win::MessageBox(owner, text, caption, type);
}

class BlackJackModule {
public:
    BlackJackModule()
        : params(*FindModuleParams("blackjack")), table(casino, game, TableOutsideOf()), drawing(DrawingOutsideOf()),
          shell(params, Hooks())
    {
        services.resetPlaybackLogs = [this] { shell.Logs().ResetPlaybackLogs(); };
        services.reportPlaybackError = [this](const char* text) {
            shell.Logs().ReportPlaybackError(text, 0, params.serverTag, 0, 0);
        };
    }

    int Run(win::HINSTANCE instance, const char* commandLine, int showCommand)
    {
        return shell.ModuleMain(instance, commandLine, showCommand);
    }

private:
    win::HWND Window() { return shell.MainWindow(); }

    ::bj::TableOutside TableOutsideOf()
    {
        ::bj::TableOutside o;
        o.playWave = [this](const char* file, int wait, int kind) { PlayWave(casino, game, file, wait, kind); };
        o.box = [this](const char* text, const char* caption, unsigned type) {
            return ShowBox(Window(), text, caption, type);
        };
        o.showOptions = [] { return false; };
        o.postHelp = [this] { win::PostMessage(Window(), win::WM_COMMAND, kHelpCommand, 0); };
        o.postClose = [this] { win::PostMessage(Window(), win::WM_CLOSE, 0, 0); };
        o.pressButton = [this](int row) { shell.PressButton(row, 1); };
        o.writeCasinoCfg = [this] { WriteCasinoCfg(casino, 0); };
        o.modeText = [this] { return std::string(shell.Link().Account().GetMode()); };
        return o;
    }

    ::bj::DrawingOutside DrawingOutsideOf()
    {
        ::bj::DrawingOutside o;
        o.playWave = [this](const char* file, int wait, int kind) { PlayWave(casino, game, file, wait, kind); };
        o.pause = [](int ms) { win::Sleep(static_cast<win::DWORD>(ms)); };
        o.present = [this] { Present(kPresentChanged); };
        o.animations = [this] { return casino.animations == 1; };
        return o;
    }

    void Present(int mode)
    {
        if (dc && buffer.Width() > 0)
            buffer.Present(dc, buffer.PictureOrigin().x, buffer.PictureOrigin().y, mode);
    }

    int SetupDrawing(win::HWND window)
    {
        if (!sheet.Load(kSheetFile)) {
            shell.FatalError("Failed to load the \"res\\Data.bmp\" file!");
            return 0;
        }
        hitMap = LoadHitMap(kHitMapFile);
        if (!hitMap) {
            shell.FatalError("Failed to load the \"res\\BtnData.bmp\" file!");
            return 0;
        }
        dc = win::GetDC(window);
        if (!buffer.Create(dc, &sheet, 640, 480)) {
            shell.FatalError("Failed to setup buffers!");
            return 0;
        }
        if (!palette.CreateFromDib(sheet)) {
            shell.FatalError("Unable to create the palette!");
            return 0;
        }
        palette.Realize(dc);
        win::SelectPalette(dc, palette.Handle(), win::FALSE);
        win::RealizePalette(dc);
        if (!RemapBitmaps()) {
            shell.FatalError("Unable to remap bitmaps!");
            return 0;
        }
        return 1;
    }

    int RemapBitmaps()
    {
        if (!sheet.MapToPalette(palette))
            return 0;
        font = FontFromCells(L::kFont, L::kLineHeight);
        font.key = ReadFontKey(sheet, font);
        const uint8_t* key = sheet.PixelAddress(L::kSpriteKeyPixel.x, L::kSpriteKeyPixel.y);
        const int spriteKey = key ? *key : 0;
        table.GetButtons().Attach(&buffer, &sheet);
        table.GetButtons().SetSpriteKey(spriteKey);
        table.SetSheet(&sheet);
        statusLine = std::make_unique<StatusLine>(buffer, &sheet, font, table.GetButtons());
        drawing.Attach(&buffer, &sheet, &font, spriteKey);
        buffer.Refresh(kRefreshSprites | kRefreshBackground);
        table.GetButtons().DrawButtons();
        Present(kPresentAll);
        return 1;
    }

    ModuleHooks Hooks()
    {
        ModuleHooks h;
        h.loadGameConfig = [this] {
            ReadCasinoCfg(casino, 0);
            ReadGameCfg(game, kGameCfgFile);
            return 1;
        };
        h.setupGameBuffers = [] { return 1; };
        h.setupDrawing = [this](win::HWND w) { return SetupDrawing(w); };
        h.clientInit = [this] {
            client = ::bj::ClientInit(drawing);
            table.Attach(client.get(), &drawing, statusLine.get(), &shell.Logs(), hitMap.get());
            return client ? 1 : 0;
        };
        h.clientStep = [this](MessageChannel& ch) { return ::bj::ClientStep(*client, ch, table, drawing); };
        h.clientFree = [this] {
            table.Attach(nullptr, &drawing, statusLine.get(), &shell.Logs(), hitMap.get());
            ::bj::ClientFree(client);
        };
        h.serverInit = [this](const char* tag) {
            server = ::bj::ServerInit(tag, services);
            return server ? 1 : 0;
        };
        h.serverStep = [this](MessageChannel& ch) { return ::bj::ServerStep(*server, ch, kModuleUserId, services); };
        h.serverFree = [this] { ::bj::ServerFree(server); };
        h.gameServerLoad = [this](int32_t user, const char* name) {
            return ::bj::GameServerLoad(*server, user, name, services);
        };
        h.gameServerRemove = [this](int32_t user) { ::bj::GameServerRemove(*server, user, services); };
        h.onTableMouse = [this](int x, int y, win::UINT msg, win::WPARAM flags, int forced) {
            table.OnTableMouse(x, y, msg, flags, forced);
        };
        h.isButtonEnabled = [this](int row) { return table.IsButtonEnabled(row); };
        h.onKey = [this](win::UINT msg, win::WPARAM key, win::LPARAM flags) { return table.OnKey(msg, key, flags); };
        h.statusLineTick = [this] {
            if (statusLine)
                statusLine->StatusLineTick();
            drawing.DrawHandMarker(client ? client->handMarker : 0);
        };
        h.present = [this](int mode) { Present(mode); };
        h.setExitRequest = [this](int request) {
            if (client)
                client->quitRequested = request;
        };
        h.writeGameConfig = [this] { WriteGameCfg(game, kGameCfgFile); };
        h.freeDrawing = [this] {
            buffer.Free();
            palette.Free();
            sheet.Free();
            FreeHitMap(hitMap);
        };
        h.music = [this](bool on) {
            if (on && casino.midiMusic == 1)
                music.Play(Window(), params.tune);
            else if (!on)
                music.Close();
        };
        h.pauseMusic = [this](bool pause) { music.Pause(Window(), pause ? 1 : 0); };
        h.checkMusic = [this] {
            if (casino.midiMusic == 1)
                music.Check(Window(), params.tune);
        };
        h.maximized = [this] { return static_cast<int>(casino.maximized); };
        h.setMaximized = [this](int v) { casino.maximized = static_cast<int16_t>(v); };
        h.animations = [this] { return static_cast<int>(casino.animations); };
        h.setAnimations = [this](int v) { casino.animations = static_cast<int16_t>(v); };
        h.muteSounds = [this](bool mute) {
            if (mute) {
                savedSounds = casino.soundEffects;
                savedVoices = game.voiceSamples;
                casino.soundEffects = 0;
                game.voiceSamples = 0;
            } else {
                casino.soundEffects = savedSounds;
                game.voiceSamples = savedVoices;
            }
        };
        h.bitsPerPixel = [] {
            SystemInfo info;
            ReadSystemInfo(info);
            return static_cast<int>(info.bitsPerPixel);
        };
        return h;
    }

    const ModuleParams& params;
    CasinoCfg casino;
    GameCfg game;
    int16_t savedSounds = 1;
    int16_t savedVoices = 1;
    Dib sheet;
    std::unique_ptr<HitMap> hitMap;
    BackBuffer buffer;
    Palette palette;
    BitmapFont font;
    std::unique_ptr<StatusLine> statusLine;
    MciMusic music;
    win::HDC dc = nullptr;
    LocalServerServices services;
    ::bj::BlackJackTable table;
    ::bj::BlackJackDrawing drawing;
    std::unique_ptr<::bj::BlackJackClientRecord> client;
    std::unique_ptr<::bj::BlackJackServerRecord> server;
    ModuleShell shell;
};

} // namespace

int WinMain(win::HINSTANCE instance, win::HINSTANCE, win::LPSTR commandLine, int showCommand)
{
    SetBoxFunction(PlatformBox);
    auto module = std::make_unique<BlackJackModule>();
    return module->Run(instance, commandLine, showCommand);
}
