// The main client application: the globals of the program in one object, the start-up,
// the main loop with its modes, the intro, the lobby's window procedure, input and
// drawing, the options dialog, the quit question and the two ways the program ends.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/BitmapFont.h"
#include "lumbra/framework/ButtonTable.h"
#include "lumbra/framework/Buttons.h"
#include "lumbra/framework/Dib.h"
#include "lumbra/framework/HitMap.h"
#include "lumbra/framework/MciMusic.h"
#include "lumbra/framework/Palette.h"
#include "lumbra/framework/Settings.h"
#include "lumbra/framework/StatusLine.h"
#include "lumbra/framework/WindowTitle.h"
#include "lumbra/mainclient/Lobby.h"
#include "lumbra/mainclient/ModuleLinkSide.h"
#include "lumbra/mainclient/ModuleList.h"
#include "lumbra/mainclient/PictureCache.h"
#include "platform/kernel/types.h"
#include "platform/win/user_types.h"

namespace lumbra::mainclient {

inline constexpr const char* kMainTitle = "Lumbra Rududa";
inline constexpr const char* kBoxTitle = "Rududa";
inline constexpr const char* kSheetFile = "res\\Data.bmp";
inline constexpr const char* kHitMapFile = "res\\BtnData.bmp";
inline constexpr const char* kMusicFile = "games\\midi\\casino01.mid";
inline constexpr const char* kWelcomeWave = "games\\wav\\welcome.wav";
inline constexpr const char* kButtonWave = "games\\wav\\button.wav";
inline constexpr const char* kHelpFile = "LBCasino.hlp";
inline constexpr int kPictureW = 640, kPictureH = 480;
inline constexpr win::UINT kTimerPeriodMs = 12;
inline constexpr win::DWORD kFrameMs = 20, kMaxLateMs = 40, kIdleSleepMs = 6;
inline constexpr int kAcceleratorTable = 103;
inline constexpr int kHelpCommand = 104;
inline constexpr int kOptionsDialog = 106;
inline constexpr int kHandCursor = 129;
inline constexpr std::size_t kPendingErrorMax = 255;

class MainClient {
public:
    MainClient();
    MainClient(const MainClient&) = delete;
    MainClient& operator=(const MainClient&) = delete;

    // The one application of the process (the window procedures' way back to it).
    static MainClient* Current();

    int WinMain(win::HINSTANCE instance, const char* commandLine, int showCommand);
    int AppSetup(int showCommand);
    int SetupApplication();
    int CreateMainWindow();
    int RemapMainBitmaps();
    int RunMainLoop();
    int MainStep();
    void FrameTick();
    // The one end of the program, however its loop ended (the quit question, the
    // watchdog's boxes, a lost link, WM_QUIT from a lost display or a signal): the pending
    // error, the music, the sounds, the timer, the window with the help, the links, the
    // settings and main.cfg, while the layers below are alive.
    void EndProgram();
    void AppShutdown();

    // The intro and the OFFLINE session: intro, links, module list, lobby.
    int SessionStep();
    void BuildIntroWindow();
    void DrawIntro();
    int RunIntroWindow();
    void IntroTick();
    // The ONLINE road's entry: for now only a box saying that it is not available.
    void StartOnlineRoad();

    win::LRESULT HandleLinkMessage(win::HWND window, win::UINT message, win::WPARAM wParam,
                                   win::LPARAM lParam);
    win::LRESULT DefaultWndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    win::LRESULT IntroWndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    win::LRESULT LobbyWndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    void OnLobbyMouse(int x, int y, win::UINT message, win::WPARAM wParam);
    void OnLobbyCommand(int row);
    win::INT_PTR OptionsDlgProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    int ConfirmQuit();
    void OpenOptions();
    void OnMainDestroy(win::HWND window);
    void RestoreMainWindow();
    void SaveWindowPlacement();
    int SetDisplayMode(int width, int height, int restore);
    void PaintBorders(const win::PAINTSTRUCT& paint);
    void ShowErrorBox(const char* text, const char* caption);

    // The lobby's drawing.
    void SwitchToLobby();
    void UpdateLobbyButtons();
    void DrawButtons();
    void DrawButton(int row, int state);
    void SetButtonCursor();
    void DrawSlotPicture(int slot);
    void DrawGamePicture(int index, int slot);
    void AnimateScrollArrows();
    void DrawClippedText(int x, int y, int width, const char* text);
    void ShowAccountMode();
    void ShowNews();
    void PlayWave(const char* file);
    void ShowBalance();

    ModuleLinkSide& Link() { return link; }
    int Mode() const { return link.mode; }

private:
    void SetMode(int mode) { link.mode = mode; }
    void SetProc(win::WNDPROC proc);
    void PresentAll();
    void FillBlack();
    int NearestColour(win::COLORREF colour) const;
    void SetPendingError(const char* text);
    void ShowPendingError();
    void Music(bool on);
    void RealizePalette(bool foreground);
    void IntroMouse(int x, int y, win::UINT message, win::WPARAM wParam);
    void DrawIntroButton(const layout::IntroButton& button, bool pressed);

    win::HINSTANCE instance = nullptr;
    win::HWND mainWindow = nullptr;
    win::HDC dc = nullptr;
    win::HACCEL accelerators = nullptr;
    win::UINT_PTR timerId = 0;
    win::HCURSOR handCursor = nullptr;

    Dib sheet;
    Dib panel;
    std::unique_ptr<HitMap> hitMap;
    BackBuffer buffer;
    Palette palette;
    MciMusic music;
    WindowTitle title;
    CasinoCfg cfg;
    ModuleList modules;
    LobbyButtons lobby;
    std::array<ButtonRow, layout::kLobbyRows> rows{};
    Buttons buttons;
    BitmapFont font;
    StatusLine status;
    PictureCache cache;
    ModuleLinkSide link;

    int buttonKey = 0;
    int panelColour = 0;
    std::string pendingError;
    win::POINT origin{0, 0};
    win::DWORD frameClock = 0;
    win::DWORD introClock = 0;
    int pressedRow = 0;
    int lastHoverRow = 0;
    std::array<int, 2> arrowCounter{0, 2};
    std::array<bool, 2> arrowDrawn{false, false};
    bool lobbyShown = false;
    // The intro's choice.
    bool introChosen = false;
    int introPressed = 0;
    bool introShown = false;
    bool displayModeChanged = false;
    bool setupReadCfg = false;
};

} // namespace lumbra::mainclient
