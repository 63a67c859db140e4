/*
 * Runs a module from start-up to exit: one main window, a message loop that also paces the game,
 * and the hooks through which the game's client, server and drawing take part. ModuleMain prepares
 * the window and drawing, makes the client record, starts the link, makes the server record and
 * enters MainLoop, whose idle passes call IdleTick and GameTick. A close request only sets the
 * client's exit request; the window goes when clientStep returns a negative value, and WM_DESTROY
 * then ends the loop. The casino and game switches are shared by the options dialog, the restore
 * and the config writers.
 */
#include "lumbra/framework/shell/ModuleShell.h"

#include <algorithm>
#include <cstdio>

#include "lumbra/framework/Boxes.h"
#include "lumbra/framework/ButtonTable.h"
#include "lumbra/framework/Random.h"
#include "lumbra/framework/SystemInfo.h"
#include "lumbra/framework/WindowPlace.h"
#include "lumbra/framework/shell/ModuleResources.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/process.h"
#include "platform/media/mmsystem.h"
#include "platform/media/playsound.h"
#include "platform/ui/dialog.h"
#include "platform/ui/help.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/win/desktop.h"
#include "platform/win/user.h"

namespace lumbra {

namespace {

// The window and dialog procedures are plain functions without an object, so they find the shell
// here. The shell made last is the current one.
ModuleShell* gShell = nullptr;

win::LRESULT ShellWndProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (gShell)
        return gShell->GameWndProc(hwnd, msg, wParam, lParam);
    return win::DefWindowProc(hwnd, msg, wParam, lParam);
}

constexpr win::UINT kErrorBox = kBoxOk | kBoxIconError | kBoxSetForeground;

} // namespace

// The playback hooks look at the shell's hooks when they are called, not here, because a game may
// fill those after the shell is made. Without a hook a button counts as enabled and a game load
// gives 0.
ModuleShell::ModuleShell(const ModuleParams& p, ModuleHooks h)
    : params(p), hooks(std::move(h)), link(clientChannel, serverChannel),
      pacer(p.aliveIntervalMs, p.lateTick), title(p.busyTitle == BusyTitle::Animates)
{
    PlaybackHooks ph;
    ph.isButtonEnabled = [this](int b) { return hooks.isButtonEnabled ? hooks.isButtonEnabled(b) : 1; };
    ph.replayButton = [this](int b) { ReplayButton(b); };
    ph.gameServerLoad = [this](int32_t user, const char* game) {
        return hooks.gameServerLoad ? hooks.gameServerLoad(user, game) : 0;
    };
    ph.gameServerRemove = [this](int32_t user) {
        if (hooks.gameServerRemove)
            hooks.gameServerRemove(user);
    };
    ph.infoBox = [this](const char* text) { InfoBox(text); };
    playback.hooks = std::move(ph);
    gShell = this;
}

ModuleShell::~ModuleShell()
{
    // A shell that a later one has replaced must not clear the later one's pointer.
    if (gShell == this)
        gShell = nullptr;
}

ModuleShell* ModuleShell::Current()
{
    return gShell;
}

void ModuleShell::FatalError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    SetFatalError(0, format, args);
    va_end(args);
}

void ModuleShell::FatalErrorAt(long line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    SetFatalError(line, format, args);
    va_end(args);
}

// Formats the text, cuts it to the pending size, then takes one of two ways. Without
// fatalErrorKept it is shown at once and cleared, so ShowPendingError has nothing to repeat;
// otherwise it waits there, and an existing window is asked to close.
void ModuleShell::SetFatalError(long line, const char* format, va_list args)
{
    char message[kErrorTextSize];
    std::vsnprintf(message, sizeof message, format, args);
    if (params.errorInModule) {
        char head[96];
        std::snprintf(head, sizeof head, "Error in module \"%s\" at line %ld:\n\n", "Startup", line);
        errorText = std::string(head) + message;
    } else {
        // This heading takes 7 characters, so a message of the full 255 loses its last 7 in the
        // cut below.
        errorText = std::string("Error:\n") + message;
    }
    // The pending text holds 255 characters.
    if (errorText.size() > kErrorTextSize - 1)
        errorText.resize(kErrorTextSize - 1);
    if (!params.fatalErrorKept) {
        ShowBox(nullptr, errorText.c_str(), "ERROR", kBoxOk | kBoxSetForeground);
        errorText.clear();
    } else if (mainWindow) {
        win::PostMessage(mainWindow, win::WM_CLOSE, 0, 0);
    }
}

void ModuleShell::InfoBox(const char* text)
{
    ShowBox(mainWindow, text, "INFO", kBoxOk | kBoxSetForeground);
}

void ModuleShell::ShowPendingError()
{
    if (!errorText.empty())
        ShowBox(nullptr, errorText.c_str(), params.title, kErrorBox);
}

int ModuleShell::ModuleMain(win::HINSTANCE inst, const char*, int showCommand)
{
    instance = inst;
    errorText.clear();
    // The module's icon and hand cursor come from its own files.
    if (!win::Resources())
        win::SetResourceTable(&ModuleResources(params));
    // Like the resource table above, the box function is set only if none is there yet, so one
    // installed before ModuleMain stays in use. Both must be in place before ModuleStartup, which
    // loads the icon and may show boxes.
    if (!HasBoxFunction())
        SetBoxFunction(&win::MessageBox);
    win::SetCursor(win::LoadCursor(nullptr, win::IDC_WAIT));
    if (!ModuleStartup(showCommand)) {
        ShowPendingError();
        ModuleShutdown();
        return 0;
    }
    win::SetCursor(win::LoadCursor(nullptr, win::IDC_ARROW));
    if (hooks.clientInit && !hooks.clientInit())
        return 0;
    clientChannel.Init("clientout.log", "clientin.log");
    // Start gives null on success and the error text otherwise. The client record already exists
    // here, so this way out has to free it, as does a failed serverInit below.
    if (const char* error = link.Start(mainWindow)) {
        ShowBox(mainWindow, error, "FATAL ERROR", kBoxOk | kBoxIconError | kBoxSetForeground);
        link.running = 0;
        if (hooks.clientFree)
            hooks.clientFree();
        return 0;
    }
    if (hooks.serverInit && !hooks.serverInit(params.serverTag)) {
        if (hooks.clientFree)
            hooks.clientFree();
        return 0;
    }
    serverChannel.Init("serverout.log", "serverin.log");
    // The title's busy dots follow the client channel: a request out, its answer in.
    if (params.busyTitle != BusyTitle::None)
        clientChannel.SetEventCallback([this](MessageChannel&, int code) { title.BusyEventCallback(code); });
    // The restore comes after both records are made and both channels are initialised, and its
    // hooks are installed before TryRestore can need them.
    if (params.restores) {
        playback.InstallPlaybackHooks(serverChannel, clientChannel);
        playback.TryRestore(params.serverTag, serverChannel, kModuleUserId);
    }
    // The time is taken right before the loop, so the length of the start-up is not in it.
    pacer.Start(win::timeGetTime());
    int result = MainLoop();
    // After WM_QUIT MainLoop has already ended the window, and the IsWindow test makes this call
    // skip it. When link.running fell to 0 instead, this is the call that destroys it.
    EndWindow();
    clientChannel.Close();
    serverChannel.Close();
    if (hooks.serverFree)
        hooks.serverFree();
    if (hooks.clientFree)
        hooks.clientFree();
    return result;
}

int ModuleShell::ModuleStartup(int showCommand)
{
    // The window class is named by params.title, so this finds a copy of the module that is
    // already running. That one is brought forward and this start ends with no error text set, so
    // ShowPendingError stays silent.
    if (win::HWND other = win::FindWindow(params.title, nullptr)) {
        if (win::IsIconic(other))
            win::ShowWindow(other, win::SW_RESTORE);
        win::SetForegroundWindow(other);
        return 0;
    }
    int bits = 0;
    if (hooks.bitsPerPixel) {
        bits = hooks.bitsPerPixel();
    } else {
        SystemInfo info;
        ReadSystemInfo(info);
        bits = info.bitsPerPixel;
    }
    // 8 bits give 2^8 = 256 colours, the least that passes.
    if (bits < 8) {
        ShowBox(nullptr,
                params.colourText
                    ? params.colourText
                    : "This game requires 256 colors or more!\nChange to display mode that has at "
                      "least 256 colors and try again.",
                params.title, kErrorBox);
        return 0;
    }
    // Must come before SetupWindows, which already reads the casino switches when it starts the
    // tune.
    LoadGameConfig();
    Randomize();
    if (!SetupWindows()) {
        FatalErrorAt(__LINE__, "%s", "Failed to setup the windows!");
        return 0;
    }
    if (hooks.setupGameBuffers && !hooks.setupGameBuffers())
        return 0;
    // Needs the window just made, since the drawing takes its DC. A 0 from either hook ends the
    // start-up, and any text the hook left with FatalError is shown by ModuleMain.
    if (hooks.setupDrawing && !hooks.setupDrawing(mainWindow))
        return 0;
    if (showCommand != 0) {
        win::ShowWindow(mainWindow, Maximized() ? win::SW_SHOWMAXIMIZED : win::SW_SHOWNORMAL);
        win::UpdateWindow(mainWindow);
    } else {
        // A show command of 0 starts the module hidden. With restores on, the notice window stands
        // in for the main window until EndRestore shows it.
        win::ShowWindow(mainWindow, win::SW_HIDE);
        if (params.restores)
            BeginRestore();
    }
    return 1;
}

int ModuleShell::SetupWindows()
{
    win::WNDCLASS wc;
    // CS_OWNDC gives the window one DC of its own for life, so the DC taken once at set-up keeps
    // its selected palette between messages.
    wc.style = win::CS_HREDRAW | win::CS_VREDRAW | win::CS_OWNDC;
    if (params.doubleClicks)
        wc.style |= win::CS_DBLCLKS;
    wc.lpfnWndProc = ShellWndProc;
    wc.hInstance = instance;
    wc.hIcon = win::LoadIcon(instance, win::MAKEINTRESOURCE(params.iconId));
    wc.lpszClassName = params.title;
    if (!win::RegisterClass(&wc))
        return 0;
    int screenW = win::GetSystemMetrics(win::SM_CXSCREEN);
    int screenH = win::GetSystemMetrics(win::SM_CYSCREEN);
    int w = params.bufferWidth + 2 * win::GetSystemMetrics(win::SM_CXFRAME);
    int h = params.bufferHeight + win::GetSystemMetrics(win::SM_CYCAPTION) +
            2 * win::GetSystemMetrics(win::SM_CYFRAME);
    // With frames of 4 and a caption of 19, a 640x480 picture needs 648x507. That fits an 800x600
    // screen; on a 640x480 one the window takes the bare picture size, and the height test below
    // makes it a popup without frame or caption.
    if (w >= screenW || h >= screenH) {
        w = params.bufferWidth;
        h = params.bufferHeight;
    }
    win::DWORD style = screenH > 480 ? win::WS_OVERLAPPEDWINDOW : win::WS_POPUP;
    if (Maximized())
        style |= win::WS_MAXIMIZE;
    if (params.clipChildren)
        style |= win::WS_CLIPCHILDREN;
    mainWindow = win::CreateWindowEx(0, params.title, params.title, style, (screenW - w) / 2,
                                     (screenH - h) / 2, w, h, nullptr, nullptr, instance, nullptr);
    if (mainWindow && params.busyTitle == BusyTitle::Animates) {
        title.SetWindow(mainWindow);
        title.SetTitle(mainWindow, "%s", params.title);
    }
    // WM_CREATE came before the window was known here: the tune starts now.
    if (mainWindow)
        StartMusic();
    return mainWindow ? 1 : 0;
}

// Every module's accelerator table: F1 asks for the help.
win::HACCEL ModuleShell::HelpAccelerator()
{
    // Made at the first request and kept, since MainLoop asks for it with each message it handles.
    if (!helpAccelerator) {
        const win::ACCEL f1{win::FVIRTKEY, static_cast<win::WORD>(win::VK_F1),
                            static_cast<win::WORD>(kHelpCommand)};
        helpAccelerator = win::CreateAcceleratorTable(&f1, 1);
    }
    return helpAccelerator;
}

void ModuleShell::ShowHelp()
{
    // A row without a help file and a WinHelp that fails end in the same box.
    if (!params.helpFile || !win::WinHelp(mainWindow, params.helpFile, win::HELP_FINDER, 0))
        ShowBox(mainWindow, "Unable to activate help", params.title, kErrorBox);
}

// One message or one idle pass per turn, with waiting messages first. While the program is not
// active no tick runs: the loop sleeps in WaitMessage until something arrives. It ends on WM_QUIT
// or when link.running becomes 0.
int ModuleShell::MainLoop()
{
    win::MSG m;
    while (link.running) {
        if (win::PeekMessage(&m, nullptr, 0, 0, win::PM_REMOVE)) {
            if (m.message == win::WM_QUIT) {
                // Shown now because a kept fatal error has only asked the window to close.
                // ModuleShutdown follows the window's end, since WM_DESTROY may still change the
                // casino settings it writes.
                ShowPendingError();
                EndWindow();
                ModuleShutdown();
                return static_cast<int>(m.wParam);
            }
            // A translated F1 has already been delivered as WM_COMMAND; dispatching it as well
            // would also hand the key to onKey.
            if (!win::TranslateAccelerator(mainWindow, HelpAccelerator(), &m)) {
                win::TranslateMessage(&m);
                win::DispatchMessage(&m);
            }
        } else if (active) {
            IdleTick();
            if (params.sleepAfterTick)
                win::Sleep(6);
        } else {
            win::WaitMessage();
        }
    }
    return 0;
}

void ModuleShell::EndWindow()
{
    // Closed while the window still exists, because the tune sends its notices there.
    music.Close();
    // A null sound stops the one now playing, a looping one included.
    win::PlaySound(nullptr, nullptr, 0);
    // Its WM_DESTROY closes the help window.
    if (mainWindow && win::IsWindow(mainWindow))
        win::DestroyWindow(mainWindow);
}

void ModuleShell::IdleTick()
{
    // One clock reading serves both tests, so they judge the same moment.
    uint32_t t = win::timeGetTime();
    if (pacer.AliveDue(t)) {
        if (active && params.tune)
            music.Check(mainWindow, params.tune);
        if (!link.CheckAlive()) {
            ShowBox(mainWindow, kLostText, params.lostCaption, kErrorBox);
            // Ends MainLoop at its next test; the return keeps a tick from running on a lost link.
            link.running = 0;
            return;
        }
    }
    if (pacer.TickDue(t))
        GameTick();
}

void ModuleShell::GameTick()
{
    // Any other nonzero value keeps the loop and the picture going but steps neither client nor
    // server.
    if (link.running == 1) {
        int client = hooks.clientStep ? hooks.clientStep(clientChannel) : 0;
        // While recorded packets are played, they take the server's place, so serverStep is not
        // called in the same tick.
        if (playback.packetPlaybackServer.IsActive()) {
            playback.PacketPlaybackStep(serverChannel, kModuleUserId);
        } else if (hooks.serverStep) {
            int server = hooks.serverStep(serverChannel);
            // A failed server can return -2 on tick after tick; the flag lets the box open once.
            if (server == -2 && params.serverFatalBox && !serverFatalShown) {
                serverFatalShown = true;
                ShowBox(mainWindow, "SERVER FATAL ERROR", "INFO", kBoxOk | kBoxSetForeground);
            }
        }
        // The test may hold on many later ticks; EndRestore returns at once when no restore is
        // open.
        if (params.restores && playback.btnPlaybackClient.IsFinished())
            EndRestore();
        // A negative step means the client is done. Destroying the window posts WM_QUIT through
        // WM_DESTROY, and that ends the loop.
        if (client < 0 && mainWindow) {
            // The switches as the options dialog last set them, for the main client.
            if (!params.casinoCfgAtShutdown)
                WriteCasinoConfig();
            win::DestroyWindow(mainWindow);
        }
    }
    // Advanced before the frame is presented, so its change shows in the same tick.
    if (hooks.statusLineTick)
        hooks.statusLineTick();
    if (hooks.present)
        hooks.present(0);
}

win::LRESULT ModuleShell::GameWndProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    win::LRESULT r = 0;
    // The link sees each message first; one it handles never reaches the cases below, and r is its
    // answer.
    if (link.HandleMessage(hwnd, msg, wParam, lParam, r))
        return r;
    switch (msg) {
    case win::WM_CREATE:
        return 0;
    case win::WM_DESTROY:
        // The placement can still be read here, while the handle is valid.
        if (params.casinoCfgAtShutdown)
            TakeWindowPlacement(hwnd);
        music.Close();
        if (params.helpFile)
            win::WinHelp(hwnd, params.helpFile, win::HELP_QUIT, 0);
        win::PostQuitMessage(0);
        return 0;
    case win::MM_MCINOTIFY:
        // Only a tune that played to its end starts again: the aborted or superseded
        // notice of a pause or a replay would restart it, whose play supersedes the
        // next, without end.
        if (wParam == win::MCI_NOTIFY_SUCCESSFUL)
            music.OnNotify(hwnd, lParam);
        return 0;
    case win::WM_PAINT: {
        win::PAINTSTRUCT ps;
        // BeginPaint and EndPaint run even without a present hook: they mark the window as
        // painted, and without them Windows would keep sending WM_PAINT.
        win::BeginPaint(hwnd, &ps);
        if (hooks.present)
            hooks.present(1);
        win::EndPaint(hwnd, &ps);
        return 0;
    }
    case win::WM_CLOSE: {
        // One request, one box: the table's Esc and the shell's both ask, and a request
        // that comes while the box is up (dispatched by its modal loop) is dropped.
        if (closeBoxOpen)
            return 0;
        closeBoxOpen = true;
        // Clears the flag on whichever return leaves this case, so the next request can ask again.
        struct Reopen {
            bool& open;
            ~Reopen() { open = false; }
        } reopen{closeBoxOpen};
        // Without the hook the row counts as disabled, so WhileExitEnabled refuses to close and
        // UnlessRowEnabled asks.
        bool exitEnabled = hooks.isButtonEnabled && hooks.isButtonEnabled(params.closeRow);
        bool ask = params.closeRule == CloseRule::Always ||
                   (params.closeRule == CloseRule::WhileExitEnabled && exitEnabled) ||
                   (params.closeRule == CloseRule::UnlessRowEnabled && !exitEnabled);
        // Under this rule the request goes straight to the client, with no box.
        if (params.closeRule == CloseRule::ExitRequestOnly) {
            if (hooks.setExitRequest)
                hooks.setExitRequest(1);
            return 0;
        }
        if (!ask) {
            ShowBox(hwnd, params.closeRefusal, params.title, kBoxOk | kBoxSetForeground);
            return 0;
        }
        // An older request is withdrawn before asking, so Cancel leaves 0 behind.
        if (hooks.setExitRequest)
            hooks.setExitRequest(0);
        // OK does not destroy the window. It sets the request for the client, and GameTick closes
        // the window once clientStep returns a negative value.
        if (ShowBox(hwnd, kReturnQuestion, params.title, kBoxOkCancel | kBoxSetForeground) == kBoxIdOk) {
            TakeWindowPlacement(hwnd);
            if (hooks.setExitRequest)
                hooks.setExitRequest(1);
        }
        return 0;
    }
    case win::WM_GETMINMAXINFO:
        if (params.minTrackSize) {
            auto* info = reinterpret_cast<win::MINMAXINFO*>(lParam);
            // Raises the system's minimum but never lowers it: a minimum of 112 becomes 640 for a
            // 640 wide picture.
            info->ptMinTrackSize.x = std::max<win::LONG>(info->ptMinTrackSize.x, params.bufferWidth);
            info->ptMinTrackSize.y = std::max<win::LONG>(info->ptMinTrackSize.y, params.bufferHeight);
            return 0;
        }
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    case win::WM_SIZE:
        if (hooks.onSize)
            hooks.onSize();
        return 0;
    case win::WM_SETCURSOR:
        if (hooks.setCursor && hooks.setCursor())
            return 1;
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    case win::WM_QUERYNEWPALETTE:
        return hooks.queryNewPalette && hooks.queryNewPalette() ? 1 : 0;
    case win::WM_PALETTECHANGED:
        if (hooks.paletteChanged)
            hooks.paletteChanged(reinterpret_cast<win::HWND>(wParam));
        return 0;
    case win::WM_ACTIVATEAPP:
        // MainLoop reads this flag to choose between ticking and waiting, and the tune is paused
        // and resumed along with it.
        active = wParam != 0;
        music.Pause(hwnd, active ? 0 : 1);
        return 0;
    case win::WM_COMMAND:
        if (win::LOWORD(wParam) == kHelpCommand)
            ShowHelp();
        return 0;
    case win::WM_KEYDOWN:
    case win::WM_KEYUP:
    case win::WM_CHAR:
        // Bit 30 says the key was already down, so a held key gives its character once. WM_KEYDOWN
        // repeats still go through to onKey.
        if (msg == win::WM_CHAR && (lParam & (1L << 30)))
            return 0; // auto-repeated
        // The game has the first say; an Esc it does not take becomes a close request and so
        // passes through the close rule.
        if (hooks.onKey && hooks.onKey(msg, wParam, lParam))
            return 0;
        if (msg == win::WM_KEYDOWN && wParam == win::VK_ESCAPE)
            win::PostMessage(hwnd, win::WM_CLOSE, 0, 0);
        return 0;
    case win::WM_MOUSEMOVE:
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONUP:
    case win::WM_RBUTTONDOWN:
    case win::WM_RBUTTONUP:
        // The player's mouse is shut out while recorded presses are played, so that the two do not
        // mix. ReplayButton calls the hook directly and is not stopped here.
        if (params.restores && playback.btnPlaybackClient.IsPlaying())
            return 0;
        // The macros keep the sign, as a point can be negative when the mouse is captured. The -1
        // says that no row is forced; PressButton passes one there.
        if (hooks.onTableMouse)
            hooks.onTableMouse(win::GET_X_LPARAM(lParam), win::GET_Y_LPARAM(lParam), msg, wParam, -1);
        return 0;
    default:
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

void ModuleShell::MuteSounds()
{
    // Saved on the first call only. A second mute would save the zeros, and the player's switches
    // would be lost: 1, mute, mute, unmute still gives 1.
    if (!mutedSounds) {
        savedSoundEffects = casino.soundEffects;
        savedVoices = gameCfg.voiceSamples;
    }
    mutedSounds = true;
    casino.soundEffects = 0;
    gameCfg.voiceSamples = 0;
    if (hooks.muteSounds)
        hooks.muteSounds(true);
}

void ModuleShell::UnmuteSounds()
{
    // Without an earlier mute there is nothing saved to put back, so the switches stay; the hook
    // is told either way.
    if (mutedSounds) {
        casino.soundEffects = savedSoundEffects;
        gameCfg.voiceSamples = savedVoices;
    }
    mutedSounds = false;
    if (hooks.muteSounds)
        hooks.muteSounds(false);
}

// Sets the switches aside for the replay. Until EndRestore puts them back, the config writers take
// the saved values, so a file written meanwhile keeps the player's choices.
void ModuleShell::BeginRestore()
{
    savedAnimations = casino.animations;
    casino.animations = 0;
    MuteSounds();
    CreateRestoreWindow();
    restoring = true;
}

void ModuleShell::CreateRestoreWindow()
{
    win::WNDCLASS wc;
    wc.style = win::CS_HREDRAW | win::CS_VREDRAW;
    wc.lpfnWndProc = win::DefWindowProc;
    wc.hInstance = instance;
    // A window class takes a system colour as its index plus one, cast to a brush.
    wc.hbrBackground = reinterpret_cast<win::HBRUSH>(static_cast<uintptr_t>(win::COLOR_BTNFACE + 1));
    wc.lpszClassName = kRestoreClass;
    // Without its class the notice is left out, and the restore goes on without it.
    if (!win::RegisterClass(&wc))
        return;
    // Centres the 300x150 notice: on an 800x600 screen it stands at (250, 225).
    int x = (win::GetSystemMetrics(win::SM_CXSCREEN) - 300) / 2;
    int y = (win::GetSystemMetrics(win::SM_CYSCREEN) - 150) / 2;
    restoreWindow = win::CreateWindowEx(0, kRestoreClass, kRestoreTitle, win::WS_DLGFRAME | win::WS_VISIBLE,
                                        x, y, 300, 150, nullptr, nullptr, instance, nullptr);
    if (!restoreWindow)
        return;
    // Needs the platform's STATIC class; without it the notice shows its title only.
    restoreText = win::CreateWindowEx(0, "STATIC", kRestoreText, win::WS_CHILD | win::WS_VISIBLE, 30, 30, 240,
                                      70, restoreWindow, nullptr, instance, nullptr);
}

void ModuleShell::EndRestore()
{
    if (!restoring)
        return;
    casino.animations = static_cast<int16_t>(savedAnimations);
    UnmuteSounds();
    // The main window comes up before the notice goes, so there is no moment with neither on the
    // screen.
    win::ShowWindow(mainWindow, Maximized() ? win::SW_SHOWMAXIMIZED : win::SW_SHOWNORMAL);
    win::UpdateWindow(mainWindow);
    restoring = false;
    // The text is a child of the notice. Destroying the parent first would take it along and leave
    // this handle dead.
    if (restoreText)
        win::DestroyWindow(restoreText);
    if (restoreWindow)
        win::DestroyWindow(restoreWindow);
    restoreText = nullptr;
    restoreWindow = nullptr;
}

void ModuleShell::TakeWindowPlacement(win::HWND hwnd)
{
    win::WINDOWPLACEMENT wp;
    if (!win::GetWindowPlacement(hwnd, &wp))
        return;
    // Other states, such as minimized, leave the stored value as it was.
    if (wp.showCmd == win::SW_SHOWNORMAL)
        casino.maximized = 0;
    else if (wp.showCmd == win::SW_SHOWMAXIMIZED)
        casino.maximized = 1;
}

// Called after a failed start-up as well as after the loop's WM_QUIT, so it must cope with a
// start-up that stopped halfway.
void ModuleShell::ModuleShutdown()
{
    WriteGameConfig();
    // After the window's end, which took its placement: the main client rereads the file
    // once the module has said goodbye, and it is replaced whole.
    if (params.casinoCfgAtShutdown && casinoCfgRead)
        WriteCasinoConfig();
    if (hooks.freeDrawing)
        hooks.freeDrawing();
}

void ModuleShell::LoadGameConfig()
{
    ReadCasinoCfg(casino, 0);
    // Set once casino has been read. A start-up that ends earlier leaves it false, and
    // ModuleShutdown then does not write unread values over the file.
    casinoCfgRead = true;
    if (hooks.loadGameConfig)
        hooks.loadGameConfig();
    else if (params.settingsFile)
        ReadGameCfg(gameCfg, params.settingsFile);
}

void ModuleShell::WriteGameConfig()
{
    // A game with its own writer replaces the standard one completely.
    if (hooks.writeGameConfig) {
        hooks.writeGameConfig();
        return;
    }
    // A restore's muted switches are not the player's.
    GameCfg kept = gameCfg;
    if (mutedSounds)
        kept.voiceSamples = savedVoices;
    if (params.settingsFile)
        WriteGameCfg(kept, params.settingsFile);
}

void ModuleShell::WriteCasinoConfig()
{
    // The changes go into a copy: the file gets the player's switches while the running game stays
    // muted and without animations.
    CasinoCfg kept = casino;
    if (restoring)
        kept.animations = static_cast<int16_t>(savedAnimations);
    if (mutedSounds)
        kept.soundEffects = savedSoundEffects;
    WriteCasinoCfg(kept, 0);
}

void ModuleShell::StartMusic()
{
    // Only the value 1 counts as on, as in the options dialog.
    if (casino.midiMusic == 1 && params.tune)
        music.Play(mainWindow, params.tune);
}

// Builds the dialog in memory from the row's option list, one check box per entry, and returns
// once it is closed.
win::INT_PTR ModuleShell::OptionsDialog()
{
    win::DialogTemplate tmpl;
    tmpl.id = kOptionsDialogId;
    tmpl.caption = params.optionsCaption ? params.optionsCaption : "Options";
    const short rows = static_cast<short>(params.options.size());
    tmpl.cx = 150;
    // In dialog units, three options give 20 + 42 + 24 = 86: boxes at 10, 24 and 38, the buttons
    // at 52 + 8 = 60, ending at 74 with 12 to spare.
    tmpl.cy = static_cast<short>(20 + 14 * rows + 24);
    short y = 10;
    for (const OptionBox& box : params.options) {
        tmpl.items.push_back({box.id, "BUTTON", box.caption,
                              win::WS_VISIBLE | win::WS_TABSTOP | win::BS_AUTOCHECKBOX, 12, y, 126, 10});
        y = static_cast<short>(y + 14);
    }
    y = static_cast<short>(y + 8);
    tmpl.items.push_back({win::IDOK, "BUTTON", "OK",
                          win::WS_VISIBLE | win::WS_TABSTOP | win::WS_GROUP | win::BS_DEFPUSHBUTTON, 24, y,
                          48, 14});
    tmpl.items.push_back(
        {win::IDCANCEL, "BUTTON", "Cancel", win::WS_VISIBLE | win::WS_TABSTOP, 80, y, 48, 14});
    return win::DialogBoxIndirectParam(instance, &tmpl, mainWindow, &ModuleShell::OptionsDialogProc,
                                       reinterpret_cast<win::LPARAM>(this));
}

win::INT_PTR ModuleShell::OptionsDialogProc(win::HWND dialog, win::UINT msg, win::WPARAM wParam, win::LPARAM)
{
    ModuleShell* shell = Current();
    if (!shell)
        return win::FALSE;
    switch (msg) {
    case win::WM_INITDIALOG:
        CenterWindow(dialog, shell->mainWindow);
        shell->InitOptions(dialog);
        // True lets the system give the focus to the first control.
        return win::TRUE;
    case win::WM_COMMAND:
        if (win::LOWORD(wParam) == win::IDOK) {
            // Taken before EndDialog, while the check boxes can still be read. Cancel goes past
            // this, so nothing is changed or written.
            shell->TakeOptions(dialog);
            win::EndDialog(dialog, win::IDOK);
            return win::TRUE;
        }
        if (win::LOWORD(wParam) == win::IDCANCEL) {
            win::EndDialog(dialog, win::IDCANCEL);
            return win::TRUE;
        }
        return win::FALSE;
    default:
        return win::FALSE;
    }
}

namespace {

// The switch a check box of dialog 106 stands for; null for an unknown box.
int16_t* OptionSwitch(int id, CasinoCfg& casino, GameCfg& game)
{
    // Gives the live switch itself, so InitOptions reads and TakeOptions writes through the same
    // mapping. An id not listed gives null, and both pass over that box.
    switch (id) {
    case kOptAnimations:
        return &casino.animations;
    case kOptSounds:
        return &casino.soundEffects;
    case kOptVoices:
        return &game.voiceSamples;
    case kOptMusic:
        return &casino.midiMusic;
    case kOptNewGameButton:
        return &game.newGameButton;
    default:
        return nullptr;
    }
}

} // namespace

void ModuleShell::InitOptions(win::HWND dialog)
{
    for (const OptionBox& box : params.options)
        if (const int16_t* on = OptionSwitch(box.id, casino, gameCfg))
            win::CheckDlgButton(dialog, box.id, *on == 1 ? win::BST_CHECKED : win::BST_UNCHECKED);
}

void ModuleShell::TakeOptions(win::HWND dialog)
{
    // The old states must be noted before the loop overwrites the switches. Comparing them lets a
    // tune that stays on play undisturbed, and starts or stops it only on a change.
    const bool musicWas = casino.midiMusic == 1;
    const bool soundsWere = casino.soundEffects == 1;
    for (const OptionBox& box : params.options)
        if (int16_t* on = OptionSwitch(box.id, casino, gameCfg))
            *on = win::IsDlgButtonChecked(dialog, box.id) == win::BST_CHECKED ? 1 : 0;
    const bool musicNow = casino.midiMusic == 1;
    if (musicNow && !musicWas)
        StartMusic();
    else if (!musicNow && musicWas)
        music.Close();
    // A looping sound started before would otherwise play on with the sounds off.
    if (soundsWere && casino.soundEffects != 1)
        win::PlaySound(nullptr, nullptr, 0);
    // Both files are written at once, before the hook tells the game, so the choices do not wait
    // for the shutdown.
    WriteCasinoConfig();
    WriteGameConfig();
    if (hooks.optionsTaken)
        hooks.optionsTaken();
}

int ModuleShell::PressButton(int button, win::UINT kind)
{
    // During a replay the press is dropped and the nonzero playing state returned; 0 means the
    // press was passed on.
    if (params.restores) {
        if (int playing = playback.btnPlaybackClient.IsPlaying())
            return playing;
    }
    // The forced row names the button, so the point (0, 0) is only a filler.
    if (hooks.onTableMouse)
        hooks.onTableMouse(0, 0, kind, 0, button);
    return 0;
}

// Leaves out PressButton's playing test, which would refuse the replay's own presses.
void ModuleShell::ReplayButton(int button)
{
    if (hooks.onTableMouse)
        hooks.onTableMouse(0, 0, kPressLeft, 0, button);
}

} // namespace lumbra
