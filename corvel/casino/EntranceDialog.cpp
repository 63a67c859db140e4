/*
 * Drives the entrance window from four timers and the mouse. OnInitDialog draws the background
 * into an offscreen bitmap, which OnPaint copies to the screen, and starts the title, connection
 * and demo timers. The connection timer runs ReachServers once: it asks the dispatcher for the
 * casino server's address, connects there and sets the session's ready flag, without which clicks
 * are ignored. A click on the door starts the zoom timer; ZoomStep enlarges the picture tick by
 * tick and then hands over to the login road, whose code closes the dialog.
 */
#include "corvel/casino/EntranceDialog.h"

#include <cmath>
#include <string>

#include "corvel/casino/Dialogs.h"
#include "corvel/casino/PaletteWindow.h"
#include "corvel/casino/Resources.h"
#include "corvel/casino/wire/SessionTexts.h"
#include "platform/kernel/clock.h"

namespace corvel {

using namespace afx;
namespace L = layout;

namespace {

constexpr UINT_PTR kTitleTimer = 1, kConnectTimer = 2, kDemoTimer = 3, kZoomTimer = 4;

HCURSOR ProgramCursor(int id)
{
    return win::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(id));
}

// The application counts these changes, so each +1 needs a -1 on every way out; ReachServers gives
// it back before it opens a box or ends the dialog.
void WaitCursor(int change)
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(change);
}

} // namespace

// The part shrinks by a twentieth per step and moves 9 pixels further below the centre each time.
// Step 20 gives the whole picture. For 640 x 480 at step 10, t is 0.5: left is 160, top is 90 +
// 120 = 210, and the size is 320 x 240, so the part ends at 480, 450.
L::Rect ZoomSource(int zoomStep, int width, int height)
{
    const double t = zoomStep * 0.05;
    const int left = static_cast<int>(std::trunc((1 - t) * width * 0.5));
    const int top = 9 * (20 - zoomStep) - static_cast<int>(std::trunc((1 - t) * height * -0.5));
    const int w = static_cast<int>(std::trunc(t * width));
    const int h = static_cast<int>(std::trunc(t * height));
    return {left, top, left + w, top + h};
}

BEGIN_MESSAGE_MAP(EntranceDialog, CDialog)
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_TIMER()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
ON_BN_CLICKED(res::kDoorButton, OnDoor)
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

EntranceDialog::EntranceDialog(CasinoSession& session, CWnd* lobby)
    : CDialog(res::kEntranceDialog, lobby), s_(session), lobby_(lobby)
{
    icon_ = win::LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(L::kIcon));
}

EntranceDialog::~EntranceDialog()
{
    // Needed only if OnDestroy has not run, since that clears the pointer. The bitmap must leave
    // the device context before either is destroyed.
    if (oldOffscreen_)
        offscreen_.SelectObject(oldOffscreen_);
}

BOOL EntranceDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetIcon(icon_, TRUE);
    SetIcon(icon_, FALSE);
    s_.music.Set(std::make_unique<MidiPlayer>(L::kEntranceMusic));
    s_.music.Play();
    doorCursor_ = ProgramCursor(L::kDoorCursor);
    reportCursor_ = ProgramCursor(L::kReportCursor);

    CClientDC dc(this);
    background_ = std::make_unique<CDibBitmap>(&dc, L::kEntranceFile, nullptr);
    // Comes before the key button and the offscreen context, as both take palette_.
    SetPalette(background_->palette);
    keyButton_ =
        std::make_unique<CPictureButton>(&dc, palette_, L::kKeyButton.x, L::kKeyButton.y, res::kKeyBitmap);
    // A picture that reports no size falls back to the layout's, so the window and the offscreen
    // bitmap still get usable dimensions.
    const int w = background_->width > 0 ? background_->width : L::kEntrance.width;
    const int h = background_->height > 0 ? background_->height : L::kEntrance.height;
    offscreen_.CreateCompatibleDC(&dc);
    offscreenBitmap_.CreateCompatibleBitmap(&dc, w, h);
    oldOffscreen_ = offscreen_.SelectObject(&offscreenBitmap_);
    if (palette_) {
        offscreen_.SelectPalette(palette_, FALSE);
        offscreen_.RealizePalette();
    }
    background_->Draw(&offscreen_, 0, 0);

    CRect r(0, 0, w, h);
    CalcWindowRect(&r);
    SetWindowPos(nullptr, 0, 0, r.Width(), r.Height(), SWP_NOMOVE | SWP_NOZORDER);
    CenterWindow();
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetDefID(res::kDoorButton);

    SetTimer(kTitleTimer, 100);
    // Connecting is left to a timer so that this method can finish and the window can show before
    // the servers are waited for.
    SetTimer(kConnectTimer, 50);
    SetTimer(kDemoTimer, 4000);
    titleStep_ = 0;
    demoTicks_ = 0;
    zoomStep = 20;
    return FALSE;
}

CPalette* EntranceDialog::SetPalette(CPalette* palette)
{
    CPalette* old = palette_;
    palette_ = palette;
    RealizeOwnPalette();
    return old;
}

bool EntranceDialog::RealizeOwnPalette()
{
    return RealizeWindowPalette(this, palette_);
}

BOOL EntranceDialog::OnQueryNewPalette()
{
    return PaletteMessage(this, palette_, nullptr);
}

void EntranceDialog::OnPaletteChanged(CWnd* focus)
{
    PaletteMessage(this, palette_, focus);
}

void EntranceDialog::OnPaint()
{
    CPaintDC dc(this);
    if (IsIconic()) {
        CRect r;
        GetClientRect(&r);
        dc.DrawIcon((r.Width() - 32) / 2, (r.Height() - 32) / 2, icon_);
        return;
    }
    if (palette_) {
        dc.SelectPalette(palette_, FALSE);
        dc.RealizePalette();
    }
    if (background_)
        dc.BitBlt(0, 0, background_->width, background_->height, &offscreen_, 0, 0, SRCCOPY);
    if (keyButton_)
        keyButton_->Draw(&dc);
}

void EntranceDialog::OnMouseMove(UINT, CPoint p)
{
    // OnSetCursor reports the message as handled, so the system does not put its own cursor back
    // and the choice made here stays.
    if (L::kDoorRect.Contains(p.x, p.y))
        win::SetCursor(doorCursor_);
    else if (L::kReportRect.Contains(p.x, p.y))
        win::SetCursor(reportCursor_);
    else
        win::SetCursor(win::LoadCursor(nullptr, IDC_ARROW));
}

void EntranceDialog::OnTimer(UINT_PTR id)
{
    switch (id) {
    case kTitleTimer: {
        CString title = Str(res::kStrTitle) + ":";
        // The padding shrinks from 50 spaces to none, which slides the text to the left. The timer
        // stops after the 51st tick, before the count could go negative.
        title += CString(std::string(static_cast<size_t>(50 - titleStep_), ' ').c_str());
        title += Str(res::kStrReaching);
        SetTitle(title);
        if (++titleStep_ > 50)
            KillTimer(kTitleTimer);
        break;
    }
    case kConnectTimer:
        ReachServers();
        break;
    case kDemoTimer:
        DemoStep();
        break;
    case kZoomTimer:
        ZoomStep();
        break;
    default:
        break;
    }
}

void EntranceDialog::ReachServers()
{
    WaitCursor(1);
    // Stopped at once, so the connection is tried a single time.
    KillTimer(kConnectTimer);
    MessageProcessor& dispatcher = s_.NewProcessor();
    dispatcher.Connect(s_.settings.dispatcherAddress, s_.settings.dispatcherPort);
    dispatcher.SetRecordFilePath(s_.recordFilePath);
    dispatcher.SelectKey("login", 1);
    std::string answer;
    if (s_.practice)
        answer = kPracticeDispatcherAnswer;
    else
        dispatcher.Receive(answer);
    if (answer.find("OK") == std::string::npos) {
        WaitCursor(-1);
        // No connection or no answer ends the entrance with code 5; a refusal with text is shown
        // first, without its first six characters, and ends it with code 2.
        if (!dispatcher.connected || answer.empty()) {
            EndDialog(5);
            return;
        }
        CasinoBox(m_hWnd, CString(answer.size() > 6 ? answer.substr(6).c_str() : ""), res::kStrServerMessage,
                  " 4010-M0598", MB_OK | MB_ICONERROR);
        EndDialog(2);
        return;
    }
    EndpointAnswer casino = DispatcherAnswer(answer);
    s_.casinoAddress = casino.address;
    s_.casinoPort = casino.port;
    // This closes and replaces the dispatcher's processor, so the reference `dispatcher` must not
    // be used from here on.
    MessageProcessor& p = s_.NewProcessor();
    p.Connect(s_.casinoAddress, s_.casinoPort);
    KillTimer(kTitleTimer);
    WaitCursor(-1);
    s_.localServer = std::make_unique<CLocalCasinoServer>(s_.settings.practice);
    // The processor gets a plain pointer; the session keeps the ownership.
    p.localServer = s_.localServer.get();
    p.SetRecordFilePath(s_.recordFilePath);
    s_.RecomputeFirstTime();
    if (p.connected) {
        SetTitle(Str(res::kStrTitle) + ": " + Str(s_.practice ? res::kStrPracticeMode : res::kStrHostFound));
        p.SelectKey("login", 1);
        s_.ready = true;
        PlayVoice(s_.practice ? "voices\\f84.wav" : "voices\\f106.wav");
    } else {
        KillTimer(kDemoTimer);
        SetTitle(Str(res::kStrTitle) + ": " + Str(res::kStrNoHost));
        ConnectionProblemsDialog(this).DoModal();
    }
}

void EntranceDialog::DemoStep()
{
    CRect window;
    GetWindowRect(&window);
    POINT at{};
    win::GetCursorPos(&at);
    const int tx = window.left + (L::kDoorRect.left + L::kDoorRect.right) / 2;
    const int ty = window.top + (L::kDoorRect.top + L::kDoorRect.bottom) / 2;
    // Whole-number division can leave the cursor up to 8 pixels short on each axis: from 100
    // pixels away it makes nine moves of 11 and stops after 99. The nine pauses hold up the
    // window's messages for about 225 ms.
    const int dx = (tx - at.x) / 9, dy = (ty - at.y) / 9;
    for (int i = 0; i < 9; ++i) {
        at.x += dx;
        at.y += dy;
        win::SetCursorPos(at.x, at.y);
        win::Sleep(25);
    }
    // The count is compared before it is raised, so the third tick opens the door: 3 x 4000 ms,
    // about 12 seconds.
    if (demoTicks_++ == 2) {
        KillTimer(kDemoTimer);
        OnDoor();
    }
}

// Acts as a click in the middle of the door, so the button, the Enter key and the demo pass the
// same checks as the mouse.
void EntranceDialog::OnDoor()
{
    OnLButtonDown(0, CPoint((L::kDoorRect.left + L::kDoorRect.right) / 2,
                            (L::kDoorRect.top + L::kDoorRect.bottom) / 2));
}

void EntranceDialog::OnLButtonDown(UINT, CPoint p)
{
    // Once the door opens nothing else is clicked: the road starts at the zoom's end.
    if (!s_.ready || zooming_)
        return;
    if (keyButton_) {
        CClientDC dc(this);
        if (keyButton_->Click(p.x, p.y, &dc)) {
            KillTimer(kDemoTimer);
            UserInfoBackupDialog(s_, this, false).DoModal();
        }
    }
    const bool door = L::kDoorRect.Contains(p.x, p.y), report = L::kReportRect.Contains(p.x, p.y);
    if (!door && !report)
        return;
    KillTimer(kDemoTimer);
    if (!s_.processor || !s_.processor->connected)
        return;
    if (report)
        BugReportDialog(s_, this).DoModal();
    else {
        zooming_ = true;
        SetTimer(kZoomTimer, 150);
    }
}

void EntranceDialog::ZoomStep()
{
    // Counting down comes first, so the frames run from step 19 to step 7. The 14th tick reaches 6
    // and enters the casino, about 2.1 seconds after the click. The timer is stopped before the
    // road starts, so no later tick can begin it again.
    --zoomStep;
    if (zoomStep < 7) {
        KillTimer(kZoomTimer);
        EnterCasino();
        return;
    }
    // Without a picture the steps still count down, so the casino is entered all the same.
    if (!background_ || !background_->Loaded())
        return;
    const int w = background_->width, h = background_->height;
    L::Rect src = ZoomSource(zoomStep, w, h);
    win::SetStretchBltMode(offscreen_, COLORONCOLOR);
    // Each frame is taken from the untouched background, not from the previous frame, so losses do
    // not add up. Since the result lands in the offscreen bitmap, a repaint during the zoom shows
    // the current frame.
    offscreen_.StretchBlt(0, 0, w, h, &background_->dc, src.left, src.top, src.Width(), src.Height(),
                          SRCCOPY);
    CClientDC dc(this);
    if (palette_) {
        dc.SelectPalette(palette_, FALSE);
        dc.RealizePalette();
    }
    dc.BitBlt(0, 0, w, h, &offscreen_, 0, 0, SRCCOPY);
}

void EntranceDialog::OnClose()
{
    // While a processor exists the window closes only if CancelBlocking agrees; otherwise the
    // request is dropped and the entrance stays open.
    if (!s_.processor || s_.processor->CancelBlocking())
        EndDialog(2);
}

void EntranceDialog::OnHelp()
{
    ShowHelp(0, m_hWnd);
}

void EntranceDialog::OnDestroy()
{
    win::SetCursor(win::LoadCursor(nullptr, IDC_ARROW));
    for (UINT_PTR t : {kTitleTimer, kConnectTimer, kDemoTimer, kZoomTimer})
        KillTimer(t);
    keyButton_.reset();
    background_.reset();
    // The old bitmap goes back in before the context and our bitmap are deleted, and the cleared
    // pointer keeps the destructor from repeating this.
    if (oldOffscreen_) {
        offscreen_.SelectObject(oldOffscreen_);
        oldOffscreen_ = nullptr;
    }
    offscreen_.DeleteDC();
    offscreenBitmap_.DeleteObject();
    CDialog::OnDestroy();
}

void EntranceDialog::EnterCasino()
{
    EndDialog(Road());
}

} // namespace corvel
