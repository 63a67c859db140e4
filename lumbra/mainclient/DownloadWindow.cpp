/*
 * Runs one FTP download in a modal dialog and keeps its error text for later. DownloadDialog
 * publishes a Running from its own stack through a file-wide pointer; the dialog procedure creates
 * the download at WM_INITDIALOG and then hands it the abort command, the socket notices and the
 * close steps. The download reports back through DialogView, which turns its calls into dialog
 * messages. The observer is copied when the dialog starts, so it has to be set before that.
 */
#include "lumbra/mainclient/DownloadWindow.h"

#include <memory>

#include "lumbra/mainclient/FtpDownload.h"
#include "lumbra/mainclient/MainClient.h"
#include "platform/net/winsock.h"
#include "platform/ui/dialog.h"
#include "platform/win/message.h"

namespace lumbra::mainclient {

namespace {

class DialogView : public DownloadView {
public:
    void SetText(int control, const std::string& text) override
    {
        win::SetDlgItemText(dialog, control, text.c_str());
        // The observer hears only the status line, not the other texts.
        if (control == kDlgStatus && observer)
            observer(dialog, text);
    }
    void SetProgress(int percent) override
    {
        win::SendDlgItemMessage(dialog, kDlgProgress, win::PBM_SETPOS, percent, 0);
    }
    // Posted, not sent: CloseStep runs from the message loop, after the handler that asked for it
    // has returned.
    void PostCloseStep() override { win::PostMessage(dialog, kCloseStepMessage, 0, 0); }
    void End(int result) override { win::EndDialog(dialog, result); }

    win::HWND dialog = nullptr;
    DownloadObserver observer;
};

// The one download under way (one at a time).
struct Running {
    DialogView view;
    std::unique_ptr<FtpDownload> download;
    DownloadRequest request;
};

Running* running = nullptr;
std::string lastError = "Error!";
DownloadObserver observer;

win::INT_PTR DownloadDlgProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    Running* r = running;
    if (!r)
        return 0;
    switch (message) {
    case win::WM_INITDIALOG:
        // Set before Start, because the view's calls all need the dialog handle.
        r->view.dialog = dialog;
        r->download = std::make_unique<FtpDownload>(r->view, dialog);
        win::SendDlgItemMessage(dialog, kDlgProgress, win::PBM_SETRANGE, 0, win::MAKELPARAM(0, 100));
        r->download->Start(r->request);
        return 1;
    case win::WM_COMMAND:
        // Escape counts as Abort: the download has not been done.
        if (win::LOWORD(wParam) == kDlgAbort || win::LOWORD(wParam) == win::IDCANCEL) {
            r->download->Abort();
            return 1;
        }
        return 0;
    case kControlSocketMessage:
        r->download->OnControlNotice(wParam, lParam);
        return 1;
    case kDataSocketMessage:
        r->download->OnDataNotice(wParam, lParam);
        return 1;
    case kCloseStepMessage:
        r->download->CloseStep();
        return 1;
    default:
        return 0;
    }
}

} // namespace

int DownloadDialog(const DownloadRequest& request, win::HINSTANCE instance)
{
    Running r;
    r.view.observer = observer;
    r.request = request;
    win::WSADATA wsa;
    const bool started = win::WSAStartup(win::MAKEWORD(1, 1), &wsa) == 0;
    running = &r;
    const win::INT_PTR result =
        win::DialogBoxParam(instance, win::MAKEINTRESOURCE(kDownloadDialog), nullptr, DownloadDlgProc, 0);
    // The pointer must not outlive r, which lies on this stack frame.
    running = nullptr;
    // Stays 1 when the dialog never reached WM_INITDIALOG and so made no download.
    int failed = 1;
    if (r.download) {
        r.download->Finish();
        // Success needs both: a download that has not failed and a dialog that ended with 0.
        failed = r.download->Failed() || result != 0 ? 1 : 0;
        lastError = r.download->ErrorText();
    } else {
        lastError = "Error!";
    }
    // Only a successful WSAStartup is paired with a cleanup, and only after Finish.
    if (started)
        win::WSACleanup();
    return failed;
}

std::string GetDownloadError()
{
    return lastError;
}

void SetDownloadObserver(DownloadObserver o)
{
    observer = std::move(o);
}

int AppUpgradeHost::ShowQuestionBox(const char* text)
{
    return app.ShowQuestionBox(text);
}

int AppUpgradeHost::DownloadDialog(const DownloadRequest& request)
{
    // The full name is needed: a bare DownloadDialog would find this member.
    return lumbra::mainclient::DownloadDialog(request, nullptr);
}

std::string AppUpgradeHost::GetDownloadError()
{
    return lumbra::mainclient::GetDownloadError();
}

int CheckModuleVersions(MainClient& app, MessageChannel& channel, ModuleList& modules)
{
    AppUpgradeHost host(app);
    return CheckModuleVersions(channel, modules, host);
}

} // namespace lumbra::mainclient
