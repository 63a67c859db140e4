// A stand-in module for the main client: it greets the main client, takes the account
// record, answers its alive query, echoes every packet that reaches its game-server
// channel, and leaves with the exit notice and an account record of its own. Its
// settings come from "standin.cfg" in its folder, one "word value" a line:
//   alive N      the answer to the alive query (a real module gives -3)
//   balance X    the balance it reports when it leaves (else the one it was given)
//   rounds N     sends N packets on its client channel, each after the answer to the last,
//                writes the median round trip in microseconds to "rounds.txt" and leaves
// Escape (or WM_CLOSE) makes it leave.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "lumbra/framework/AccountRecord.h"
#include "lumbra/framework/MainClientNames.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/process.h"
#include "platform/win/desktop.h"
#include "platform/win/user.h"
#include "platform/win/winmain.h"

namespace {

using namespace win;
using namespace lumbra;
using Clock = std::chrono::steady_clock;

struct Settings {
    long alive = kAliveAnswer;
    std::optional<double> balance;
    int rounds = 0;
};

struct State {
    Settings settings;
    HWND window = nullptr;
    HWND mainClient = nullptr;
    UINT single = 0;
    AccountRecord account;
    std::optional<std::string> serverAnswer; // for channel 2, sent on the next pass
    bool leaving = false;
    bool done = false;
    int sent = 0;
    bool waiting = false;
    Clock::time_point sentAt;
    std::vector<double> roundTrips;
    // Where each round's time goes: the client packet's send call, its way through the
    // main client to the server channel, the echo's wait for its send, the echo's send
    // call, and its way back to the client channel.
    Clock::time_point sendReturned, serverArrived, answerBegun, answerReturned;
    std::vector<double> legs[5];
} g;

Settings ReadSettings()
{
    Settings s;
    std::ifstream in("standin.cfg");
    std::string word;
    while (in >> word) {
        if (word == "alive")
            in >> s.alive;
        else if (word == "balance") {
            double b = 0;
            if (in >> b)
                s.balance = b;
        } else if (word == "rounds")
            in >> s.rounds;
    }
    return s;
}

LRESULT SendCopy(ULONG_PTR channel, const void* data, DWORD size, HWND from)
{
    COPYDATASTRUCT cd;
    cd.dwData = channel;
    cd.cbData = size;
    cd.lpData = const_cast<void*>(data);
    return SendMessage(g.mainClient, WM_COPYDATA, reinterpret_cast<WPARAM>(from),
                       reinterpret_cast<LPARAM>(&cd));
}

LRESULT SendPacket(ULONG_PTR channel, const std::string& text)
{
    return SendCopy(channel, text.c_str(), static_cast<DWORD>(text.size() + 1), g.window);
}

void SendAccount()
{
    AccountRecord r = g.account;
    if (g.settings.balance)
        r.SetBalance(*g.settings.balance);
    auto bytes = SerializeAccountRecord(r);
    SendCopy(kChannelAccount, bytes.data(), static_cast<DWORD>(bytes.size()), nullptr);
}

void Leave()
{
    if (g.leaving)
        return;
    g.leaving = true;
    SendMessage(g.mainClient, g.single, kControlExit, kExitNoticeLParam);
    g.done = true;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double Us(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::micro>(to - from).count();
}

void WriteRounds()
{
    std::ofstream out("rounds.txt");
    out << static_cast<long>(Median(g.roundTrips)) << " " << g.roundTrips.size();
    for (const auto& leg : g.legs)
        out << " " << static_cast<long>(Median(leg));
    out << "\n";
}

LRESULT TakeCopy(WPARAM from, const COPYDATASTRUCT& cd)
{
    if (cd.dwData == kChannelAccount) {
        auto r =
            ParseAccountRecord(std::span<const uint8_t>(static_cast<const uint8_t*>(cd.lpData), cd.cbData));
        if (!r)
            return 0;
        g.account = *r;
        return 1;
    }
    if (reinterpret_cast<HWND>(from) != g.mainClient || !cd.lpData || cd.cbData == 0)
        return 0;
    const std::string text(static_cast<const char*>(cd.lpData), cd.cbData - 1);
    if (cd.dwData == kChannelServer) {
        if (g.serverAnswer)
            return 0;
        g.serverArrived = Clock::now();
        g.serverAnswer = text + "&answer=ok";
        return 1;
    }
    if (cd.dwData == kChannelClient) {
        if (g.waiting) {
            const auto now = Clock::now();
            g.roundTrips.push_back(Us(g.sentAt, now));
            const Clock::time_point marks[] = {g.sentAt,      g.sendReturned,   g.serverArrived,
                                               g.answerBegun, g.answerReturned, now};
            for (int i = 0; i < 5; ++i)
                g.legs[i].push_back(Us(marks[i], marks[i + 1]));
            g.waiting = false;
        }
        return 1;
    }
    return 0;
}

LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == g.single && g.single) {
        if (wParam == static_cast<WPARAM>(kControlAlive))
            return g.settings.alive;
        if (wParam == static_cast<WPARAM>(kControlAccount)) {
            SendAccount();
            return 1;
        }
        return 0;
    }
    switch (msg) {
    case WM_COPYDATA:
        return lParam ? TakeCopy(wParam, *reinterpret_cast<const COPYDATASTRUCT*>(lParam)) : 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            Leave();
        return 0;
    case WM_CLOSE:
        Leave();
        return 0;
    case WM_TIMER:
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// One pass: the echo server's answer, then the next measured packet.
void Step()
{
    if (g.serverAnswer) {
        g.answerBegun = Clock::now();
        if (SendPacket(kChannelServer, *g.serverAnswer)) {
            g.answerReturned = Clock::now();
            g.serverAnswer.reset();
        }
    }
    if (g.settings.rounds > 0 && !g.waiting && !g.leaving) {
        if (g.sent == g.settings.rounds) {
            WriteRounds();
            Leave();
            return;
        }
        g.sentAt = Clock::now();
        if (SendPacket(kChannelClient, "command=ECHO&round=" + std::to_string(g.sent))) {
            g.sendReturned = Clock::now();
            g.waiting = true;
            ++g.sent;
        }
    }
}

} // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    g.settings = ReadSettings();
    g.single = RegisterWindowMessage(kSingleMessageName);
    RegisterWindowMessage(kCommunicationMessageName);
    RegisterWindowMessage(kWakeUpMessageName);
    WNDCLASS wc;
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.lpszClassName = "Lumbra Standin";
    if (!RegisterClass(&wc))
        return 1;
    g.window = CreateWindowEx(0, "Lumbra Standin", "Lumbra Standin", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                              nullptr, nullptr, instance, nullptr);
    if (!g.window)
        return 1;
    ShowWindow(g.window, showCommand);
    g.mainClient = FindWindow(MainClientWindowClass, nullptr);
    if (!g.mainClient)
        return 2;
    if (SendMessage(g.mainClient, g.single, kControlGreeting, reinterpret_cast<LPARAM>(g.window)) == 0)
        return 3;
    SetTimer(g.window, 1, 12, nullptr);
    MSG m;
    while (!g.done) {
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT)
                return 0;
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        Step();
        // The answer to a measured packet comes as a sent message, which the wait takes
        // in: spinning here would only take the core the main client needs.
        if (!g.done && !g.serverAnswer)
            WaitMessage();
    }
    return 0;
}
