// The practice offer (143), the progress window (200) and the mail window.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "corvel/casino/Dialogs.h"
#include "corvel/casino/Resources.h"
#include "platform/kernel/files.h"
#include "platform/kernel/path.h"

namespace corvel {

using namespace afx;
using namespace res;
namespace L = layout;

// Gives each line one CR LF end, whether it came with LF, CR LF or none. "a\nb" becomes
// "a\r\nb\r\n": the last line gets an end as well, and empty text stays empty.
std::string WelcomeText(const std::string& text)
{
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        size_t next = end == std::string::npos ? text.size() : end + 1;
        std::string_view line =
            std::string_view(text).substr(at, (end == std::string::npos ? text.size() : end) - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        out.append(line);
        out += "\r\n";
        at = next;
    }
    return out;
}

// The picture is drawn at 5,5 and the buttons are centred on its quarter points. With w 400 and
// both buttons 80 wide, learnX is 100 - 40 + 5 = 65 and wagerX is 300 - 40 + 5 = 265. The button
// row starts 10 below the text, at h + 292.
OfferLayout PracticeOfferLayout(int w, int h, int learnWidth, int wagerWidth)
{
    OfferLayout l;
    l.window = CSize(w + 16, h + 330);
    l.text = CRect(5, h + 7, 5 + w, h + 7 + 275);
    l.learnX = w / 4 - learnWidth / 2 + 5;
    l.wagerX = 3 * w / 4 - wagerWidth / 2 + 5;
    l.buttonY = h + 292;
    return l;
}

// Practice offer.

BEGIN_MESSAGE_MAP(PracticeOfferDialog, CDialog)
ON_WM_PAINT()
ON_WM_TIMER()
ON_BN_CLICKED(kPlayToLearn, OnLearn)
ON_BN_CLICKED(kPlayToWager, OnWager)
END_MESSAGE_MAP()

PracticeOfferDialog::~PracticeOfferDialog() = default;

BOOL PracticeOfferDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    std::string welcome;
    if (std::FILE* f = win::fopen("WELCOME.TXT", "rb")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            welcome.append(buf, n);
        std::fclose(f);
    }
    offerText_ = WelcomeText(welcome).c_str();
    CClientDC dc(this);
    // The background comes first because the strips are built with its palette, so one palette
    // serves the whole window.
    background_ = std::make_unique<CDibBitmap>(&dc, L::kOfferBackground, nullptr);
    CPalette* shared = background_->palette;
    ace_ = std::make_unique<CFrameStrip>(&dc, shared, L::kOfferAce, L::kOfferCardFrames, false);
    jack_ = std::make_unique<CFrameStrip>(&dc, shared, L::kOfferJack, L::kOfferCardFrames, false);
    text_ = std::make_unique<CFrameStrip>(&dc, shared, L::kOfferText, L::kOfferWordFrames, false);

    CRect learn, wager;
    GetDlgItem(kPlayToLearn)->GetWindowRect(&learn);
    GetDlgItem(kPlayToWager)->GetWindowRect(&wager);
    OfferLayout l =
        PracticeOfferLayout(background_->width, background_->height, learn.Width(), wager.Width());
    SetWindowPos(nullptr, 0, 0, l.window.cx, l.window.cy, SWP_NOMOVE | SWP_NOZORDER);
    CenterWindow();
    CWnd* text = GetDlgItem(kOfferText);
    text->MoveWindow(&l.text);
    text->SetWindowText(offerText_);
    text->ShowWindow(SW_SHOW);
    GetDlgItem(kPlayToLearn)->SetWindowPos(nullptr, l.learnX, l.buttonY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    GetDlgItem(kPlayToWager)->SetWindowPos(nullptr, l.wagerX, l.buttonY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    phase = 0;
    tick = 0;
    // Only under this title does the timer start; otherwise the picture stands still.
    if (TitleHas("Brindel"))
        SetTimer(1, 200);
    return TRUE;
}

void PracticeOfferDialog::OnPaint()
{
    CPaintDC dc(this);
    if (background_ && background_->palette) {
        dc.SelectPalette(background_->palette, TRUE);
        dc.RealizePalette();
    }
    if (background_)
        background_->Draw(&dc, 5, 5);
}

// One step of an endless cycle, taken on each timer tick: a pause, the ace frames, the jack
// frames, the words, another pause, then a clean background. tick counts within the phase and must
// be zeroed at each change. The pauses last three ticks, as ++tick > 2 first holds at 3.
void PracticeOfferDialog::Animate(CDC* dc)
{
    switch (phase) {
    case 0:
        if (++tick > 2) {
            tick = 0;
            phase = 1;
        }
        break;
    case 1:
    case 2: {
        CFrameStrip* strip = phase == 1 ? ace_.get() : jack_.get();
        const L::Point at = phase == 1 ? L::kOfferAceAt : L::kOfferJackAt;
        if (strip)
            strip->DrawFrame(dc, at.x, at.y, tick);
        // Frames 0 to lastFrame get one tick each. A missing strip still uses up kOfferCardFrames
        // ticks, so the cycle can't stall.
        if (++tick > (strip ? strip->lastFrame : L::kOfferCardFrames - 1)) {
            tick = 0;
            ++phase;
        }
        break;
    }
    case 3:
        // Each word frame stays for three ticks: ticks 0 to 2 draw frame 0, ticks 3 to 5 frame 1.
        if (text_)
            text_->DrawFrame(dc, L::kOfferTextAt.x, L::kOfferTextAt.y, tick / 3);
        if (++tick / 3 > (text_ ? text_->lastFrame : L::kOfferWordFrames - 1)) {
            tick = 0;
            phase = 4;
        }
        break;
    case 4:
        if (++tick > 2) {
            tick = 0;
            phase = 5;
        }
        break;
    default:
        if (background_)
            background_->Draw(dc, 5, 5);
        tick = 0;
        phase = 0;
        break;
    }
}

void PracticeOfferDialog::OnTimer(UINT_PTR id)
{
    if (id != 1)
        return;
    CClientDC dc(this);
    if (background_ && background_->palette) {
        dc.SelectPalette(background_->palette, TRUE);
        dc.RealizePalette();
    }
    Animate(&dc);
}

void PracticeOfferDialog::OnWager()
{
    PlayVoice("voices\\f86.wav");
    EndDialog(1);
}

// Progress.

void ProgressBar::Tick()
{
    // The step turns round on the tick that reaches an end, so the bar fills and empties by turns
    // instead of stopping.
    position += step;
    if (position >= limit || position <= 0)
        step = -step;
}

COLORREF ProgressBar::CellColour(int i) const
{
    // Runs from green through yellow to red. With limit 30, cell 0 has red 0 and green 255, cell
    // 15 has 256 capped to 255 in both, and cell 29 has red 255 and green 17.
    const int red = std::min(255, 512 * i / limit), green = std::min(255, 512 * (limit - i) / limit);
    return RGB(red, green, 0);
}

void ProgressBar::Paint(CDC* dc, const CRect& r) const
{
    const int width = r.Width();
    int last = r.left;
    for (int i = 0; i < position && i < limit; ++i) {
        // Both edges come from the same formula, so cells meet without gaps: width 100 and limit
        // 30 give 0-3, 3-6, 6-10.
        CRect cell(r.left + i * width / limit, r.top, r.left + (i + 1) * width / limit, r.bottom);
        dc->FillSolidRect(&cell, CellColour(i));
        last = cell.right;
    }
    CRect rest(last, r.top, r.right, r.bottom);
    dc->FillSolidRect(&rest, step > 0 ? RGB(255, 255, 255) : RGB(255, 0, 0));
}

BEGIN_MESSAGE_MAP(ProgressDialog, CDialog)
ON_WM_PAINT()
ON_WM_TIMER()
END_MESSAGE_MAP()

ProgressDialog::ProgressDialog(CWnd* parent) : CDialog(kProgressDialog, parent), parent_(parent) {}

ProgressDialog::~ProgressDialog()
{
    Close();
}

void ProgressDialog::Open(UINT titleId)
{
    if (GetSafeHwnd())
        return;
    Create(kProgressDialog, parent_);
    if (titleId)
        SetWindowText(Str(titleId));
    CenterWindow(parent_);
    ShowWindow(SW_SHOW);
}

void ProgressDialog::Close()
{
    if (GetSafeHwnd()) {
        KillTimer(1);
        DestroyWindow();
    }
}

BOOL ProgressDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    status_ = Str(kStrSending);
    bar = ProgressBar{};
    if (CWnd* place = GetDlgItem(kProgressBar)) {
        // The control only marks the place: its rectangle is made 10 high in client coordinates,
        // then it is hidden and OnPaint draws there.
        place->GetWindowRect(&barRect_);
        ScreenToClient(&barRect_);
        barRect_.bottom = barRect_.top + 10;
        place->MoveWindow(&barRect_);
        place->ShowWindow(SW_HIDE);
    }
    SetDlgItemText(kProgressStatus, status_);
    SetTimer(1, 600);
    return TRUE;
}

// OnInitDialog writes its own status, so a text set before Open is lost.
void ProgressDialog::SetStatus(UINT id)
{
    status_ = Str(id);
    if (GetSafeHwnd())
        SetDlgItemText(kProgressStatus, status_);
}

void ProgressDialog::Restart()
{
    bar.Restart();
    if (GetSafeHwnd())
        InvalidateRect(&barRect_, FALSE);
}

void ProgressDialog::OnTimer(UINT_PTR id)
{
    if (id != 1)
        return;
    bar.Tick();
    InvalidateRect(&barRect_, FALSE);
}

void ProgressDialog::OnPaint()
{
    CPaintDC dc(this);
    bar.Paint(&dc, barRect_);
}

// Mail.

MailWindow::MailWindow(CWnd* parent, CString text) : CDialog(kMailWindow, parent), text_(std::move(text)) {}

BOOL MailWindow::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(kMailText, text_);
    return TRUE;
}

// Picks the place for the mail text: TEMP, cut to 99 characters, or else a MAIL folder under
// dataFolder, which must end in a separator. The path is empty when the MAIL folder is turned
// down.
std::string MailFilePath(const std::string& dataFolder)
{
    namespace fs = std::filesystem;
    std::string folder;
    if (const char* temp = std::getenv("TEMP"); temp && *temp) {
        folder = std::string(temp).substr(0, 99);
    } else {
        folder = dataFolder + "MAIL";
        win::_mkdir(folder.c_str());
        if (auto host = win::MapPath(folder, win::MapFor::Read)) {
            std::error_code ec;
            // A link or anything that isn't a directory is turned down, and an error while looking
            // counts the same.
            if (fs::is_symlink(fs::symlink_status(*host, ec)) || !fs::is_directory(*host, ec))
                return {};
            // Replaces the folder's permissions, so that only the owner keeps access.
            fs::permissions(*host, fs::perms::owner_all, ec);
        }
    }
    std::string path = folder + "\\NEWMAIL.TXT";
    if (auto host = win::MapPath(path, win::MapFor::Write)) {
        std::error_code ec;
        // A link left under this name is removed, so the caller's write makes a new file instead
        // of following it.
        if (fs::is_symlink(fs::symlink_status(*host, ec)))
            fs::remove(*host, ec);
    }
    return path;
}

} // namespace corvel
