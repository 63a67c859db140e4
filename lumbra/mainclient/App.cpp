// Start-up, the main loop and the ends of the program.
#include <cstring>

#include "lumbra/framework/Boxes.h"
#include "lumbra/framework/MainClientNames.h"
#include "lumbra/framework/Random.h"
#include "lumbra/framework/SystemInfo.h"
#include "lumbra/framework/WindowPlace.h"
#include "lumbra/mainclient/InstallPath.h"
#include "lumbra/mainclient/MainCfg.h"
#include "lumbra/mainclient/MainClient.h"
#include "lumbra/mainclient/Report.h"
#include "lumbra/mainclient/Resources.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/media/playsound.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/win/activation.h"
#include "platform/win/desktop.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/timer.h"
#include "platform/win/user.h"
#include "platform/win/window.h"

namespace lumbra::mainclient {

namespace {

// Window procedures are plain functions, so they find the application object here. It stays null
// until the constructor ends, and DefaultProc then falls back to the system's handling.
MainClient* gApp = nullptr;

win::LRESULT DefaultProc(win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp)
{
    return gApp ? gApp->DefaultWndProc(w, m, wp, lp) : win::DefWindowProc(w, m, wp, lp);
}

// Given to SetBoxFunction at the top of Start, ahead of the first box that set-up may need to
// show.
int PlatformBox(win::HWND owner, const char* text, const char* caption, win::UINT type)
{
    return win::MessageBox(owner, text, caption, type);
}

} // namespace

MainClient::MainClient()
    : status(buffer, &sheet, font, buttons,
             StatusLineLayout{layout::kStatusText.x, layout::kStatusText.y, layout::kStatusWidth,
                              layout::kStatusHeight, layout::kModeText.x, layout::kModeWidth}),
      cache([this](Dib& picture, const char* path) {
          // A picture counts as loaded only if its colours also map to the palette. The palette is
          // read when the cache loads something, not when this lambda is made.
          return picture.Load(path) && picture.MapToPalette(palette) ? 1 : 0;
      })
{
    for (int i = 0; i < layout::kLobbyRows; ++i) {
        const layout::ButtonRow& r = layout::kLobbyButtons[static_cast<std::size_t>(i)];
        rows[static_cast<std::size_t>(i)] = {
            r.kind,     r.x,        r.y, r.disabledX, r.disabledY,      r.enabledX, r.enabledY,
            r.pressedX, r.pressedY, r.w, r.h,         r.enabledAtStart, 0,          0};
    }
    buttons.SetTable(rows);
    buttons.Attach(&buffer, &sheet);
    font = FontFromCells(layout::kFontCells, layout::kFontLineHeight);
    // The kit keeps pointers into this object and lambdas that capture it, so it must not outlive
    // the object. Its window and hand cursor are filled in later by CreateMainWindow.
    kit.origin = &origin;
    kit.buffer = &buffer;
    kit.sheet = &sheet;
    kit.font = &font;
    kit.playWave = [this](const char* file) { PlayWave(file); };
    kit.nearestColour = [this](win::COLORREF colour) { return NearestColour(colour); };
    kit.presentAll = [this] { PresentAll(); };
    gApp = this;
}

MainClient* MainClient::Current()
{
    return gApp;
}

// Keeps the text for ShowPendingError instead of opening a box on the spot. A later call replaces
// an earlier text, and the size limit includes the "Error:" prefix.
void MainClient::SetPendingError(const char* text)
{
    pendingError = std::string("Error:\n") + text;
    if (pendingError.size() > kPendingErrorMax)
        pendingError.resize(kPendingErrorMax);
}

void MainClient::ShowPendingError()
{
    // The box has no owner, because set-up can fail before the main window exists.
    if (!pendingError.empty())
        Box(nullptr, pendingError.c_str(), kBoxTitle, win::MB_OK | win::MB_ICONSTOP | win::MB_SETFOREGROUND);
    // Shown once, whichever loop met the end first.
    pendingError.clear();
}

void MainClient::ShowErrorBox(const char* text, const char* caption)
{
    Box(mainWindow, text, caption, win::MB_OK | win::MB_ICONSTOP | win::MB_SETFOREGROUND);
}

int MainClient::WinMain(win::HINSTANCE inst, const char*, int showCommand)
{
    // A failed Start has done its own clean-up, so EndProgram is not called for it.
    if (!Start(inst, showCommand))
        return 0;
    ScanModules(modules);
    // MAINCOMMUNICATE is the mode in which MainStep drives the session, so the module scan is
    // finished before the loop can take its first session step.
    SetMode(MAINCOMMUNICATE);
    WriteInstallPath();
    const int result = RunMainLoop();
    EndProgram();
    return result;
}

int MainClient::Start(win::HINSTANCE inst, int showCommand)
{
    SetBoxFunction(PlatformBox);
    link.account.SetBalance(kDefaultBalance);
    link.account.SetBalance(ReadMainCfg());
    link.serverMode = OFFLINE;
    link.fromMainClient2ClientState = MAINCLIENT2CLIENTNOTCONNECTED;
    pendingError.clear();
    instance = inst;
    win::SetCursor(win::LoadCursor(nullptr, win::IDC_WAIT));
    // The link acts on the window, music, title and session through these hooks. They are in place
    // before its socket messages are registered below.
    link.hooks.restoreMainWindow = [this] { RestoreMainWindow(); };
    link.hooks.switchToLobby = [this] { SwitchToLobby(); };
    link.hooks.showAccountMode = [this] { ShowAccountMode(); };
    link.hooks.hideMainWindow = [this] {
        win::ShowWindow(mainWindow, win::SW_HIDE);
        win::UpdateWindow(mainWindow);
    };
    link.hooks.checkMusic = [this] {
        // The setting is tested at each call, so a change made while running counts from the next
        // check on.
        if (cfg.midiMusic == 1)
            music.Check(mainWindow, kMusicFile);
    };
    link.hooks.serverEvent = [this](int code) { title.BusyEventCallback(code); };
    link.hooks.onlineModuleLeft = [this] {
        session.SetState(kSessionAccountSum);
        session.SetChoice(-1);
    };
    link.hooks.loginName = [this] { return loginRecord.Login(); };
    link.restoreAndShowError = [this](const char* text, const char* caption) {
        RestoreMainWindow();
        ShowErrorBox(text, caption);
    };
    if (!link.RegisterSocketMessages())
        return 0;
    SetBeforeLaunchHook([this] {
        SaveWindowPlacement();
        if (cfg.midiMusic == 1)
            music.Close();
    });

    // AppSetup returns 0 both for real failures and for its early exits. Only a failure leaves a
    // pending text, so ShowPendingError stays silent for the others.
    if (!AppSetup(showCommand)) {
        ShowPendingError();
        // The early exits (another copy, too few colours) leave Rududa.cfg alone.
        if (setupReadCfg)
            AppShutdown();
        return 0;
    }
    win::SetCursor(win::LoadCursor(nullptr, win::IDC_ARROW));
    return 1;
}

// Takes things down in order of dependence: the error box first, then sound, the timer and the
// window, then the channels and the settings, and the relay last.
void MainClient::EndProgram()
{
    ShowPendingError();
    music.Close();
    // A null sound name stops a wave that is still playing.
    win::PlaySound(nullptr, nullptr, 0);
    // The timer belongs to the window, so it is stopped while the handle can still be valid.
    if (timerId) {
        win::KillTimer(mainWindow, timerId);
        timerId = 0;
    }
    // A window still there (the watchdog's boxes, a lost link) goes as on a quit: its
    // place is kept and the help window closed.
    if (mainWindow && win::IsWindow(mainWindow))
        win::DestroyWindow(mainWindow);
    mainWindow = nullptr;
    link.ClientChannel().Close();
    link.ServerChannel().Close();
    AppShutdown();
    // The balance is stored only while offline; one from an online session is not written to the
    // main configuration.
    if (link.serverMode == OFFLINE)
        WriteMainCfg(link.account.GetBalance());
    link.StopRelay();
}

int MainClient::AppSetup(int)
{
    // A window of this class means another copy is running. It is brought forward, restored first
    // if minimised, and this copy ends without a message.
    if (win::HWND other = win::FindWindow(MainClientWindowClass, nullptr)) {
        if (win::IsIconic(other))
            win::ShowWindow(other, win::SW_RESTORE);
        win::SetForegroundWindow(other);
        return 0;
    }
    SystemInfo info;
    ReadSystemInfo(info);
    // 8 bits a pixel is 2 to the power of 8 = 256 colours, the least the palette drawing needs.
    if (info.bitsPerPixel < 8) {
        Box(nullptr,
            "This game requires 256 colors or more\n Change to a display mode with 256 colors or more",
            "Info", win::MB_OK | win::MB_ICONSTOP | win::MB_SETFOREGROUND);
        return 0;
    }
    ReadCasinoCfg(cfg, 1);
    // From here on a failed start also runs AppShutdown.
    setupReadCfg = true;
    // Every later failure stores its text and returns 0; Start shows the text.
    auto fail = [this](const char* text) {
        SetPendingError(text);
        return 0;
    };
    if (!SetupApplication())
        return fail("Failed to setup application!");
    // The sheet comes first because both the buffer and the palette are made from it.
    if (!sheet.Load(kSheetFile))
        return fail("Failed to load the bitmap data!");
    hitMap = LoadHitMap(kHitMapFile);
    if (!hitMap)
        return fail("Failed to load button data");
    if (!buffer.Create(nullptr, &sheet, kPictureW, kPictureH))
        return fail("Failed to setup buffers!");
    if (!palette.CreateFromDib(sheet))
        return fail("Unable to create the palette!");
    buffer.SetPictureOrigin(0, 0);
    if (!CreateMainWindow())
        return fail("Failed to setup the windows!");
    // Needs the device context that CreateMainWindow has just obtained.
    palette.Realize(dc);
    // The panel must exist before RemapMainBitmaps, which maps it to the palette and fills it.
    panel.Create(kPictureW, kPictureH);
    if (!RemapMainBitmaps())
        return fail("Unable to remap bitmaps!");
    RealizePalette(true);
    buffer.Refresh(kRefreshSprites | kRefreshBackground);
    FillBlack();
    win::ShowWindow(mainWindow, cfg.maximized == 1 ? win::SW_SHOWMAXIMIZED : win::SW_SHOWNORMAL);
    win::UpdateWindow(mainWindow);
    // The intro has to be on the screen before the welcome wave, since that call blocks until the
    // sound ends.
    DrawIntro();
    PresentAll();
    // The welcome plays whatever the sound switch says, and set-up waits for it.
    win::PlaySound(kWelcomeWave, nullptr, win::SND_FILENAME | win::SND_SYNC | win::SND_NODEFAULT);
    Music(true);
    return 1;
}

int MainClient::SetupApplication()
{
    // Installed ahead of the first load by resource number, which is the accelerator table on the
    // next line.
    win::SetResourceTable(&MainClientResources());
    accelerators = win::LoadAccelerators(instance, win::MAKEINTRESOURCE(kAcceleratorTable));
    if (!accelerators)
        return 0;
    Randomize();
    return 1;
}

int MainClient::CreateMainWindow()
{
    win::WNDCLASS wc;
    // CS_OWNDC gives the window a device context of its own, so the one taken below can be kept in
    // dc with its palette selected.
    wc.style = win::CS_HREDRAW | win::CS_VREDRAW | win::CS_OWNDC;
    // Only the starting procedure: each screen puts in its own through SetProc.
    wc.lpfnWndProc = DefaultProc;
    wc.cbWndExtra = 32;
    wc.hInstance = instance;
    wc.lpszClassName = MainClientWindowClass;
    if (!win::RegisterClass(&wc)) {
        Box(nullptr, "Can't register window class", "windows internal error", win::MB_OK);
        return 0;
    }
    const int screenW = win::GetSystemMetrics(win::SM_CXSCREEN);
    const int screenH = win::GetSystemMetrics(win::SM_CYSCREEN);
    // The frame and caption are added so that the client area comes out at picture size.
    int w = kPictureW + 2 * win::GetSystemMetrics(win::SM_CXFRAME);
    int h = kPictureH + 2 * win::GetSystemMetrics(win::SM_CYFRAME) + win::GetSystemMetrics(win::SM_CYCAPTION);
    // With its frame the window would not fit, so it takes the bare picture size.
    if (w >= screenW || h >= screenH) {
        w = kPictureW;
        h = kPictureH;
    }
    // A screen no taller than the picture gets a popup without a frame.
    win::DWORD style =
        win::WS_CLIPCHILDREN | (screenH > kPictureH ? win::WS_OVERLAPPEDWINDOW : win::WS_POPUP);
    if (cfg.maximized == 1)
        style |= win::WS_MAXIMIZE;
    // Windows sends messages during this call, so DefaultWndProc can run before mainWindow is
    // assigned.
    mainWindow = win::CreateWindowEx(0, MainClientWindowClass, kMainTitle, style, (screenW - w) / 2,
                                     (screenH - h) / 2, w, h, nullptr, nullptr, instance, nullptr);
    if (!mainWindow)
        return 0;
    kit.mainWindow = mainWindow;
    title.SetWindow(mainWindow);
    title.SetTitle(mainWindow, "%s", kMainTitle);
    // The origin is the picture's top left corner in the client area. The presenting calls use it,
    // and the kit points to it.
    CenterPicture(mainWindow, origin, kPictureW, kPictureH);
    dc = win::GetDC(mainWindow);
    if (!dc)
        return 0;
    timerId = win::SetTimer(mainWindow, 1, kTimerPeriodMs, nullptr);
    handCursor = win::LoadCursor(instance, win::MAKEINTRESOURCE(kHandCursor));
    if (!handCursor)
        handCursor = win::LoadCursor(nullptr, win::IDC_HAND);
    buttons.SetHandCursor(handCursor);
    kit.handCursor = handCursor;
    return 1;
}

// Maps the bitmaps to the palette and then reads the key colours from fixed pixels. The order
// matters: mapping can change pixel values, so a key read earlier could name the wrong colour.
int MainClient::RemapMainBitmaps()
{
    if (!sheet.MapToPalette(palette) || !panel.MapToPalette(palette))
        return 0;
    font.key = ReadFontKey(sheet, font);
    const uint8_t* key = sheet.PixelAddress(layout::kButtonKeyPixel.x, layout::kButtonKeyPixel.y);
    const uint8_t* pan = sheet.PixelAddress(layout::kPanelColourPixel.x, layout::kPanelColourPixel.y);
    if (!key || !pan)
        return 0;
    buttonKey = *key;
    panelColour = *pan;
    buttons.SetSpriteKey(buttonKey);
    panel.Fill(0, 0, kPictureW, kPictureH, panelColour);
    buffer.Refresh(kRefreshSprites | kRefreshBackground);
    return 1;
}

int MainClient::NearestColour(win::COLORREF colour) const
{
    // Without a palette the answer is index 0, so a call during early set-up is harmless but not a
    // real match.
    return palette.Handle() ? static_cast<int>(win::GetNearestPaletteIndex(palette.Handle(), colour)) : 0;
}

// Gives the colour the palette really holds for a request, or the request itself when there is no
// palette or the entry can't be read.
win::COLORREF MainClient::NearestRgb(win::COLORREF colour) const
{
    win::PALETTEENTRY entry{};
    if (!palette.Handle() ||
        win::GetPaletteEntries(palette.Handle(), static_cast<win::UINT>(NearestColour(colour)), 1, &entry) !=
            1)
        return colour;
    return win::RGB(entry.peRed, entry.peGreen, entry.peBlue);
}

void MainClient::FillBlack()
{
    buffer.FillRect(0, 0, kPictureW, kPictureH, NearestColour(win::RGB(0, 0, 0)));
}

void MainClient::PresentAll()
{
    if (dc)
        buffer.Present(dc, origin.x, origin.y, kPresentAll);
}

void MainClient::RealizePalette(bool foreground)
{
    if (!dc || !palette.Handle())
        return;
    // The last argument asks for background use, so it is the reverse of foreground.
    win::SelectPalette(dc, palette.Handle(), foreground ? win::FALSE : win::TRUE);
    win::RealizePalette(dc);
}

// Switching on with the music setting off does nothing: it neither starts a tune nor stops one.
// Switching off closes the device whatever the setting.
void MainClient::Music(bool on)
{
    if (on && cfg.midiMusic == 1)
        music.Play(mainWindow, kMusicFile);
    else if (!on)
        music.Close();
}

void MainClient::SetProc(win::WNDPROC proc)
{
    win::SetWindowLongPtr(mainWindow, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(proc));
}

// Each pass takes at most one message, then flushes the channels, does one step for the mode and
// draws a frame if one is due.
int MainClient::RunMainLoop()
{
    win::MSG m;
    while (Mode() != QUITTING) {
        // A pass that handled a message skips the ordinary idle wait, so a full queue is emptied
        // without pauses.
        bool took = false;
        if (win::PeekMessage(&m, nullptr, 0, 0, win::PM_REMOVE)) {
            took = true;
            // PeekMessage hands over WM_QUIT like any other message, so it is tested here and its
            // wParam becomes the exit code.
            if (m.message == win::WM_QUIT)
                return static_cast<int>(m.wParam);
            if (!win::TranslateAccelerator(mainWindow, accelerators, &m)) {
                win::TranslateMessage(&m);
                win::DispatchMessage(&m);
            }
        }
        // The mode is read again because the message just dispatched may have ended the program.
        if (Mode() != QUITTING && link.linksReady == 1 && dc) {
            link.ClientChannel().ClearSleep();
            link.ServerChannel().ClearSleep();
            link.ClientChannel().Flush();
            link.ServerChannel().Flush();
        }
        // The idle pause ends as soon as a message comes: a module's packet (or its wake-up)
        // is relayed at once rather than after the pause.
        if (MainStep() == 1 || (Mode() != MODULERUNNING && timerId != 0 && !took))
            win::MsgWaitForMultipleObjects(0, nullptr, win::FALSE, kIdleSleepMs, win::QS_ALLINPUT);
        if (Mode() == QUITTING)
            return 0;
        // Without a device context the watchdog and the frame are skipped.
        if (!dc)
            continue;
        link.WatchdogTick(win::timeGetTime());
        FrameTick();
    }
    return 0;
}

// Returns 1 to ask the loop for an idle wait. Only RelayStep can do so; the heartbeat runs in
// every mode.
int MainClient::MainStep()
{
    link.HeartbeatStep(win::timeGetTime());
    if (Mode() == MAINCOMMUNICATE)
        session.SessionStep(link.ServerChannel());
    else if (Mode() == MODULERUNNING)
        return link.RelayStep();
    return 0;
}

void MainClient::FrameTick()
{
    const win::DWORD now = win::timeGetTime();
    // Unsigned subtraction stays right when the millisecond counter wraps to zero.
    const win::DWORD passed = now - frameClock;
    if (passed < kFrameMs)
        return;
    // Lateness is carried over to keep the average rate. If a frame were 50 ms and 57 had passed,
    // the clock would be set 7 ms back and the next frame come after 43. The cap prevents a burst
    // of frames after a long stall.
    win::DWORD late = passed - kFrameMs;
    if (late > kMaxLateMs)
        late = kMaxLateMs;
    frameClock = now - late;
    // The status line and arrows move only while waiting for the user, but changed areas are
    // presented in every mode.
    if (Mode() == WAITUSER) {
        status.StatusLineTick();
        AnimateScrollArrows();
    }
    if (dc)
        buffer.Present(dc, origin.x, origin.y, kPresentChanged);
}

} // namespace lumbra::mainclient
