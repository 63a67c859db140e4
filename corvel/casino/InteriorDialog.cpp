#include "corvel/casino/InteriorDialog.h"

#include <cstdio>

#include "corvel/casino/EntranceDialog.h"
#include "corvel/casino/Resources.h"
#include "corvel/casino/casino_layout.h"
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
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

InteriorDialog::InteriorDialog(CasinoSession& session) : CDialog(kInteriorDialog, nullptr), s_(session)
{
    icon_ = win::LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(L::kIcon));
}

InteriorDialog::~InteriorDialog() = default;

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

bool InteriorDialog::EntranceMessage(int code, CString& text, UINT& caption, const char*& ref, UINT& icon)
{
    switch (code) {
    case 4:
        text = Str(kStrUnknownName);
        caption = kStrCommunicationError;
        ref = " 1008-M0742";
        icon = MB_ICONWARNING;
        return true;
    case 5:
        text = Str(kStrCannotConnect);
        caption = kStrCommunicationError;
        ref = " 1008-M0748";
        icon = MB_ICONWARNING;
        return true;
    case 7:
        text = Str(kStrInvalidPassword);
        caption = kStrCommunicationError;
        ref = " 1009-M0755";
        icon = MB_ICONERROR;
        return true;
    case 8:
        text = Str(kStrConnectionLost);
        caption = kStrInternalError;
        ref = " 1001-M0760";
        icon = MB_ICONERROR;
        return true;
    default:
        return false;
    }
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
        EndDialog(0);
        return TRUE;
    }
    const int code = static_cast<int>(EntranceDialog(s_, this).DoModal());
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
    CClientDC dc(this);
    background_ = std::make_unique<CDibBitmap>(&dc, L::kInteriorFile, nullptr);
    const int w = background_->width > 0 ? background_->width : L::kInterior.width;
    const int h = background_->height > 0 ? background_->height : L::kInterior.height;
    SetWindowPos(nullptr, 0, 0, w, h, SWP_NOMOVE);
    CenterWindow();
    built_ = true;
}

void InteriorDialog::OnPaint()
{
    CPaintDC dc(this);
    if (IsIconic()) {
        dc.DrawIcon(0, 0, icon_);
        return;
    }
    if (background_) {
        if (background_->palette) {
            dc.SelectPalette(background_->palette, FALSE);
            dc.RealizePalette();
        }
        background_->Draw(&dc, 0, 0);
    }
}

void InteriorDialog::OnClose()
{
    PlayVoice("voices\\f94.wav");
    if (!s_.processor || s_.processor->CancelBlocking())
        EndDialog(2);
}

void InteriorDialog::OnDestroy()
{
    s_.mailWindow.reset();
    s_.processor.reset();
    s_.localServer.reset();
    s_.practiceAccount.reset();
    s_.music.Clear();
    background_.reset();
    CDialog::OnDestroy();
}

} // namespace corvel
