/*
 * Carries one ecash request from sending to its outcome. RunEcashRequest takes the program-wide
 * request flag and runs the dialog modally; the dialog sends the text as it opens, and its timers
 * then drive Poll until an end code is set. ShowRequestOutcome turns that code and the last answer
 * into a box and a new balance. The flags polling and ended_ keep timer and cancel messages from
 * acting during a poll or after the end.
 */
#include "corvel/casino/ecash/EcashRequestDialog.h"

#include "corvel/casino/CasinoSession.h"
#include "corvel/casino/PaletteWindow.h"
#include "corvel/casino/Resources.h"
#include "corvel/casino/casino_layout.h"
#include "corvel/casino/ecash/CashierHooks.h"
#include "corvel/casino/ecash/EcashIds.h"
#include "corvel/casino/ecash/EcashState.h"
#include "corvel/casino/wire/TextSlices.h"

namespace corvel {

using namespace afx;
using namespace res;
namespace L = layout;

namespace {
constexpr UINT_PTR kAnimation = 1, kFirstPoll = 2, kLaterPolls = 3;
constexpr const char* kConnectionLost = "Connection lost";
constexpr const char* kCancelledByUser = "Cancelled by user";
} // namespace

BEGIN_MESSAGE_MAP(EcashRequestDialog, CDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
END_MESSAGE_MAP()

EcashRequestDialog::EcashRequestDialog(MessageProcessor& connection, std::string text)
    : CDialog(kEcashRequestDialog, nullptr), request(std::move(text)), connection_(connection)
{
}

EcashRequestDialog::~EcashRequestDialog() = default;

BOOL EcashRequestDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    try {
        CClientDC dc(this);
        strip_ = std::make_unique<CSpriteStrip>(&dc, L::kEcashSpriteFile, nullptr, L::kEcashSpriteFrames);
        palette_ = strip_->palette;
    } catch (const CFileException&) {
        // Without its picture the dialog waits unanimated: the request goes all the same.
    }
    // Sent before the timers exist, so no HOW can go out ahead of the request it asks about.
    connection_.Send(request);
    SetTimer(kAnimation, 100);
    SetTimer(kFirstPoll, 5000);
    SetTimer(kLaterPolls, 15000);
    status = "Transaction in progress, please wait";
    ShowTexts();
    PlayVoice("voices\\f93.wav");
    return TRUE;
}

BOOL EcashRequestDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Commands, not the edits' own notices (setting their text sends those).
    if (HIWORD(wParam) == 0)
        ShowTexts();
    return CDialog::OnCommand(wParam, lParam);
}

void EcashRequestDialog::ShowTexts()
{
    // Writes a control only where it differs from the member, so repeated calls cause no needless
    // change notices or redrawing.
    for (auto [id, text] : {std::pair{kRequestStatus, &status}, {kRequestProgress, &progress}}) {
        CString shown;
        GetDlgItemText(id, shown);
        if (std::string(static_cast<const char*>(shown)) != *text)
            SetDlgItemText(id, text->c_str());
    }
}

void EcashRequestDialog::OnTimer(UINT_PTR id)
{
    if (ended_)
        return;
    if (id == kAnimation) {
        DrawFrame();
        return;
    }
    // A window timer repeats until killed; left running, this one would poll every 5 seconds
    // beside the 15-second one.
    if (id == kFirstPoll)
        KillTimer(kFirstPoll);
    if (id != kFirstPoll && id != kLaterPolls)
        return;
    if (polling) {
        ++skippedPolls; // one poll at a time: this one is skipped
        return;
    }
    Poll();
}

void EcashRequestDialog::Poll()
{
    // Set around the blocking exchange: a timer message handled meanwhile is counted as skipped,
    // and a cancel is held, so a second Send cannot come between HOW and its answer.
    polling = true;
    ++polls;
    std::string text;
    connection_.Send("HOW");
    connection_.Receive(text);
    polling = false;
    answer = text;
    if (!connection_.connected) {
        EndDialog(IDCANCEL);
        ended_ = true;
        answer = kConnectionLost;
        // Emptied so that a fragment received before the break is not read as an approval or
        // refusal on top of the IDCANCEL already given.
        text.clear();
    }
    const PollAnswer p = ReadPollAnswer(text);
    if (p.kind == PollAnswer::Approved) {
        PlayVoice("voices\\f111.wav");
        EndDialog(IDOK);
        ended_ = true;
    } else if (p.kind == PollAnswer::Refused) {
        EndDialog(kRefused);
        ended_ = true;
    } else if (p.kind == PollAnswer::Wait) {
        PlayVoice("voices\\f94.wav");
        // Drops the first five characters of a wait answer and shows the rest as the status.
        status = std::string(Tail(text, 5));
    }
    // One character is added per poll, so after three polls the progress field holds three.
    progress += static_cast<char>(28);
    ShowTexts();
    // Carries out a cancel that arrived during the exchange. If this poll ended the dialog, the
    // cancel is dropped and the server's outcome stands.
    if (cancelHeld_ && !ended_)
        Cancel();
}

void EcashRequestDialog::OnCancel()
{
    if (ended_)
        return;
    if (polling) {
        cancelHeld_ = true;
        return;
    }
    Cancel();
}

void EcashRequestDialog::Cancel()
{
    cancelHeld_ = false;
    answer = kCancelledByUser;
    // Goes straight to the connection: RunEcashRequest still holds the request flag, so
    // EcashState::Tell would refuse to send. The kCancelled code then brings up no box and leaves
    // the stored balance alone.
    connection_.Send("MONE199");
    EndDialog(kCancelled);
    ended_ = true;
}

void EcashRequestDialog::DrawFrame()
{
    if (!strip_ || strip_->frameWidth <= 0)
        return;
    CClientDC dc(this);
    CPalette* old = palette_ ? dc.SelectPalette(palette_, FALSE) : nullptr;
    if (palette_)
        dc.RealizePalette();
    // The frame is composed off screen and copied in one step, which avoids flicker.
    CDibBitmap canvas(&dc, palette_, strip_->frameWidth, strip_->frameHeight,
                      win::GetSysColor(win::COLOR_ACTIVEBORDER));
    if (palette_) {
        canvas.dc.SelectPalette(palette_, FALSE);
        canvas.dc.RealizePalette();
    }
    strip_->DrawFrame(&canvas.dc, 0, 0, frame_);
    canvas.Draw(&dc, 5, 5);
    // The earlier palette goes back before the device context is released, as GDI expects of
    // selected objects.
    if (old)
        dc.SelectPalette(old, FALSE);
    // lastFrame is itself drawn: with a lastFrame of 7, frames 0 to 7 show before the count
    // returns to 0.
    if (++frame_ > strip_->lastFrame)
        frame_ = 0;
}

BOOL EcashRequestDialog::OnQueryNewPalette()
{
    return palette_ ? PaletteMessage(this, palette_, nullptr) : FALSE;
}

void EcashRequestDialog::OnPaletteChanged(CWnd* focus)
{
    if (palette_)
        PaletteMessage(this, palette_, focus);
}

void EcashRequestDialog::OnDestroy()
{
    KillTimer(kAnimation);
    KillTimer(kFirstPoll);
    KillTimer(kLaterPolls);
    strip_.reset();
    CDialog::OnDestroy();
}

std::string RunEcashRequest(const std::string& text)
{
    EcashState& e = Ecash();
    // Lives until the function returns, so it covers the whole modal loop; Ask and Tell called
    // from other windows meanwhile send nothing. When the flag is taken or the window is closed,
    // the result is an empty string and no dialog appears.
    EcashState::Request request(e);
    if (!request.Held() || !e.connection)
        return {};
    EcashRequestDialog dialog(*e.connection, text);
    return ShowRequestOutcome(static_cast<int>(dialog.DoModal()), dialog.answer);
}

std::string ShowRequestOutcome(int code, const std::string& answer)
{
    EcashState& e = Ecash();
    if (code == IDOK || code == EcashRequestDialog::kRefused) {
        const PollAnswer p = ReadPollAnswer(answer);
        // A refusal also replaces the stored balance, since both kinds of final answer are read
        // for it.
        e.balanceCents = p.balanceCents;
        const std::string caption = std::string("Ecash operation result:") +
                                    (code == IDOK ? " APPROVED  REF# " : " NOT  APPROVED  REF# ") +
                                    p.reference;
        win::MessageBox(nullptr, p.text.c_str(), caption.c_str(), MB_OK | (code == IDOK ? 0 : MB_ICONERROR));
    } else if (code == IDCANCEL) {
        CasinoBox(
            nullptr,
            "Your connection to Ecash server has been lost.\r\n Please exit Ecash and start it again to see "
            "whether your balance has changed.",
            kStrCommunicationError, " 1006-M0245", MB_OK | MB_ICONERROR);
    }
    return answer;
}

} // namespace corvel
