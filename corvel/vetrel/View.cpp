/*
 * Runs the roulette table: it loads the pictures, logs in on the first paint, takes bets by mouse
 * and keys, and plays each spin out on timers. Spin sends the bet and starts the ball timer;
 * BallTick animates until the result may be shown, EndOfSpin announces it and starts the sweep
 * timer, and SweepTick clears the stakes and enables the spin button again. Message boxes run
 * their own message loop, so timers and paints can arrive while one is open; several orders of
 * steps below depend on that.
 */
#include "corvel/vetrel/View.h"

#include <cstdio>

#include "corvel/casino/casino_layout.h"
#include "corvel/casino/wire/Random.h"
#include "corvel/vetrel/Resources.h"
#include "platform/kernel/clock.h"
#include "platform/media/playsound.h"

namespace vetrel {

using namespace afx;
namespace L = layout;

IMPLEMENT_DYNCREATE(CVetrelView, CView)

BEGIN_MESSAGE_MAP(CVetrelView, CView)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_KEYDOWN()
ON_WM_TIMER()
ON_WM_SETCURSOR()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The right and bottom edges are outside, so two rectangles sharing an edge never both claim a
// point.
bool Inside(const L::Rect& r, CPoint p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// A picture that cannot be read shows its box and stays out: every draw skips it.
template <class T, class... Args> std::unique_ptr<T> Load(Args&&... args)
{
    try {
        auto p = std::make_unique<T>(std::forward<Args>(args)...);
        // An object that was built but holds no picture also becomes null, without a box.
        return p->Loaded() ? std::move(p) : nullptr;
    } catch (const CException& e) {
        e.ReportError();
        return nullptr;
    }
}

std::unique_ptr<corvel::CDibBitmap> Surface(CDC* dc, CPalette* palette, int w, int h)
{
    return std::make_unique<corvel::CDibBitmap>(dc, palette, w, h, RGB(0, 0, 0));
}

} // namespace

// The view's DC with the application palette selected and realized.
class TableDC : public CClientDC {
public:
    TableDC(CWnd* wnd, CPalette* palette) : CClientDC(wnd)
    {
        // With no palette the DC is left as it was; drawing still works.
        if (palette) {
            SelectPalette(palette, FALSE);
            RealizePalette();
        }
    }
};

std::function<std::unique_ptr<TableProtocol>()>& CVetrelView::ProtocolFactory()
{
    // Returned by reference, so another maker can be put in its place. FirstPaint calls it, so a
    // replacement has to be set before that.
    static std::function<std::unique_ptr<TableProtocol>()> factory = [] {
        return std::make_unique<TableProtocol>();
    };
    return factory;
}

CVetrelView::CVetrelView()
{
    // Four numbers to start the history with, as if the table had been running.
    corvel::srand(static_cast<uint32_t>(win::time(nullptr)));
    for (int i = 0; i < 4; ++i)
        history.push_back(static_cast<uint8_t>(corvel::rand() / 885));
    // The tray calls back when it wants to be drawn again. The lambda holds `this`, so the
    // destructor must clear it.
    tray.redraw = [this] { RedrawTray(); };
}

CVetrelView::~CVetrelView()
{
    // Stops the tray from calling into a view that is being destroyed.
    tray.redraw = nullptr;
}

BOOL CVetrelView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.lpszClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, win::LoadCursor(nullptr, IDC_ARROW),
                                       reinterpret_cast<HBRUSH>(win::GetStockObject(BLACK_BRUSH)));
    return CView::PreCreateWindow(cs);
}

CMainFrame* CVetrelView::FrameOf() const
{
    return dynamic_cast<CMainFrame*>(GetParentFrame());
}

Switches& CVetrelView::EffectSwitches()
{
    // Stands in when the view has no CMainFrame as its parent; all effects are then on.
    static Switches standalone;
    CMainFrame* f = FrameOf();
    return f ? f->switches : standalone;
}

void CVetrelView::OnInitialUpdate()
{
    if (background)
        return; // made once; the table keeps its state for the whole run
    handCursor_ = win::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(res::kHandCursor));
    // The frame around a client area of 640 x 462, centred.
    if (CFrameWnd* frame = GetParentFrame()) {
        CRect outer, mine;
        frame->GetWindowRect(&outer);
        GetClientRect(&mine);
        // Outer minus client size is what borders, caption and bars take; adding the wanted client
        // size gives the frame. With an outer width of 650 and a client width of 644, the frame
        // becomes 650 + 640 - 644 = 646 wide.
        const int w = outer.Width() + L::kView.width - mine.Width();
        const int h = outer.Height() + L::kView.height - mine.Height();
        frame->SetWindowPos(nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                            (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, SWP_NOZORDER);
    }
    CClientDC dc(this);
    // Loaded before the other pictures, because the palette they are given is fetched after it.
    background = Load<corvel::CDibBitmap>(&dc, L::kBackgroundFile, nullptr);
    CPalette* palette = Palette();
    // The frame needs the palette to answer the system's palette messages.
    if (CMainFrame* f = FrameOf())
        f->palette = palette;
    if (palette) {
        dc.SelectPalette(palette, FALSE);
        dc.RealizePalette();
    }
    spinButton =
        Load<corvel::CPictureButton>(&dc, palette, L::kSpinButton.x, L::kSpinButton.y, L::kButtonFile);
    panel = Load<CTextPanel>(&dc, palette, corvel::layout::kAlphabet, kAlphabetFile);
    digits = Load<corvel::CBitmapFont>(&dc, L::kDigitsFile, palette, L::kDigits);
    ball = Load<corvel::CSpriteStrip>(&dc, L::kBallFile, palette, 1);
    trayChips = Load<corvel::CSpriteStrip>(&dc, L::kTrayChipsFile, palette, L::kChipFrames);
    placedChips = Load<corvel::CSpriteStrip>(&dc, L::kPlacedChipsFile, palette, L::kChipFrames);
    marker = Load<corvel::CSpriteStrip>(&dc, L::kMarkerFile, palette, 1);
    const int betW = L::kBetArea.right - L::kBetArea.left, betH = L::kBetArea.bottom - L::kBetArea.top;
    const int trayW = L::kChipTray.right - L::kChipTray.left, trayH = L::kChipTray.bottom - L::kChipTray.top;
    betClean = Surface(&dc, palette, betW, betH);
    betWork = Surface(&dc, palette, betW, betH);
    trayBack = Surface(&dc, palette, trayW, trayH);
    trayWork = Surface(&dc, palette, trayW, trayH);
    panelWork = Surface(&dc, palette, CTextPanel::kWidth, CTextPanel::kHeight);
    if (background) {
        // Clean cut-outs of the bet area and the tray, taken from the picture and not from the
        // screen, so no chip is in them.
        betClean->dc.BitBlt(0, 0, betW, betH, &background->dc, L::kBetArea.left, L::kBetArea.top, SRCCOPY);
        trayBack->dc.BitBlt(0, 0, trayW, trayH, &background->dc, L::kChipTray.left, L::kChipTray.top,
                            SRCCOPY);
        if (panel)
            panel->TakeBackground(&background->dc, L::kPanel.left, L::kPanel.top);
    }
    wheel.Open(dc, L::kWheelFlcFile, L::kWheelAt.x, L::kWheelAt.y);
    ring.Open(dc, L::kRingFlcFile, L::kRingAt.x, L::kRingAt.y);
    // No spin before the login has succeeded; FirstPaint enables the button.
    if (spinButton)
        spinButton->enabled = 0;
    // The frame passes this option on just when the switch is toggled, so the starting value is
    // set here.
    corvel::CPictureButton::SetSoundOption(EffectSwitches().sound);
    CView::OnInitialUpdate();
}

// Shows the waiting screen, then creates the table and logs in, all within the first paint.
void CVetrelView::FirstPaint(CDC* dc)
{
    if (CFrameWnd* frame = GetParentFrame())
        frame->SetWindowText(LoadStringResource(res::kFrame));
    if (background)
        background->Draw(dc, 0, 0);
    if (panel)
        panel->DrawString(dc, L::kPleaseWait.x, L::kPleaseWait.y, "Please wait");
    if (spinButton) {
        spinButton->enabled = 0;
        spinButton->Draw(dc);
    }
    // Set before the login: a paint arriving during the login or its box would otherwise start all
    // this again, and RedrawTray ignores the tray until this is true.
    firstPaintDone = true;
    table = ProtocolFactory()();
    table->Open(m_hWnd);
    const LoginResult login = table->Login(tray);
    if (login == LoginResult::LoggedIn && spinButton)
        spinButton->enabled = 1;
    if (login == LoginResult::NoUserName)
        Box(kNoUserNameText, nullptr, MB_OK);
    if (table->processor && table->processor->connected)
        Play("voices\\fbjbet.wav", false);
}

void CVetrelView::OnDraw(CDC* dc)
{
    if (CPalette* palette = Palette()) {
        dc->SelectPalette(palette, FALSE);
        dc->RealizePalette();
    }
    bool skip = false;
    if (!firstPaintDone) {
        FirstPaint(dc);
        // Without a connection the waiting screen stays for this paint; later paints draw the
        // table in either case.
        skip = !table || !table->processor || !table->processor->connected;
    }
    if (!skip)
        PaintTable(dc);
    CheckTableState();
}

// Returns 0 when a waiting call was cancelled, which keeps the frame open. With no processor
// nothing can be waiting, so 1 lets it close.
int CVetrelView::CancelBlocking()
{
    if (table && table->processor)
        return table->processor->CancelBlocking();
    return 1;
}

void CVetrelView::OnDestroy()
{
    win::PlaySound(nullptr, nullptr, 0);
    // The timers stop before the table goes, so that no tick works on a table being taken down.
    for (UINT_PTR id : {kBallTimer, kSweepTimer, kTickerTimer})
        KillTimer(id);
    table.reset(); // online the processor says goodbye to the server
    CView::OnDestroy();
}

int CVetrelView::Box(const char* text, const char* caption, UINT type)
{
    // Owned by the frame; the view is disabled meanwhile and has the keyboard again after.
    CMainFrame* frame = FrameOf();
    if (frame)
        frame->BeginModalState();
    CWnd* owner = frame ? static_cast<CWnd*>(frame) : this;
    int answer = owner->MessageBox(text, caption, type);
    if (frame)
        frame->EndModalState();
    // The window may have been destroyed while the box was open.
    if (m_hWnd && win::IsWindow(m_hWnd))
        SetFocus();
    return answer;
}

void CVetrelView::Play(const std::string& file, bool sync) const
{
    // SND_NODEFAULT keeps a missing file silent instead of playing the system sound. A synchronous
    // call returns when the sound has ended; an asynchronous one returns at once and is cut off by
    // the next sound.
    win::PlaySound(file.c_str(), nullptr, SND_NODEFAULT | (sync ? SND_SYNC : SND_ASYNC));
}

void CVetrelView::Status(UINT id)
{
    if (CFrameWnd* frame = GetParentFrame())
        frame->SetMessageText(id);
}

void CVetrelView::CheckTableState()
{
    if (!table)
        return;
    if (std::optional<TableBox> box = table->CheckTableState()) {
        Box(box->text.c_str(), box->caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
        // Posted, not sent: the caller (a paint, a timer) goes on with its window alive.
        if (CWnd* main = AfxGetMainWnd())
            main->PostMessage(WM_COMMAND, kExitCommand, 0);
    }
}

void CVetrelView::RedrawTray()
{
    // The tray can change before there is a window or a first picture to draw on.
    if (!firstPaintDone || !m_hWnd)
        return;
    TableDC dc(this, Palette());
    DrawTray(&dc);
}

bool CVetrelView::OverSpinArea(CPoint p) const
{
    if (Inside(L::kWheel, p))
        return true;
    return spinButton && p.x >= spinButton->rect.left && p.x < spinButton->rect.right &&
           p.y >= spinButton->rect.top && p.y < spinButton->rect.bottom;
}

void CVetrelView::OnMouseMove(UINT, CPoint point)
{
    // The hand shows where a click would spin, and not while betting is closed. A hand cursor that
    // failed to load leaves the arrow.
    cursor_ = firstPaintDone && BettingOpen() && OverSpinArea(point) && handCursor_
                  ? handCursor_
                  : win::LoadCursor(nullptr, IDC_ARROW);
    win::SetCursor(cursor_);
}

BOOL CVetrelView::OnSetCursor(CWnd*, UINT, UINT)
{
    // Sets the cursor chosen last; returning TRUE keeps the default handling from putting the
    // class's arrow back.
    if (cursor_)
        win::SetCursor(cursor_);
    return TRUE;
}

void CVetrelView::RefuseBet(const char* caption)
{
    // Played asynchronously, so the voice is heard while the box is open.
    if (EffectSwitches().voice)
        Play("voices\\fbetmax.wav", false);
    CString text = LoadStringResource(res::kStrExceedsMaximum);
    Box(text, caption, MB_OK);
}

void CVetrelView::OnLButtonDown(UINT, CPoint point)
{
    if (!BettingOpen())
        return;
    // SpotAt gives 0 for a point on no spot, so spot numbers start at 1.
    if (int spot = board.SpotAt(point.x, point.y)) {
        if (board.TryPlaceChip(tray, spot) == BetOutcome::Refused) {
            RefuseBet((LoadStringResource(res::kStrGameMessage) + " 3301-R0383").GetString());
        } else {
            if (EffectSwitches().sound)
                Play("wav\\chip.wav", false);
            TableDC dc(this, Palette());
            DrawStakes(&dc);
            DrawTray(&dc);
        }
    }
    // Asked again because the refusal box ran a message loop, in which the state of the table may
    // have changed.
    if (!BettingOpen())
        return;
    TableDC dc(this, Palette());
    if (spinButton->Click(point.x, point.y, &dc) || Inside(L::kWheel, point))
        Spin();
}

void CVetrelView::OnLButtonUp(UINT, CPoint point)
{
    if (!BettingOpen())
        return;
    // Stacks count from 0, so a miss is negative here, unlike the 0 of SpotAt. Stacks act on
    // release and spots on press.
    if (int k = tray.StackAt(point.x, point.y); k >= 0)
        tray.PickFromStack(k);
}

void CVetrelView::OnRButtonDown(UINT, CPoint point)
{
    if (!BettingOpen())
        return;
    int spot = board.SpotAt(point.x, point.y);
    // An empty spot is passed over, which saves a redraw.
    if (spot && board.stakes[spot] != 0) {
        board.RemoveStake(tray, spot);
        TableDC dc(this, Palette());
        DrawStakes(&dc);
        DrawTray(&dc);
    }
}

void CVetrelView::OnRButtonUp(UINT, CPoint point)
{
    if (!BettingOpen())
        return;
    if (int k = tray.StackAt(point.x, point.y); k >= 0)
        tray.ReturnToStack(k);
}

void CVetrelView::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // Enter ends here even while betting is closed, so it never reaches the base class.
    if (key == VK_RETURN) {
        if (BettingOpen())
            Spin();
        return;
    }
    if (key == VK_SPACE) {
        if (!BettingOpen())
            return;
        // A refused repeat returns before the chip sound and the drawing.
        if (board.TryRepeatLast(tray) == BetOutcome::Refused) {
            RefuseBet((LoadStringResource(res::kStrGameMessage) + " 3301-R0669").GetString());
            return;
        }
        if (EffectSwitches().sound)
            Play("wav\\chip.wav", false);
        TableDC dc(this, Palette());
        DrawStakes(&dc);
        DrawTray(&dc);
        return;
    }
    CView::OnKeyDown(key, repeat, flags);
}

void CVetrelView::Spin()
{
    if (!BettingOpen() || !table)
        return;
    // A total of 0 passes, so the wheel can be spun without a bet. With a minimum of 5, a total of
    // 3 is refused, while 0 and 5 go on.
    if (tray.total > 0 && tray.total < table->tableMin) {
        Box(LoadStringResource(res::kStrBelowMinimum),
            (LoadStringResource(res::kStrGameMessage) + " 3301-R0404").GetString(), MB_OK);
        return;
    }
    {
        // The block gives the DC back before the bet is sent.
        spinButton->enabled = 0;
        TableDC dc(this, Palette());
        spinButton->Draw(&dc);
    }
    cursor_ = win::LoadCursor(nullptr, IDC_ARROW);
    win::SetCursor(cursor_);
    Status(res::kStrSpinning);
    // Zero tells BallTick that the next tick is the first one, which starts the animations and the
    // rolling sound.
    spinTicks = 0;
    ballFrame = 0;
    SetTimer(kBallTimer, kBallTickMs);
    // The result is not read here; BallTick looks for it at each tick.
    table->SendBet(board);
}

void CVetrelView::OnTimer(UINT_PTR id)
{
    if (id == kBallTimer)
        BallTick();
    else if (id == kSweepTimer)
        SweepTick();
    else if (id == kTickerTimer) {
        // An empty text ends the ticker. While betting is closed the timer runs on but draws
        // nothing, so the text waits through a spin.
        if (ticker.empty()) {
            KillTimer(kTickerTimer);
            return;
        }
        if (!BettingOpen())
            return;
        TableDC dc(this, Palette());
        DrawTicker(&dc);
    }
}

// One step of the spin: moves ring, wheel and ball, then decides whether the spin is over.
void CVetrelView::BallTick()
{
    const Switches& sw = EffectSwitches();
    TableDC dc(this, Palette());
    if (spinTicks == 0) {
        if (sw.animation) {
            if (wheel.IsLoaded())
                wheel.Start(dc);
            if (ring.IsLoaded())
                ring.Start(dc);
        }
        if (sw.sound)
            Play("wav\\roll2.wav", false);
    }
    ++spinTicks;
    // Negative as long as there is no result; the tests below rely on that.
    const int result = table ? table->result : -1;
    bool ended = false;
    // A ring that is missing, or too short to reach the result's frame, cannot stop the
    // spin: the spin then ends as with animation off.
    const bool ringStops = ring.IsLoaded() && result >= 0 && ring.LastFrame() >= L::RingFrame(result);
    // With no ring to stop on, the spin lasts at least 11 ticks and then ends as soon as a result
    // is there.
    if (!sw.animation || !ringStops)
        ended = spinTicks > 10 && result >= 0;
    if (sw.animation) {
        ring.Step(dc);
        // Both must hold in the same tick: 31 ticks have passed and the ring stands just before
        // the result's frame. If RingFrame gives 20, the spin stops after the step that leaves
        // FrameCounter at 19; reaching that frame before tick 31 does not count.
        if (ringStops)
            ended = spinTicks >= 31 && ring.FrameCounter() + 1 == L::RingFrame(result);
        if (wheel.IsLoaded()) {
            // The ball may stand beyond the wheel's frame: its last place is restored first.
            if (background)
                background->Draw(&dc, lastBall_.x, lastBall_.y, L::kBall.width, L::kBall.height, lastBall_.x,
                                 lastBall_.y);
            // A place off the table, so the next restore touches nothing that can be seen if no
            // ball is drawn now.
            lastBall_ = {-100, -100};
            wheel.Step(dc);
            // In the last tick the ball is not drawn, so the picture restored above stays free of
            // it.
            if (!ended) {
                const L::Point at = L::kBallPositions[static_cast<size_t>(ballFrame)];
                if (ball)
                    ball->DrawFrame(&dc, at.x, at.y, 0);
                lastBall_ = at;
                // The ball goes round 12 places, 0 to 11, one for each tick.
                ballFrame = ballFrame == 11 ? 0 : ballFrame + 1;
            }
        }
    }
    // A lost connection ends the spin at once, since a result may never come.
    if (!table || table->ConnectionLost())
        ended = true;
    if (!ended)
        return;
    spinTicks = 0;
    ballFrame = 0;
    // Stopped before EndOfSpin, whose message box would otherwise let further ball ticks in and
    // end the same spin twice.
    KillTimer(kBallTimer);
    EndOfSpin();
}

void CVetrelView::EndOfSpin()
{
    wheel.Stop();
    ring.Stop();
    const Switches& sw = EffectSwitches();
    const int result = table->result;
    if (sw.voice && result >= 0) {
        // The voices are synchronous so that number, colour and win are heard one after another;
        // asynchronous ones would cut each other off.
        Play("voices\\f" + std::to_string(result) + ".wav", true);
        if (result >= 1 && result <= 36) {
            // Red even gives 96, red odd 97, not red and even 98, not red and odd 99. A result of
            // 0 has no colour and skips this.
            const int colour = (IsRed(result) ? 96 : 98) + (result % 2 == 0 ? 0 : 1);
            Play("voices\\f" + std::to_string(colour) + ".wav", true);
        }
        if (table->win != 0)
            Play("voices\\fbjpwin.wav", true);
    }
    board.EndSpin(!sw.animation);
    // The stakes no longer count as a bet; the new balance comes from the table, not from a sum
    // made here.
    tray.total = 0;
    tray.SetBalance(table->balance);
    TableDC dc(this, Palette());
    if (!sw.animation) {
        DrawStakes(&dc);
        DrawTray(&dc);
    }
    if (table->ConnectionLost())
        DrawNoise(&dc);
    CheckTableState();
    // Started last, so the sweep does not begin while the box above is still open.
    SetTimer(kSweepTimer, kSweepTickMs);
}

void CVetrelView::SweepTick()
{
    const auto& order = board.DrawOrder();
    // Moves on to the next spot with a stake. The limit is tested first, so the order is not read
    // beyond kSpots. With stakes at positions 3 and 7, the first tick clears 3, the second clears
    // 7 and the third goes on to the finish.
    while (sweepPosition <= kSpots &&
           board.stakes[static_cast<size_t>(order[static_cast<size_t>(sweepPosition)])] == 0)
        ++sweepPosition;
    TableDC dc(this, Palette());
    if (sweepPosition <= kSpots) {
        // The position stays where it is; the next tick's search passes this spot once its stake
        // is zero.
        board.ClearSpot(order[static_cast<size_t>(sweepPosition)]);
        if (EffectSwitches().sound)
            Play("wav\\chip.wav", false);
        DrawStakes(&dc);
        DrawTray(&dc);
        return;
    }
    // Stopped before CheckTableState, whose box would let more sweep ticks run.
    KillTimer(kSweepTimer);
    CheckTableState();
    board.ClearReturns();
    // Back to the start of the order for the next spin.
    sweepPosition = 1;
    const int result = table ? table->result : -1;
    // Added before DrawResults, so the new number is part of what it draws.
    if (result >= 0)
        history.push_back(static_cast<uint8_t>(result));
    // The tray, the panel and the results at once (a later paint draws them the same),
    // then what stays only until the next bet: the marker and the win's stack.
    DrawTray(&dc);
    DrawResults(&dc);
    if (result >= 0)
        DrawMarker(&dc, result);
    if (spinButton) {
        spinButton->enabled = 1;
        spinButton->Draw(&dc);
    }
    // Takes effect at the next cursor message; the next mouse move chooses again by position.
    cursor_ = handCursor_;
    Status(AFX_IDS_IDLEMESSAGE);
    if (table && table->win != 0)
        DrawStack(&dc, L::kWinStack.x, L::kWinStack.y, table->win, true);
    if (table) {
        std::string message = table->TakeServerMessage();
        if (!message.empty()) {
            // Blanks for the ticker's whole width come first, then the message three times with
            // two spaces after each. The message "Hi" adds 3 x 4 = 12 characters to the blanks.
            ticker = std::string(L::kTickerCells, ' ');
            for (int i = 0; i < 3; ++i)
                ticker += message + "  ";
            SetTimer(kTickerTimer, kTickerTickMs);
        }
    }
}

} // namespace vetrel
