/*
 * Runs the lobby window from its first check to its teardown. OnInitDialog tests the settings file
 * and runs the entrance; only its code 1 leads to Open, which has Build load the pictures and then
 * sets built, without which the interior is neither painted nor clickable. Moving the pointer only
 * lights doors and rows or drags the window; the release of the button triggers the actions. What
 * a click may do depends on starting_, busy and the session's lobbyFree, which StartGame also
 * sets.
 */
#include "corvel/casino/InteriorDialog.h"

#include <algorithm>
#include <cstdio>

#include "corvel/casino/EntranceDialog.h"
#include "corvel/casino/PaletteWindow.h"
#include "corvel/casino/Resources.h"
#include "corvel/casino/casino_layout.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/files.h"
#include "platform/kernel/path.h"

namespace corvel {

using namespace afx;
using namespace res;
namespace L = layout;

BEGIN_MESSAGE_MAP(InteriorDialog, CDialog)
ON_WM_PAINT()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
ON_WM_QUERYDRAGICON()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_TIMER()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

InteriorDialog::InteriorDialog(CasinoSession& session) : CDialog(kInteriorDialog, nullptr), s_(session)
{
    icon_ = win::LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(L::kIcon));
}

InteriorDialog::~InteriorDialog() = default;

// The file tested is the one at the settings' path. Mode "r+b" needs an existing file and write
// access but does not truncate it, so the test leaves the contents alone.
bool InteriorDialog::RecordFileWritable() const
{
    if (s_.settings.path.empty())
        return false;
    std::FILE* f = win::fopen(s_.settings.path.c_str(), "r+b");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

// Fills the four outputs only when it returns true. Code 7, for example, gives the invalid
// password text with the error icon; a code not in the table, such as 6, returns false and leaves
// them as they were.
bool InteriorDialog::EntranceMessage(int code, CString& text, UINT& caption, const char*& ref, UINT& icon)
{
    struct Box {
        int code;
        UINT text, caption;
        const char* ref;
        UINT icon;
    };
    static constexpr Box kBoxes[] = {
        {4, kStrUnknownName, kStrCommunicationError, " 1008-M0742", MB_ICONWARNING},
        {5, kStrCannotConnect, kStrCommunicationError, " 1008-M0748", MB_ICONWARNING},
        {7, kStrInvalidPassword, kStrCommunicationError, " 1009-M0755", MB_ICONERROR},
        {8, kStrConnectionLost, kStrInternalError, " 1001-M0760", MB_ICONERROR},
    };
    for (const Box& b : kBoxes)
        if (b.code == code) {
            text = Str(b.text);
            caption = b.caption;
            ref = b.ref;
            icon = b.icon;
            return true;
        }
    return false;
}

BOOL InteriorDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetIcon(icon_, TRUE);
    SetIcon(icon_, FALSE);
    SetWindowText(Str(kStrTitle));
    if (!RecordFileWritable()) {
        CasinoBox(nullptr, Str(kStrReinstall) + " " + Str(kStrTitle), kStrInternalError, " 0006-M0727",
                  MB_OK | MB_ICONWARNING);
        // The dialog ends from within its own initialisation, so the entrance is never run.
        EndDialog(0);
        return TRUE;
    }
    // The entrance runs modally inside this initialisation, so the interior is not built until the
    // user is through it.
    const int code = static_cast<int>(EntranceDialog(s_, this).DoModal());
    // Code 1 opens the lobby, 0 and -1 end it without a word, and others end it after their
    // message, if the table has one.
    if (code != 1 && code != -1 && code != 0) {
        CString text;
        UINT caption = 0, icon = 0;
        const char* ref = "";
        if (EntranceMessage(code, text, caption, ref, icon)) {
            if (code == 8)
                PlayVoice("voices\\f110.wav");
            CasinoBox(m_hWnd, text, caption, ref, MB_OK | icon);
        }
        EndDialog(1);
        return TRUE;
    }
    if (code != 1) {
        EndDialog(1);
        return TRUE;
    }
    Open();
    return TRUE;
}

void InteriorDialog::Open()
{
    PlayVoice("voices\\f57.wav");
    s_.music.Set(std::make_unique<MidiPlayer>(L::kInteriorMusic));
    s_.music.Play();
    Build();
    // The window takes the picture's size, so Build has to come before; the layout's size stands
    // in when the picture has none.
    const int w = background_->width > 0 ? background_->width : L::kInterior.width;
    const int h = background_->height > 0 ? background_->height : L::kInterior.height;
    SetWindowPos(nullptr, 0, 0, w, h, SWP_NOMOVE);
    CenterWindow();
    // With the capture the window also hears of moves outside it, so a lit door goes dark when the
    // pointer leaves. OnDestroy releases it.
    SetCapture();
    // Set last, because the paint and mouse handlers take it as the sign that the pictures exist.
    built = true;
}

// The cap matches the size of rowLit: with 23 kinds only rows 0 to 19 are listed, and no index
// runs past the array.
int InteriorDialog::Rows() const
{
    return std::min(static_cast<int>(s_.kinds.size()), kMaxGameRows);
}

void InteriorDialog::Build()
{
    CClientDC dc(this);
    // Loaded first, since the buttons and strips below are made with its palette.
    background_ = std::make_unique<CDibBitmap>(&dc, L::kInteriorFile, nullptr);
    palette_ = background_->palette;
    RealizeOwnPalette();
    close_ = std::make_unique<CPictureButton>(&dc, palette_, L::kCloseButton.x, L::kCloseButton.y,
                                              static_cast<UINT>(L::kCloseBitmap));
    // The order fixes the door indices that OnLButtonUp tests: 0 games, 1 cashier, 2 help, 3 exit.
    const int ids[4] = {L::kGamesDoorBitmap, L::kCashierDoorBitmap, L::kHelpDoorBitmap, L::kExitDoorBitmap};
    for (int i = 0; i < 4; ++i) {
        doors_[static_cast<size_t>(i)] = std::make_unique<CPictureButton>(
            &dc, palette_, L::kDoorX[i], L::kDoorY, static_cast<UINT>(ids[i]));
        doors_[static_cast<size_t>(i)]->enabled = 0; // dark until the pointer is over it
    }
    auto strip = [&](int bitmap, int frames, bool stacked) {
        return std::make_unique<CFrameStrip>(&dc, palette_, static_cast<UINT>(bitmap), frames, stacked);
    };
    plates_ = strip(L::kPlateBitmap, L::kPlateFrames, false);
    litPlates_ = strip(L::kLitPlateBitmap, L::kPlateFrames, false);
    pressedPlates_ = strip(L::kPressedPlateBitmap, L::kPlateFrames, false);
    // At least 1, so the list picture has a size even without plate frames or rows.
    const int pw = std::max(plates_->frameWidth, 1), ph = std::max(plates_->frameHeight, 1);
    const int rows = Rows();
    gameList_ = std::make_unique<CDibBitmap>(&dc, palette_, pw, std::max(rows, 1) * ph, RGB(0, 0, 0));
    for (int i = 0; i < rows; ++i) {
        const int kind = s_.kinds[static_cast<size_t>(i)];
        // Frames start at kind 1, so kind 6 is frame 5. A kind out of range leaves its row black,
        // and DrawRow skips it as well.
        if (ValidKind(kind))
            plates_->DrawFrame(&gameList_->dc, 0, i * ph, kind - 1);
    }
    // The bottom edge is fixed and the list grows upward: five plates of 20 put the top 100 above
    // kListBottom.
    listRect = CRect(L::kListLeft, L::kListBottom - rows * ph, L::kListLeft + pw, L::kListBottom);
    modePlate_ = strip(L::kModePlateBitmap, 2, true);
    modeSign_ = strip(L::kModeSignBitmap, 2, false);
}

CRect InteriorDialog::RowRect(int row) const
{
    const int ph = plates_ ? plates_->frameHeight : L::kPlate.height;
    return CRect(listRect.left, listRect.top + row * ph, listRect.right, listRect.top + (row + 1) * ph);
}

// The height test also guards the division. With plates of 20 and the list's top at 100, y = 145
// gives 45 / 20, row 2.
int InteriorDialog::RowAt(CPoint p) const
{
    if (!built || !listRect.PtInRect(p) || !plates_ || plates_->frameHeight <= 0)
        return -1;
    const int row = (p.y - listRect.top) / plates_->frameHeight;
    return row >= 0 && row < Rows() ? row : -1;
}

// Accepts a row out of range or a null strip and then draws nothing, so callers need no checks of
// their own.
void InteriorDialog::DrawRow(CDC* dc, int row, CFrameStrip* strip)
{
    if (row < 0 || row >= Rows() || !strip)
        return;
    const int kind = s_.kinds[static_cast<size_t>(row)];
    if (!ValidKind(kind))
        return;
    const CRect r = RowRect(row);
    strip->DrawFrame(dc, r.left, r.top, kind - 1);
}

// A palette selection belongs to one device context, so each handler that draws through a new one
// calls this first.
void InteriorDialog::SelectOwnPalette(CDC& dc)
{
    if (palette_) {
        dc.SelectPalette(palette_, FALSE);
        dc.RealizePalette();
    }
}

bool InteriorDialog::RealizeOwnPalette()
{
    return RealizeWindowPalette(this, palette_);
}

BOOL InteriorDialog::OnQueryNewPalette()
{
    return PaletteMessage(this, palette_, nullptr);
}

void InteriorDialog::OnPaletteChanged(CWnd* focus)
{
    PaletteMessage(this, palette_, focus);
}

void InteriorDialog::OnPaint()
{
    // Constructed before the early returns because it marks the window as painted; without it
    // Windows would keep sending the paint message.
    CPaintDC dc(this);
    if (IsIconic()) {
        dc.DrawIcon(0, 0, icon_);
        return;
    }
    if (!built)
        return;
    SelectOwnPalette(dc);
    background_->Draw(&dc, 0, 0);
    if (close_)
        close_->DrawFrame(&dc, close_->x, close_->y, 1);
    for (auto& d : doors_)
        if (d)
            d->Draw(&dc);
    if (modePlate_ && background_) {
        // Centred across the picture and around y = 16: a plate 20 high starts at y = 6.
        const int x = (background_->width - modePlate_->frameWidth) / 2, y = 16 - modePlate_->frameHeight / 2;
        // The two strips are ordered oppositely: practice is frame 0 of the plate but frame 1 of
        // the sign.
        modePlate_->DrawFrame(&dc, x, y, s_.practice ? 0 : 1);
    }
    if (modeSign_)
        modeSign_->DrawFrame(&dc, L::kModeSign.x, L::kModeSign.y, s_.practice ? 1 : 0);
    if (listShown && gameList_) {
        // The prepared picture holds the unlit plates; lit rows are painted over it, so a repaint
        // keeps the highlight.
        gameList_->Draw(&dc, listRect.left, listRect.top);
        for (int i = 0; i < Rows(); ++i)
            if (rowLit[static_cast<size_t>(i)])
                DrawRow(&dc, i, litPlates_.get());
    }
}

void InteriorDialog::OnMouseMove(UINT, CPoint p)
{
    if (!built)
        return;
    if (dragging_) {
        // Dragging is measured in screen coordinates because client coordinates shift along with
        // the window.
        CPoint screen = p;
        ClientToScreen(&screen);
        // Moving the window can bring another move message for the same screen point; it is
        // ignored here.
        if (screen != dragFrom_) {
            CRect r;
            GetWindowRect(&r);
            SetWindowPos(nullptr, r.left + screen.x - dragFrom_.x, r.top + screen.y - dragFrom_.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER);
            dragFrom_ = screen;
        }
        return;
    }
    CClientDC dc(this);
    SelectOwnPalette(dc);
    for (auto& d : doors_) {
        if (!d)
            continue;
        const bool inside = d->rect.PtInRect(p);
        // Draws only when the pointer crosses the door's edge, not on each move. For doors,
        // enabled serves as the lit state.
        if (inside != (d->enabled == 1)) {
            d->enabled = inside ? 1 : 0;
            d->Draw(&dc);
        }
    }
    if (!listShown)
        return;
    for (int i = 0; i < Rows(); ++i) {
        // Only rows of installed games light up, the same condition that OnLButtonUp sets for a
        // click.
        const bool over = RowRect(i).PtInRect(p) && s_.installed[static_cast<size_t>(i)] == 1;
        bool& lit = rowLit[static_cast<size_t>(i)];
        if (over != lit) {
            lit = over;
            DrawRow(&dc, i, over ? litPlates_.get() : plates_.get());
        }
    }
}

void InteriorDialog::OnLButtonDown(UINT, CPoint p)
{
    // A press starts a drag wherever it lands, even on a door; whether it was a click is decided
    // on release.
    dragging_ = true;
    dragFrom_ = p;
    ClientToScreen(&dragFrom_);
}

// Lets the list rise from its bottom edge in half-row steps. It sleeps between them on the
// window's own thread, so no input is handled until the list is up.
void InteriorDialog::RaiseList()
{
    const int n = Rows();
    if (n == 0 || !gameList_)
        return;
    CClientDC dc(this);
    SelectOwnPalette(dc);
    const int height = listRect.Height();
    for (int step = 1; step <= 2 * n; ++step) {
        // Multiplying before dividing makes the last step exactly the full height: three rows of
        // 20 rise in six steps of 10 to 60.
        const int h = height * step / (2 * n);
        gameList_->Draw(&dc, listRect.left, listRect.bottom - h, listRect.Width(), h, 0, 0);
        win::Sleep(L::kListRiseStepMs);
    }
}

void InteriorDialog::OnLButtonUp(UINT, CPoint p)
{
    // Comes before the built test so that a drag ends in any case.
    dragging_ = false;
    if (!built)
        return;
    CClientDC dc(this);
    SelectOwnPalette(dc);
    // While a start's GO waits only the exit and the close are heard.
    if (doors_[3] && doors_[3]->Click(p.x, p.y, &dc) && (!s_.processor || s_.processor->CancelBlocking())) {
        // The results differ by way out: 99 for the exit door, 0 for the close button, 2 from
        // OnClose. CancelBlocking is asked only after a hit, and a refusal keeps the window open.
        EndDialog(99);
        return;
    }
    if (close_ && close_->Click(p.x, p.y, &dc) && (!s_.processor || s_.processor->CancelBlocking())) {
        EndDialog(0);
        return;
    }
    if (starting_)
        return;
    if (doors_[2] && doors_[2]->Click(p.x, p.y, &dc))
        ShowHelp(0, m_hWnd);
    if (doors_[1] && doors_[1]->Click(p.x, p.y, &dc)) {
        // The lobby is busy while the window is open; afterwards it is as it was.
        const int before = s_.lobbyFree.exchange(0);
        RunEcashWindow(this);
        s_.lobbyFree = before;
    }
    if (doors_[0] && doors_[0]->Click(p.x, p.y, &dc)) {
        listShown = !listShown;
        if (listShown)
            RaiseList();
        else
            InvalidateRect(&listRect, FALSE);
    }
    const int row = RowAt(p);
    // The test for -1 stands first, since row indexes installed further on.
    if (row < 0 || !listShown || busy || s_.installed[static_cast<size_t>(row)] != 1)
        return;
    if (s_.lobbyFree) {
        StartGame(row);
        return;
    }
    CString text = Str(kStrNotFinished);
    // The message names the game still running, not the one clicked.
    CString name(std::string(KindName(s_.runningKind)).c_str());
    text.Replace("%s", name);
    MessageBox(text, Str(kStrCantStart), MB_OK);
}

void InteriorDialog::OnTimer(UINT_PTR id)
{
    if (id != 1)
        return;
    // The timer repeats by itself, so it is stopped at its first tick.
    KillTimer(1);
    // While StartGame is still inside its exchange, busy stays set and StartGame clears it on its
    // way out.
    if (!starting_)
        busy = false;
}

// Also reached through OnCancel. The voice plays even when CancelBlocking refuses and the window
// stays.
void InteriorDialog::OnClose()
{
    PlayVoice("voices\\f94.wav");
    if (!s_.processor || s_.processor->CancelBlocking())
        EndDialog(2);
}

void InteriorDialog::OnDestroy()
{
    if (CWnd::GetCapture() == this)
        win::ReleaseCapture();
    // The session is only referenced here and outlives the window, so its parts are let go
    // explicitly.
    s_.mailWindow.reset();
    s_.processor.reset();
    s_.localServer.reset();
    s_.practiceAccount.reset();
    s_.music.Clear();
    // Resetting an empty pointer does nothing, so this also serves a lobby that ended before
    // Build.
    background_.reset();
    close_.reset();
    for (auto& d : doors_)
        d.reset();
    plates_.reset();
    litPlates_.reset();
    pressedPlates_.reset();
    modePlate_.reset();
    modeSign_.reset();
    gameList_.reset();
    CDialog::OnDestroy();
}

} // namespace corvel
