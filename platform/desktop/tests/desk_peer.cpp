// The other process of the desktop tests: a window that answers the test's messages.
#include <chrono>
#include <thread>

#include "platform/desktop/tests/peer_messages.h"
#include "platform/kernel/automation_log.h"
#include "platform/kernel/clock.h"
#include "platform/win/desktop.h"
#include "platform/win/own_entries.h"
#include "platform/win/user.h"
#include "platform/win/winmain.h"

using namespace win;
using namespace desktest;

namespace {

// Zero until WinMain registers the message; PeerProc treats zero as no message at all.
UINT gSingle = 0;
HWND gHidden = nullptr;
int gHiddenLast = -1;
bool gHiddenGotOne = false;

LRESULT PeerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The number is handed out at run time, so it cannot be a case label. The second test keeps
    // message 0 from matching while gSingle is still zero.
    if (msg == gSingle && gSingle)
        return wParam == 5 ? -3 : 0;
    switch (msg) {
    case kChain:
        return ChainStep(hwnd, wParam, lParam, &SendMessage);
    case kStartChain: {
        // The chain runs as sends nested inside this handler. Its result goes back as a post
        // because kStartChain itself arrives by post, and a posted message has no caller waiting
        // for a return value.
        LRESULT r =
            SendMessage(reinterpret_cast<HWND>(lParam), kChain, wParam, reinterpret_cast<LPARAM>(hwnd));
        PostMessage(reinterpret_cast<HWND>(lParam), kChainDone, static_cast<WPARAM>(r), 0);
        return 0;
    }
    case kNegative:
        return kNegativeResult;
    case kPostLater: {
        HWND to = reinterpret_cast<HWND>(lParam);
        // Real time: the other side is to be blocked in WaitMessage by then.
        std::thread([to] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            PostMessage(to, kPosted, 77, 0);
        }).detach();
        // Answers before the thread has posted, so the sender is free to go and block.
        return 1;
    }
    // Never returns, so a plain send of it can end only when this process dies.
    case kHang:
        for (;;)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    case kAtom:
        return static_cast<LRESULT>(RegisterWindowMessage(kSingleMessage));
    case kShowSecond: {
        HWND second = CreateWindow(kPeerClass, "Desk peer second", WS_OVERLAPPEDWINDOW, 40, 40, 200, 100,
                                   nullptr, nullptr, nullptr, nullptr);
        ShowWindow(second, SW_SHOW);
        return 0;
    }
    case kHiddenState:
        // Packs two facts into one number: the last wParam seen plus 2 if a 1 ever came. Active
        // gives 1 + 2 = 3, active and then inactive 0 + 2 = 2, and nothing heard yet -1.
        return gHiddenLast + (gHiddenGotOne ? 2 : 0);
    case WM_ACTIVATEAPP:
        if (hwnd == gHidden) {
            gHiddenLast = static_cast<int>(wParam);
            gHiddenGotOne = gHiddenGotOne || wParam == 1;
        }
        return 0;
    case WM_COPYDATA: {
        auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // dwData 0: the benchmark's plain copy, without the sender check.
        if (cds->dwData == 0)
            return Checksum(cds->lpData, cds->cbData);
        HWND senderWindow = nullptr;
        DWORD senderPid = 0, ownerPid = 0;
        GetMessageSender(&senderWindow, &senderPid);
        GetWindowThreadProcessId(reinterpret_cast<HWND>(wParam), &ownerPid);
        // wParam is only the sender's claim. It must equal the window reported for the message,
        // and that window's process must be the reported sender.
        if (!senderWindow || senderWindow != reinterpret_cast<HWND>(wParam) || senderPid != ownerPid)
            return -1;
        // Mixing in dwData makes the answer depend on it as well as on the bytes.
        return Checksum(cds->lpData, cds->cbData) ^ static_cast<LRESULT>(cds->dwData);
    }
    case WM_DESTROY:
        if (hwnd != gHidden && !FindWindow(nullptr, "Desk peer second"))
            PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    gSingle = RegisterWindowMessage(kSingleMessage);
    WNDCLASS wc;
    wc.lpfnWndProc = PeerProc;
    wc.hInstance = instance;
    wc.lpszClassName = kPeerClass;
    RegisterClass(&wc);
    // Both classes share PeerProc, which tells this window apart by comparing with gHidden.
    WNDCLASS hidden = wc;
    hidden.lpszClassName = "DeskPeerHidden";
    RegisterClass(&hidden);
    gHidden = CreateWindow("DeskPeerHidden", "hidden", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                           instance, nullptr);
    // Created after gSingle and gHidden are set, so a process that waits for a kPeerClass window
    // finds both in place.
    HWND main = CreateWindow(kPeerClass, kPeerTitle, WS_OVERLAPPEDWINDOW, 20, 20, 320, 200, nullptr, nullptr,
                             instance, nullptr);
    // A block the tests find in captures.
    if (Surface* sf = GetWindowSurface(main))
        for (int y = 0; y < 50 && y < sf->height; ++y)
            for (int x = 0; x < 50 && x < sf->width; ++x)
                sf->Row(y)[x] = 0x2040E0;
    // An entry of its own beside its children, as a form lists a control drawn by it.
    SetOwnEntries(main, [] {
        return std::vector<OwnEntry>{{"lblStage", 2, "Label", "STAGE 1", "t7", true, RECT{5, 6, 70, 40}}};
    });
    // Shown without taking activation: the tests decide who is active.
    ShowWindow(main, SW_SHOWNA);
    detail::AppendAutomationLog("test", "peer started");
    MSG m;
    // Stops on WM_QUIT, which gives 0, and also on an error, which gives -1.
    while (GetMessage(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return 0;
}
