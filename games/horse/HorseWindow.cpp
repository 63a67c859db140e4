/*
 * Connects the window system to the game: menu commands, clicks and typed characters go straight
 * to the rules, which draw and play sounds through screen_. The first paint does more than draw:
 * it checks the system version, lets the rules prepare and draw the screen, runs a timed intro
 * race and loads the sounds. The intro's length later decides whether races pause. CanClose is
 * where pictures, help and sounds are let go.
 */
#include "games/horse/HorseWindow.h"

#include "games/horse/HorseCommands.h"
#include "games/horse/horse_layout.h"
#include "platform/ui/help.h"

namespace horse {

// The rules' box styles and answers are the system's own.
static_assert(MB_OK == win::MB_OK && MB_YESNO == win::MB_YESNO);
static_assert(IDOK == win::IDOK && IDYES == win::IDYES && IDNO == win::IDNO);

namespace {
constexpr win::DWORD kVersion95Minor = 95;
constexpr win::COLORREF kLoadingInk = win::RGB(255, 255, 255);
constexpr int32_t kGallopFrames = 4;
constexpr HorseSound kAfterIntro[] = {HorseSound::Million, HorseSound::StrtGate, HorseSound::TheyOff,
                                      HorseSound::Inquiry, HorseSound::Official};
} // namespace

OWL_BEGIN_RESPONSE_TABLE(THorseWindow, owl::TFrameWindow)
OWL_COMMAND_RANGE(CM_PLAYER1, CM_ABOUT, CmCommand)
OWL_WM_LBUTTONDOWN
OWL_WM_CHAR
OWL_END_RESPONSE_TABLE

THorseWindow::THorseWindow(owl::TWindow* parent, const char* title, std::unique_ptr<DrawSource> draws)
    : owl::TFrameWindow(parent, title), screen_(*this, pictures_, sounds_), rules_(screen_, std::move(draws))
{
    // The screen is built before the rules because they hold a reference to it, so it gets their
    // state only here.
    screen_.SetState(rules_.State());
    AssignMenu(kMainMenuId);
    Attr.X = 0;
    Attr.Y = 0;
    Attr.W = win::GetSystemMetrics(win::SM_CXSCREEN);
    Attr.H = win::GetSystemMetrics(win::SM_CYSCREEN);
    pictures_.Load();
}

THorseWindow::~THorseWindow() = default;

const char* THorseWindow::GetClassName()
{
    return "THorseWindow";
}

void THorseWindow::GetWindowClass(win::WNDCLASS& wc)
{
    owl::TFrameWindow::GetWindowClass(wc);
    wc.hIcon = win::LoadIcon(win::detail::ProcessInstance(), "ICON_1");
}

bool THorseWindow::VersionSupported()
{
    // The low byte is the major version, the next one the minor: 0x5F03 is 3.95 and passes, 0x0A03
    // is 3.10 and does not.
    win::DWORD v = win::GetVersion();
    win::DWORD major = v & 0xff, minor = (v >> 8) & 0xff;
    return major >= 4 || (major == 3 && minor >= kVersion95Minor);
}

void THorseWindow::Paint(owl::TDC&, bool, owl::TRect&)
{
    if (!VersionSupported()) {
        // Must be cleared before CanClose, which then releases everything without asking whether
        // to quit.
        versionPassed_ = false;
        MessageBox("This version is for Windows 95 only\n"
                   "For Windows 3.1, ask your dealer for the 16-bit edition of Hoofrun.\n"
                   "Questions go to the support address printed on your Hoofrun package.",
                   "Windows 95 version", win::MB_OK);
        CanClose();
        Destroy();
        return;
    }
    // Clears the bets and rolls new odds while no race is set up, draws the whole
    // screen and highlights the selected player.
    rules_.OnPaint();
    if (!rules_.State().introPending)
        return;
    // Only the two sounds the intro plays are loaded before it; the others wait until it is over.
    sounds_.Load(HorseSound::Val1);
    sounds_.Load(HorseSound::Gallops);
    rules_.SetIntroDuration(RunIntro());
    sounds_.Stop();
    constexpr std::string_view kLoading = "Loading sound files...";
    screen_.WriteText(layout::kLoadingText.x, layout::kLoadingText.y, kLoading, kLoadingInk);
    for (HorseSound s : kAfterIntro)
        sounds_.Load(s);
    screen_.EraseText(layout::kLoadingText.x, layout::kLoadingText.y, kLoading);
}

int32_t THorseWindow::RunIntro()
{
    // Taken before Val1 plays to its end, so with voices on the measured length includes that
    // sound.
    win::DWORD start = win::GetTickCount();
    HorseValues x{}, frame{};
    std::array<bool, kHorses + 1> finished{};
    for (int32_t h = 1; h <= kHorses; ++h) {
        x[h] = layout::kStartX;
        frame[h] = 1;
    }
    if (rules_.State().voicesOn) {
        screen_.PlaySound(HorseSound::Val1, PlayMode::Sync);
        screen_.PlaySound(HorseSound::Gallops, PlayMode::Loop);
    }
    int32_t finishedCount = 0;
    for (int32_t draw = 1; finishedCount < kPlaces; ++draw) {
        int32_t h = rules_.Draw() % kHorses + 1;
        // Tested before the finished check, so draws that move no horse also bring the next pause
        // nearer.
        if (draw % layout::kIntroWaitEvery == 0)
            screen_.Wait(layout::kIntroWaitMs);
        if (finished[h])
            continue;
        screen_.EraseHorse(h, x[h]);
        frame[h] = frame[h] % kGallopFrames + 1;
        x[h] += layout::kIntroStep;
        screen_.DrawHorse(h, frame[h], x[h]);
        if (x[h] >= layout::kIntroFinishX) {
            finished[h] = true;
            ++finishedCount;
        }
    }
    // Unsigned subtraction stays right when the tick count wraps past zero during the intro.
    return static_cast<int32_t>(win::GetTickCount() - start);
}

bool THorseWindow::CanClose()
{
    // Only an explicit No keeps the window open; it must return before the releases, as the game
    // goes on using what they free.
    if (versionPassed_ && MessageBox("Do you want to quit?", "Quit", win::MB_YESNO) == win::IDNO)
        return false;
    pictures_.Release();
    win::WinHelp(GetHandle(), kHelpFile.data(), win::HELP_QUIT, 0);
    sounds_.Release();
    return true;
}

void THorseWindow::CmCommand(win::UINT id)
{
    rules_.OnCommand(static_cast<int32_t>(id));
}

void THorseWindow::EvLButtonDown(win::UINT, owl::TPoint& point)
{
    rules_.EvLButtonDown(point.x, point.y);
}

void THorseWindow::EvChar(win::UINT key, win::UINT, win::UINT)
{
    rules_.EvChar(static_cast<char>(key));
}

} // namespace horse
