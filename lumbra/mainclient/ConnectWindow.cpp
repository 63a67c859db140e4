// The connect window: the panel with its walking figure and growing dots while the socket
// to the relay connects, then the "ping" exchange with the casino server.
#include "lumbra/mainclient/MainClient.h"
#include "lumbra/mainclient/Report.h"
#include "lumbra/mainclient/ServerTransport.h"
#include "platform/kernel/clock.h"
#include "platform/net/winsock.h"
#include "platform/win/window.h"

namespace lumbra::mainclient {

namespace {

namespace L = layout;

constexpr int kAbortId = 3, kWaitTextId = 4, kConnectTextId = 5;
constexpr int kLongEnoughTicks = 40;
constexpr int kDotPeriodTicks = 60, kDotsAfterTick = 120, kDotLimit = 20;

// Forwards to the member function through the current application object, since Windows needs a
// plain function here.
win::LRESULT ConnectProc(win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp)
{
    MainClient* app = MainClient::Current();
    return app ? app->ConnectWndProc(w, m, wp, lp) : win::DefWindowProc(w, m, wp, lp);
}

} // namespace

// Puts this screen's procedure back without rebuilding its controls.
void MainClient::InstallConnectProc()
{
    SetProc(ConnectProc);
}

// Builds the controls and draws the first picture; RunConnectWindow then waits. Clearing the
// controls first lets it be called again without leaving duplicates.
int MainClient::BuildConnectWindow()
{
    connect.abortRequested = false;
    connectControls.Clear();
    // The panel is painted before the controls, which lie on top of it.
    PrepareConnectWindow();
    auto fail = [this](const char* text) {
        Box(mainWindow, text, kControlBoxTitle, kBoxOk | kBoxIconError);
        return 0;
    };
    if (!connectControls.AddButton(kAbortId, L::kConnectAbort.x, L::kConnectAbort.y, L::kPushButtonW,
                                   L::kPushButtonH, L::kAbortLooks.pressed.x, L::kAbortLooks.pressed.y,
                                   L::kAbortLooks.normal.x, L::kAbortLooks.normal.y))
        return fail("Unable to create abort button for connect window");
    if (!connectControls.AddLabel(kWaitTextId, L::kConnectWaitText.x, L::kConnectWaitText.y,
                                  "PLEASE WAIT..."))
        return fail("Unable to create wait text button for connect window");
    if (!connectControls.AddLabel(kConnectTextId, L::kConnectText.x, L::kConnectText.y,
                                  "CONNECTING TO CASINO SERVER"))
        return fail("Unable to create connect text button for connect window");
    connectControls.DrawAll();
    // Installed last, so a control that can't be made leaves the earlier procedure in place.
    SetProc(ConnectProc);
    return 1;
}

void MainClient::PrepareConnectWindow()
{
    // Both counts restart with each drawing, because the figure, the dots and the minimum showing
    // time are derived from them.
    connect.tickCount = 0;
    connect.dotCount = 0;
    buffer.Refresh(kRefreshSprites | kRefreshBackground);
    FillBlack();
    buffer.DrawBackground(L::kConnectPanelAt.x, L::kConnectPanelAt.y, &sheet, L::kConnectPanel.x,
                          L::kConnectPanel.y, L::kConnectPanel.w, L::kConnectPanel.h, kOpaque);
    connect.shown = true;
}

int MainClient::IsConnectWindowShown() const
{
    return connect.shown ? 1 : 0;
}

int MainClient::ConnectShownLongEnough() const
{
    // With no connection to wait for, or no window on show, the caller is not held up.
    if (link.serverMode == OFFLINE || !connect.shown)
        return 1;
    // Ticks are counted by AnimateConnectWindow, at most one per frame period, so this sets a
    // minimum time on screen.
    return connect.tickCount >= kLongEnoughTicks ? 1 : 0;
}

// Paints into the buffer only, so the change is seen at the next present. The window procedure
// stays installed.
void MainClient::CloseConnectWindow()
{
    connectControls.Clear();
    buffer.Refresh(kRefreshSprites | kRefreshBackground);
    FillBlack();
    connect.shown = false;
}

// Waits until the link is up and the ping answered. Returns 1 on success, -1 when aborted or the
// link is lost, and -2 when the program is quitting or the ping failed.
int MainClient::RunConnectWindow()
{
    connect.abortRequested = false;
    connect.pingOk = false;
    connect.pingState = 0;
    PrepareConnectWindow();
    // The controls made by BuildConnectWindow are drawn again, as preparing the window has just
    // painted over them.
    connectControls.DrawAll();
    connect.lastTick = win::timeGetTime();
    auto pass = [this]() -> int {
        if (link.fromMainClient2ClientState == MAINCLIENT2CLIENTCONNECTED) {
            // A quick answer does not close the window at once: it stays until its minimum number
            // of ticks is reached.
            if (connect.shown && ConnectShownLongEnough() && connect.pingOk) {
                CloseConnectWindow();
                return 1;
            }
            if (!PingStep())
                return -2;
        }
        if (Mode() == QUITTING)
            return -2;
        // Tested before the two checks below, which only set the flag. A lost link or failed
        // connect therefore ends with -1 on the following pass, just like the abort button.
        if (connect.abortRequested)
            return -1;
        if (link.fromMainClient2ClientState == MAINCLIENT2CLIENTLOST)
            connect.abortRequested = true;
        if (!CheckServerConnect())
            connect.abortRequested = true;
        return 0;
    };
    return ModalLoop(
        connectControls, pass, [this] { ConnectTick(); }, false);
}

// Polls the connecting socket once and never waits. Returns 0 only after a real failure has been
// shown to the user.
int MainClient::CheckServerConnect()
{
    const int state = link.fromMainClient2ClientState;
    const win::SOCKET s = link.ServerSocket();
    // A lost link also gives 1 here, because the loop deals with that state itself.
    if (state == MAINCLIENT2CLIENTCONNECTED || state == MAINCLIENT2CLIENTLOST || s == win::INVALID_SOCKET)
        return 1;
    win::fd_set writable, failed;
    win::FD_ZERO(&writable);
    win::FD_ZERO(&failed);
    win::FD_SET(s, &writable);
    win::FD_SET(s, &failed);
    // A zero timeout makes select return at once, so the figure keeps moving.
    const win::timeval now{0, 0};
    const auto stillConnecting = [](int error) {
        return error == win::WSAEWOULDBLOCK || error == win::WSAEINPROGRESS;
    };
    const auto fail = [this](int error) {
        // The socket is dropped before the box opens, so later passes do not test it and report
        // the same error again.
        link.ForgetServerSocket();
        ShowWinsockError(mainWindow, error);
        return 0;
    };
    if (win::select(0, nullptr, &writable, &failed, &now) == win::SOCKET_ERROR) {
        const int error = win::WSAGetLastError();
        return stillConnecting(error) ? 1 : fail(error);
    }
    // Winsock reports a failed connect in the exception set and a finished one in the write set.
    if (win::FD_ISSET(s, &failed)) {
        // The connection's own error: the socket's pending error, not the thread's last.
        int error = 0;
        int length = sizeof error;
        if (win::getsockopt(s, win::SOL_SOCKET, win::SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0)
            error = win::WSAGetLastError();
        return stillConnecting(error) ? 1 : fail(error);
    }
    if (win::FD_ISSET(s, &writable))
        link.MarkServerConnected();
    return 1;
}

// One step of the ping exchange for each call: 0 starts the packet, 1 sends it, 2 waits for the
// answer, 3 reports a failure and 4 is done. Only state 3 returns 0, which ends the wait.
int MainClient::PingStep()
{
    MessageChannel& channel = link.ServerChannel();
    switch (connect.pingState) {
    case 0:
        if (channel.IsReady() && channel.BeginPacket()) {
            channel.AddCommand("ping");
            connect.pingState = 1;
        }
        return 1;
    case 1:
        // If the send does not go through, the state stays at 1 and the next pass tries again.
        if (channel.Send())
            connect.pingState = 2;
        return 1;
    case 2:
        if (!channel.Poll())
            return 1;
        // The answer is read from its start before its command and result are compared.
        channel.Rewind();
        if (!channel.IsCommand("ping")) {
            connect.pingError = "WAITPING: Sent ping, didn't receive ping back";
            connect.pingState = 3;
        } else if (!channel.IsAnswer("ok")) {
            connect.pingError = "WAITPING: Sent ping, the answer back wasn't ok";
            connect.pingState = 3;
        } else {
            connect.pingOk = true;
            // Done only on success; the failing branches keep the packet, and state 3 passes the
            // channel on to the error box.
            channel.ReleasePacket();
            connect.pingState = 4;
        }
        return 1;
    case 3:
        ShowProtocolError(connect.pingError.c_str(), channel);
        return 0;
    default:
        return 1;
    }
}

void MainClient::ConnectTick()
{
    const win::DWORD now = win::timeGetTime();
    const win::DWORD passed = now - connect.lastTick;
    if (passed < kFrameMs)
        return;
    const win::DWORD late = passed - kFrameMs;
    // Small lateness is carried into the next tick, but above the limit it is dropped altogether,
    // unlike FrameTick, which carries over the capped amount.
    connect.lastTick = late > kMaxLateMs ? now : now - late;
    if (connect.shown)
        AnimateConnectWindow();
    if (dc)
        buffer.Present(dc, origin.x, origin.y, kPresentChanged);
}

void MainClient::AnimateConnectWindow()
{
    if (!connect.shown)
        return;
    // Each figure frame lasts four ticks: ticks 0 to 3 show frame 0, 4 to 7 frame 1, and so on
    // round the cycle.
    const L::Point frame = L::FigureFrame((connect.tickCount / 4) % L::kFigureFrames);
    buffer.DrawSprite(L::kConnectFigure.x, L::kConnectFigure.y, &sheet, frame.x, frame.y, L::kFigureW,
                      L::kFigureH, kOpaque);
    // Tick 120 is not above the threshold, so the first dot comes at 180 and the next at 240. The
    // count is raised first, so that dot lies 4 pixels right of the base point; the 19th, at tick
    // 1260, is the last one drawn.
    if (connect.tickCount % kDotPeriodTicks == 0 && connect.tickCount > kDotsAfterTick) {
        ++connect.dotCount;
        if (connect.dotCount < kDotLimit)
            buffer.DrawText(&sheet, font, ".", L::kConnectFirstDot.x + 4 * connect.dotCount,
                            L::kConnectFirstDot.y, font.key | kKeyFlag);
    }
    ++connect.tickCount;
}

win::LRESULT MainClient::ConnectWndProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                                        win::LPARAM lParam)
{
    win::LRESULT result = 0;
    int click = 0;
    const ScreenTraits traits{true, connect.shown};
    if (ScreenMessage(connectControls, traits, window, message, wParam, lParam, result, click)) {
        // The click only raises the flag; the modal loop ends on its next pass.
        if (click == kAbortId)
            connect.abortRequested = true;
        return result;
    }
    return win::DefWindowProc(window, message, wParam, lParam);
}

} // namespace lumbra::mainclient
