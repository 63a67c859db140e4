// The game start: the GO exchange, the command line, the game's process and the thread
// that waits for it; the update offer of a refused start.
#include <algorithm>
#include <cstdio>

#include "corvel/casino/InteriorDialog.h"
#include "corvel/casino/Resources.h"
#include "corvel/casino/wire/SessionTexts.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/files.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/process.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/thread.h"
#include "platform/win/shell.h"

namespace corvel {

using namespace afx;
using namespace res;

namespace {

// The watcher of one started game: the music pauses while it runs and starts again from
// its first bar after it; then the lobby is free. It touches only the lobby's words.
win::DWORD WatchGame(void* process)
{
    LobbyWords& w = Words();
    w.music.Stop();
    win::WaitForSingleObject(static_cast<win::HANDLE>(process), win::INFINITE);
    w.music.Restart();
    win::CloseHandle(static_cast<win::HANDLE>(process));
    w.runningKind = -1;
    w.lobbyFree = 1;
    return 0;
}

} // namespace

std::string GameCommandLine(const std::string& program, const std::string& user, int port, bool practice,
                            const std::string& address, const std::string& password, const std::string& path)
{
    return program + " /NAME:" + user + " /PORT:" + std::to_string(port) + " " + (practice ? "/STLNE" : "") +
           " /IPADR:" + address + " /PASS:" + password + " /PATH:" + path;
}

void InteriorDialog::StartGame(int row)
{
    if (row < 0 || row >= Rows())
        return;
    const int kind = s_.kinds[static_cast<size_t>(row)];
    if (!ValidKind(kind))
        return;
    s_.lobbyFree = 0;
    busy = true;
    starting_ = true;
    SetTimer(1, 1000);
    s_.runningKind = kind;
    CClientDC dc(this);
    if (palette_) {
        dc.SelectPalette(palette_, FALSE);
        dc.RealizePalette();
    }
    DrawRow(&dc, row, pressedPlates_.get());
    auto finish = [&] {
        starting_ = false;
        busy = false;
    };
    const std::string program = s_.settings.Program(kind);
    const bool exists = !program.empty() && win::_access(program.c_str(), 0) == 0;
    const CString name(std::string(KindName(kind)).c_str());
    if (s_.practice && !exists) {
        CString text = Str(kStrNotInstalled);
        text.Replace("%s", name);
        MessageBox(text, Str(kStrCantStart), MB_OK | MB_ICONINFORMATION);
        DrawRow(&dc, row, plates_.get());
        s_.lobbyFree = 1;
        finish();
        return;
    }
    std::string answer = "ABORT";
    MessageProcessor* p = s_.processor.get();
    if (kind == kSportsBetting) {
        answer = "OK";
    } else if (p) {
        p->Send(GoText(kind, program));
        p->Receive(answer);
    }
    if (s_.practice)
        win::Sleep(125);
    DrawRow(&dc, row, plates_.get());
    listShown = false;
    InvalidateRect(&listRect, FALSE);
    if (!p || !p->connected) {
        PlayVoice("voices\\f110.wav");
        CasinoBox(m_hWnd, Str(kStrConnectionLost), kStrCommunicationError, (" 1009-M1063: " + name), MB_OK);
        finish(); // the lobby stays busy for good: no game starts without the server
        return;
    }
    if (!GoAnswer(answer).allowed) {
        ServerNotificationDialog offer(this);
        offer.ParseOffer(answer);
        offer.DoModal();
        s_.lobbyFree = 1;
        finish();
        return;
    }
    const bool sports = kind == kSportsBetting;
    std::string line =
        GameCommandLine(program, s_.userName, sports ? s_.casinoPort : s_.gamePort, s_.practice,
                        sports ? s_.casinoAddress : s_.gamingAddress, s_.casinoPassword, s_.recordFilePath);
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back(0);
    win::STARTUPINFO si;
    si.dwFlags = win::STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    win::PROCESS_INFORMATION pi;
    if (!win::CreateProcess(nullptr, buffer.data(), nullptr, nullptr, FALSE, win::NORMAL_PRIORITY_CLASS,
                            nullptr, nullptr, &si, &pi)) {
        s_.lobbyFree = 1;
        finish();
        return;
    }
    if (pi.hThread)
        win::CloseHandle(pi.hThread);
    win::DWORD id = 0;
    if (win::HANDLE watcher = win::CreateThread(nullptr, 0, WatchGame, pi.hProcess, 0, &id))
        win::CloseHandle(watcher);
    else
        WatchGame(pi.hProcess);
    finish();
}

OfferTexts ParseOffer(std::string_view answer)
{
    // The blanks a server pads its frames with are no part of the offer: left at the end
    // they would come between the text and the comment.
    answer = answer.substr(0, answer.find_last_not_of(' ') + 1);
    std::string text(answer.size() > 6 ? answer.substr(6) : std::string_view{});
    std::string values[4];
    const std::string_view tags[4] = {"<Comment", "<URL", "<Pass", "<User"};
    for (int t = 0; t < 4; ++t) {
        const size_t f = text.find(tags[t]);
        if (f == std::string::npos)
            continue;
        const size_t close = text.find('>', f);
        if (close == std::string::npos)
            continue; // no ">": an empty value, the tag stays
        const size_t h = close - f;
        const size_t start = std::min(f + tags[t].size() + 1, close);
        values[t] = text.substr(start, close - start);
        text.erase(f, h + 1);
    }
    const size_t first = text.find_first_not_of(' ');
    text = first == std::string::npos ? std::string() : text.substr(first);
    return {text + values[0], values[1], values[2], values[3]};
}

BEGIN_MESSAGE_MAP(ServerNotificationDialog, CDialog)
ON_BN_CLICKED(kDownload, OnDownload)
END_MESSAGE_MAP()

ServerNotificationDialog::ServerNotificationDialog(CWnd* parent) : CDialog(kServerNotification, parent) {}

BOOL ServerNotificationDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(kOfferMessage, texts.message.c_str());
    SetDlgItemText(kOfferUrl, texts.url.c_str());
    SetDlgItemText(kOfferUser, texts.user.c_str());
    SetDlgItemText(kOfferPass, texts.pass.c_str());
    // Only a web address is ever handed to the shell.
    GetDlgItem(kDownload)->EnableWindow(win::IsWebAddress(texts.url));
    return TRUE;
}

void ServerNotificationDialog::OnDownload()
{
    auto r = win::ShellExecute(nullptr, "open", texts.url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    if (reinterpret_cast<intptr_t>(r) <= 32)
        CasinoBox(m_hWnd, Str(kStrNoBrowser), kStrInternalError, " M1010-0597", MB_OK | MB_ICONWARNING);
    EndDialog(0);
}

} // namespace corvel
