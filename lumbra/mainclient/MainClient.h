// The main client application: the globals of the program in one object, the start-up,
// the main loop with its modes, the intro, the lobby's window procedure, input and
// drawing, the options dialog, the quit question and the two ways the program ends.
#pragma once

#include <array>
#include <functional>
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
#include "lumbra/mainclient/ControlSet.h"
#include "lumbra/mainclient/Lobby.h"
#include "lumbra/mainclient/LoginRecord.h"
#include "lumbra/mainclient/ModuleLinkSide.h"
#include "lumbra/mainclient/ModuleList.h"
#include "lumbra/mainclient/PictureCache.h"
#include "lumbra/mainclient/ServerSession.h"
#include "lumbra/mainclient/UserRecord.h"
#include "platform/kernel/types.h"
#include "platform/win/user_types.h"

namespace lumbra::mainclient {

inline constexpr const char* kMainTitle = "Lumbra Rududa";
inline constexpr const char* kBoxTitle = "Rududa";
inline constexpr const char* kSheetFile = "res\\Data.bmp";
inline constexpr const char* kHitMapFile = "res\\BtnData.bmp";
inline constexpr const char* kMusicFile = "games\\midi\\casino01.mid";
inline constexpr const char* kWelcomeWave = "games\\wav\\welcome.wav";
inline constexpr const char* kHelpFile = "LBCasino.hlp";
inline constexpr int kPictureW = 640, kPictureH = 480;
inline constexpr win::UINT kTimerPeriodMs = 12;
inline constexpr win::DWORD kFrameMs = 20, kMaxLateMs = 40, kIdleSleepMs = 6;
inline constexpr int kAcceleratorTable = 103;
inline constexpr int kHelpCommand = 104;
inline constexpr int kOptionsDialog = 106;
inline constexpr int kHandCursor = 129;
inline constexpr std::size_t kPendingErrorMax = 255;

class InfoPanel;

// The connect window's state.
struct ConnectState {
    bool shown = false;
    int32_t tickCount = 0;
    int32_t dotCount = 0;
    bool abortRequested = false;
    bool pingOk = false;
    int32_t pingState = 0; // 0 idle, 1 composed, 2 sent, 3 failed, 4 done
    std::string pingError;
    win::DWORD lastTick = 0;
};

// The box text of a protocol error: "CLIENT: " and the text, the held packet's ERRORMSG
// after "SERVER: " on a line of its own, at most 299 characters.
std::string ProtocolErrorText(const char* text, MessageChannel& channel);

// A push button of the server screens: 83 wide, the looks of the layout.
int AddPushButton(ControlSet& set, int id, layout::Point at, const layout::ButtonLooks& looks,
                  int height = layout::kPushButtonH);

// A mouse message's point: the signed low and high words of lParam.
int LowWord(win::LPARAM v);
int HighWord(win::LPARAM v);

class MainClient {
public:
    MainClient();
    MainClient(const MainClient&) = delete;
    MainClient& operator=(const MainClient&) = delete;

    // The one application of the process (the window procedures' way back to it).
    static MainClient* Current();

    int WinMain(win::HINSTANCE instance, const char* commandLine, int showCommand);
    // WinMain's start: the balance, the hooks, the socket messages and AppSetup; 1 when
    // the program may run (the screens tool starts here too).
    int Start(win::HINSTANCE instance, int showCommand);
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

    // The intro (the server session runs it).
    void BuildIntroWindow();
    void DrawIntro();
    int RunIntroWindow();
    void IntroTick();
    ServerSession& Session() { return session; }
    ModuleList& Modules() { return modules; }

    // --- the modal screens ---
    // How a screen's procedure differs from the common table.
    struct ScreenTraits {
        bool asksOnClose = true; // WM_CLOSE asks "Do you really want to quit?"
        bool mouse = true;       // mouse messages go to the set
    };
    // The common table of every screen's window procedure, after the link handler: true
    // when it took the message (its result in `result`); a button clicked in `click`.
    bool ScreenMessage(ControlSet& set, const ScreenTraits& traits, win::HWND window, win::UINT message,
                       win::WPARAM wParam, win::LPARAM lParam, win::LRESULT& result, int& click);
    // The nested loop of every screen: each pass a message (WM_QUIT: the pending error,
    // the set cleared, AppShutdown, -2), the screen's end test (non-zero ends the loop
    // with it), the watchdog where asked, the screen's tick and the TAB step.
    int ModalLoop(ControlSet& set, const std::function<int()>& endTest, const std::function<void()>& tick,
                  bool watchdog);
    // At most every 20 ms the changed picture, then the fields over it when anything changed.
    void ScreenTick(ControlSet& set, win::DWORD& lastTick);

    // --- the connect window ---
    void InstallConnectProc();
    int BuildConnectWindow();
    void PrepareConnectWindow();
    // 1 connected and "ping" answered ok, -1 aborted or failed, -2 quit or "ping" failed.
    int RunConnectWindow();
    int IsConnectWindowShown() const;
    int ConnectShownLongEnough() const;
    void CloseConnectWindow();
    int CheckServerConnect();
    int PingStep();
    void ConnectTick();
    void AnimateConnectWindow();
    win::LRESULT ConnectWndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    const ConnectState& Connect() const { return connect; }

    // --- the info boxes ---
    // 14 accepted, 13 declined (also when the box could not be built), -2 on WM_QUIT.
    int ShowAcceptBox(const char* text, const char* heading);
    // 42 yes, 43 no, -2 on WM_QUIT; 1 after the plain box when it could not be built.
    int ShowQuestionBox(const char* text);

    // --- the server's errors ---
    void ShowProtocolError(const char* text, MessageChannel& channel);
    // The held packet's ERRORMSG, at most 300 characters, kept until the next call; null
    // when there is none.
    const char* GetServerErrorText(MessageChannel& channel);

    // --- the login window ---
    int BuildLoginWindow(LoginRecord& record);
    // 1 with the record's result, -1 the server connection closed or mode 0, -2 quit.
    int RunLoginWindow(LoginRecord& record);
    void ShowLoginPanel();
    void CloseLoginWindow();
    win::LRESULT LoginWndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

    // --- the password-change window ---
    // The record emptied and the window's set cleared.
    void ResetPasswordChange(PasswordChange& record);
    int BuildPasswordWindow(PasswordChange& record);
    int RunPasswordWindow(PasswordChange& record);
    void ShowPasswordPanel();
    void ClosePasswordWindow();
    void ReadPasswordFields(PasswordChange& record);
    win::LRESULT PasswordWndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

    // --- the user window (mode 1 new user, 2 user information) ---
    void ResetUserRecord(UserRecord& record);
    int BuildUserWindow(UserRecord& record, int mode);
    int RunUserWindow(UserRecord& record);
    void FillCountryList(UserRecord& record);
    void ShowUserPanel();
    void CloseUserWindow();
    void ShowAddressNotice();
    void ReadUserFields(UserRecord& record);
    win::LRESULT UserWndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

    LoginRecord& Login() { return loginRecord; }
    PasswordChange& Password() { return passwordChange; }
    UserRecord& User() { return userRecord; }
    ControlSet& UserControls() { return userControls; }

    win::HWND Window() const { return mainWindow; }
    const BackBuffer& Buffer() const { return buffer; }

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
    friend class InfoPanel;
    friend class ServerSession;
    int ShowInfoBox(const std::string& text, int fallback, bool question);
    // The screens with input fields.
    void ComposePanel(const layout::Rect& source, const layout::Point& at, bool keyed);
    void ShowPanel(ControlSet& set, const layout::Point& at, const layout::Rect& size);
    // True when the control was added; else its failure text in a "FATAL ERROR" box.
    bool Built(int added, const char* failure);
    // A window field into the record: none gives `missing`, a text that does not fit
    // `tooLong`; either leaves the record's field empty.
    void ReadField(const char* text, const std::function<int(const char*)>& store, const char* missing,
                   const char* tooLong);
    // Panel, controls shown, then the loop until the record's result (1), a closed
    // connection or mode 0 (-1), or quit (-2); `shown` runs once the fields show.
    int RunFieldScreen(ControlSet& set, const std::function<void()>& show, const std::function<int()>& result,
                       const std::function<void()>& shown);
    void LoginFromFields();
    void SetMode(int mode) { link.mode = mode; }
    void SetProc(win::WNDPROC proc);
    void PresentAll();
    void FillBlack();
    int NearestColour(win::COLORREF colour) const;
    win::COLORREF NearestRgb(win::COLORREF colour) const;
    void SetPendingError(const char* text);
    void ShowPendingError();
    void Music(bool on);
    void RealizePalette(bool foreground);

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
    // The kit's view of this program; the screens' sets live as long as the program.
    KitHost kit;
    ControlSet introControls{kit};
    ControlSet connectControls{kit};
    ConnectState connect;
    std::string serverErrorText;
    LoginRecord loginRecord;
    PasswordChange passwordChange;
    UserRecord userRecord;
    ControlSet loginControls{kit};
    ControlSet passwordControls{kit};
    ControlSet userControls{kit};
    // The records the open window works on.
    LoginRecord* loginTarget = nullptr;
    PasswordChange* passwordTarget = nullptr;
    UserRecord* userTarget = nullptr;
    bool enterDown = false; // the login window saw Enter go down
    ServerSession session{*this};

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
    bool shutDown = false;
    bool displayModeChanged = false;
    bool setupReadCfg = false;
};

} // namespace lumbra::mainclient
