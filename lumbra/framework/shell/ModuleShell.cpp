#include "lumbra/framework/shell/ModuleShell.h"

#include <cstdio>

#include "lumbra/framework/Boxes.h"
#include "lumbra/framework/Random.h"
#include "platform/win/clock.h"
#include "platform/win/desktop.h"
#include "platform/win/process.h"
#include "platform/win/user.h"

namespace lumbra {

namespace {

ModuleShell* gShell = nullptr;

win::LRESULT ShellWndProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (gShell)
        return gShell->GameWndProc(hwnd, msg, wParam, lParam);
    return win::DefWindowProc(hwnd, msg, wParam, lParam);
}

constexpr win::UINT kErrorBox = kBoxOk | kBoxIconError | kBoxSetForeground;

} // namespace

ModuleShell::ModuleShell(const ModuleParams& p, ModuleHooks h)
    : params(p), hooks(std::move(h)), link(clientChannel, serverChannel), pacer(p.aliveIntervalMs, p.lateTick)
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
    if (gShell == this)
        gShell = nullptr;
}

ModuleShell* ModuleShell::Current()
{
    return gShell;
}

void ModuleShell::FatalError(const char* format, ...)
{
    char message[kErrorTextSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    // The pending text holds 255 characters.
    errorText = std::string("Error:\n") + message;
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
    if (params.restores) {
        playback.InstallPlaybackHooks(serverChannel, clientChannel);
        playback.TryRestore(params.serverTag, serverChannel, kModuleUserId);
    }
    pacer.Start(win::timeGetTime());
    int result = MainLoop();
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
    if (win::HWND other = win::FindWindow(params.title, nullptr)) {
        if (win::IsIconic(other))
            win::ShowWindow(other, win::SW_RESTORE);
        win::SetForegroundWindow(other);
        return 0;
    }
    if (hooks.bitsPerPixel && hooks.bitsPerPixel() < 8) {
        ShowBox(
            nullptr,
            "This game requires 256 colors or more!\nChange to display mode that has at least 256 colors and "
            "try again.",
            params.title, kErrorBox);
        return 0;
    }
    if (hooks.loadGameConfig)
        hooks.loadGameConfig();
    Randomize();
    if (!SetupWindows()) {
        FatalError("%s", "Failed to setup the windows!");
        return 0;
    }
    if (hooks.setupGameBuffers && !hooks.setupGameBuffers())
        return 0;
    if (hooks.setupDrawing && !hooks.setupDrawing(mainWindow))
        return 0;
    bool maximized = hooks.maximized && hooks.maximized() == 1;
    if (showCommand != 0) {
        win::ShowWindow(mainWindow, maximized ? win::SW_SHOWMAXIMIZED : win::SW_SHOWNORMAL);
        win::UpdateWindow(mainWindow);
    } else {
        win::ShowWindow(mainWindow, win::SW_HIDE);
        if (params.restores)
            BeginRestore();
    }
    return 1;
}

int ModuleShell::SetupWindows()
{
    win::WNDCLASS wc;
    wc.style = win::CS_HREDRAW | win::CS_VREDRAW | win::CS_OWNDC;
    wc.lpfnWndProc = ShellWndProc;
    wc.hInstance = instance;
    wc.lpszClassName = params.title;
    if (!win::RegisterClass(&wc))
        return 0;
    int screenW = win::GetSystemMetrics(win::SM_CXSCREEN);
    int screenH = win::GetSystemMetrics(win::SM_CYSCREEN);
    int w = params.bufferWidth + 2 * win::GetSystemMetrics(win::SM_CXFRAME);
    int h = params.bufferHeight + win::GetSystemMetrics(win::SM_CYCAPTION) +
            2 * win::GetSystemMetrics(win::SM_CYFRAME);
    if (w >= screenW || h >= screenH) {
        w = params.bufferWidth;
        h = params.bufferHeight;
    }
    win::DWORD style = screenH > 480 ? win::WS_OVERLAPPEDWINDOW : win::WS_POPUP;
    if (hooks.maximized && hooks.maximized() == 1)
        style |= win::WS_MAXIMIZE;
    if (params.clipChildren)
        style |= win::WS_CLIPCHILDREN;
    mainWindow = win::CreateWindowEx(0, params.title, params.title, style, (screenW - w) / 2,
                                     (screenH - h) / 2, w, h, nullptr, nullptr, instance, nullptr);
    return mainWindow ? 1 : 0;
}

int ModuleShell::MainLoop()
{
    win::MSG m;
    while (link.running) {
        if (win::PeekMessage(&m, nullptr, 0, 0, win::PM_REMOVE)) {
            if (m.message == win::WM_QUIT) {
                ShowPendingError();
                ModuleShutdown();
                return static_cast<int>(m.wParam);
            }
            win::TranslateMessage(&m);
            win::DispatchMessage(&m);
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

void ModuleShell::IdleTick()
{
    uint32_t t = win::timeGetTime();
    if (pacer.AliveDue(t)) {
        if (active && hooks.checkMusic)
            hooks.checkMusic();
        if (!link.CheckAlive()) {
            ShowBox(mainWindow, kLostText, params.lostCaption, kErrorBox);
            link.running = 0;
            return;
        }
    }
    if (pacer.TickDue(t))
        GameTick();
}

void ModuleShell::GameTick()
{
    if (link.running == 1) {
        int client = hooks.clientStep ? hooks.clientStep(clientChannel) : 0;
        if (playback.packetPlaybackServer.IsActive()) {
            playback.PacketPlaybackStep(serverChannel, kModuleUserId);
        } else if (hooks.serverStep) {
            int server = hooks.serverStep(serverChannel);
            if (server == -2 && params.serverFatalBox && !serverFatalShown) {
                serverFatalShown = true;
                ShowBox(mainWindow, "SERVER FATAL ERROR", "INFO", kBoxOk | kBoxSetForeground);
            }
        }
        if (params.restores && playback.btnPlaybackClient.IsFinished())
            EndRestore();
        if (client < 0 && mainWindow)
            win::DestroyWindow(mainWindow);
    }
    if (hooks.statusLineTick)
        hooks.statusLineTick();
    if (hooks.present)
        hooks.present(0);
}

win::LRESULT ModuleShell::GameWndProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    win::LRESULT r = 0;
    if (link.HandleMessage(hwnd, msg, wParam, lParam, r))
        return r;
    switch (msg) {
    case win::WM_CREATE:
        if (hooks.music)
            hooks.music(true);
        return 0;
    case win::WM_DESTROY:
        if (hooks.music)
            hooks.music(false);
        win::PostQuitMessage(0);
        return 0;
    case win::WM_PAINT: {
        win::PAINTSTRUCT ps;
        win::BeginPaint(hwnd, &ps);
        if (hooks.present)
            hooks.present(1);
        win::EndPaint(hwnd, &ps);
        return 0;
    }
    case win::WM_CLOSE: {
        bool exitEnabled = hooks.isButtonEnabled && hooks.isButtonEnabled(params.closeRow);
        bool ask = params.closeRule == CloseRule::Always ||
                   (params.closeRule == CloseRule::WhileExitEnabled && exitEnabled) ||
                   (params.closeRule == CloseRule::UnlessRowEnabled && !exitEnabled);
        if (params.closeRule == CloseRule::ExitRequestOnly) {
            if (hooks.setExitRequest)
                hooks.setExitRequest(1);
            return 0;
        }
        if (!ask) {
            ShowBox(hwnd, params.closeRefusal, params.title, kBoxOk | kBoxSetForeground);
            return 0;
        }
        if (hooks.setExitRequest)
            hooks.setExitRequest(0);
        if (ShowBox(hwnd, kReturnQuestion, params.title, kBoxOkCancel | kBoxSetForeground) == kBoxIdOk) {
            win::WINDOWPLACEMENT wp;
            if (hooks.setMaximized && win::GetWindowPlacement(hwnd, &wp)) {
                if (wp.showCmd == win::SW_SHOWNORMAL)
                    hooks.setMaximized(0);
                else if (wp.showCmd == win::SW_SHOWMAXIMIZED)
                    hooks.setMaximized(1);
            }
            if (hooks.setExitRequest)
                hooks.setExitRequest(1);
        }
        return 0;
    }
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
        active = wParam != 0;
        if (hooks.pauseMusic)
            hooks.pauseMusic(!active);
        return 0;
    case win::WM_KEYDOWN:
    case win::WM_KEYUP:
    case win::WM_CHAR:
        if (msg == win::WM_CHAR && (lParam & (1L << 30)))
            return 0; // auto-repeated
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
        if (params.restores && playback.btnPlaybackClient.IsPlaying())
            return 0;
        if (hooks.onTableMouse)
            hooks.onTableMouse(win::GET_X_LPARAM(lParam), win::GET_Y_LPARAM(lParam), msg, wParam, -1);
        return 0;
    default:
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

void ModuleShell::MuteSounds()
{
    mutedSounds = true;
    if (hooks.muteSounds)
        hooks.muteSounds(true);
}

void ModuleShell::UnmuteSounds()
{
    mutedSounds = false;
    if (hooks.muteSounds)
        hooks.muteSounds(false);
}

void ModuleShell::BeginRestore()
{
    savedAnimations = hooks.animations ? hooks.animations() : 0;
    if (hooks.setAnimations)
        hooks.setAnimations(0);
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
    wc.hbrBackground = reinterpret_cast<win::HBRUSH>(static_cast<uintptr_t>(win::COLOR_BTNFACE + 1));
    wc.lpszClassName = kRestoreClass;
    if (!win::RegisterClass(&wc))
        return;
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
    if (hooks.setAnimations)
        hooks.setAnimations(savedAnimations);
    UnmuteSounds();
    bool maximized = hooks.maximized && hooks.maximized() == 1;
    win::ShowWindow(mainWindow, maximized ? win::SW_SHOWMAXIMIZED : win::SW_SHOWNORMAL);
    win::UpdateWindow(mainWindow);
    restoring = false;
    if (restoreText)
        win::DestroyWindow(restoreText);
    if (restoreWindow)
        win::DestroyWindow(restoreWindow);
    restoreText = nullptr;
    restoreWindow = nullptr;
}

void ModuleShell::ModuleShutdown()
{
    if (hooks.writeGameConfig)
        hooks.writeGameConfig();
    if (hooks.freeDrawing)
        hooks.freeDrawing();
}

int ModuleShell::PressButton(int button, win::UINT kind)
{
    if (params.restores) {
        if (int playing = playback.btnPlaybackClient.IsPlaying())
            return playing;
    }
    if (hooks.onTableMouse)
        hooks.onTableMouse(0, 0, kind, 0, button);
    return 0;
}

void ModuleShell::ReplayButton(int button)
{
    if (hooks.onTableMouse)
        hooks.onTableMouse(0, 0, 1, 0, button);
}

} // namespace lumbra
