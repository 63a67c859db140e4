// fakemain: a stand-in for the Lumbra main client, enough of it for a module to run
// against: it registers the main client's window class, starts the module, answers the
// greeting with the account record sent inside that call, relays the module's channel 1
// to its channel 2 and back (or answers channel 1 from a script), answers the alive query
// and asks its own, and takes the exit notice with the account request. What it sees
// goes to its log, one line per event, for the tests that drive it.
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "lumbra/framework/AccountRecord.h"
#include "lumbra/framework/MainClientNames.h"
#include "platform/kernel/process.h"
#include "platform/win/desktop.h"
#include "platform/win/user.h"
#include "platform/win/winmain.h"
#include "tools/fakemain/Script.h"

namespace {

using namespace win;
using namespace lumbra;

struct State {
    fakemain::Options options;
    std::vector<fakemain::ScriptLine> script;
    HWND window = nullptr;
    HWND module = nullptr;
    HANDLE process = nullptr;
    UINT single = 0, wake = 0;
    std::optional<std::string> toServer; // from channel 1, for the module's channel 2
    std::optional<std::string> toClient; // for the module's channel 1
    DWORD toClientSince = 0;             // when it came (--hold)
    bool expectAccount = false;
    bool exitNoticed = false;
    int busyLeft = 0;
    bool accountAgainDone = false;
    bool aliveAnswered = false; // the module is past its greeting and in its loop
    int serverPacketsLeft = 2;
    DWORD greetedAt = 0;
    DWORD lastAlive = 0;
    int exitCode = 0;
    bool done = false;
} g;

void Log(const std::string& line)
{
    std::fprintf(stderr, "fakemain: %s\n", line.c_str());
    if (g.options.log.empty())
        return;
    std::ofstream out(g.options.log, std::ios::app);
    out << line << '\n';
}

LRESULT SendCopy(ULONG_PTR channel, const void* data, DWORD size)
{
    COPYDATASTRUCT cd;
    cd.dwData = channel;
    cd.cbData = size;
    cd.lpData = const_cast<void*>(data);
    return SendMessage(g.module, WM_COPYDATA, reinterpret_cast<WPARAM>(g.window),
                       reinterpret_cast<LPARAM>(&cd));
}

// 1 when the module took the record.
LRESULT SendAccountRecord()
{
    AccountRecord r;
    r.SetName(g.options.name.c_str());
    r.SetMode(g.options.mode.c_str());
    r.SetBalance(g.options.balance);
    auto bytes = SerializeAccountRecord(r);
    COPYDATASTRUCT cd;
    cd.dwData = kChannelAccount;
    cd.cbData = static_cast<DWORD>(bytes.size());
    cd.lpData = bytes.data();
    return SendMessage(g.module, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cd));
}

void SendAccountToModule()
{
    Log("account sent " + std::to_string(SendAccountRecord()));
}

// What the options ask to send once the greeting is over: after the module's first answer
// to the alive query, which it gives only from its loop.
void SendExtras()
{
    if (!g.aliveAnswered)
        return;
    if (g.options.accountAgain && !g.accountAgainDone) {
        g.accountAgainDone = true;
        Log("account again " + std::to_string(SendAccountRecord()));
    }
    if (!g.options.serverPacket.empty() && g.serverPacketsLeft > 0) {
        const std::string& text = g.options.serverPacket;
        if (SendCopy(kChannelServer, text.c_str(), static_cast<DWORD>(text.size() + 1))) {
            --g.serverPacketsLeft;
            Log("server packet taken");
        }
    }
}

// One packet each way at a time; a packet the module refuses is sent again later.
void Relay()
{
    if (!g.module)
        return;
    if (g.toServer &&
        SendCopy(kChannelServer, g.toServer->c_str(), static_cast<DWORD>(g.toServer->size() + 1)))
        g.toServer.reset();
    if (g.toClient && GetTickCount() - g.toClientSince >= g.options.holdMs &&
        SendCopy(kChannelClient, g.toClient->c_str(), static_cast<DWORD>(g.toClient->size() + 1)))
        g.toClient.reset();
}

// A packet of the module's channel 1 or 2; 0 refuses it.
LRESULT TakePacket(HWND from, const COPYDATASTRUCT& cd)
{
    if (from != g.module || !cd.lpData || cd.cbData == 0 ||
        static_cast<const char*>(cd.lpData)[cd.cbData - 1] != '\0') {
        Log("refused a malformed packet");
        return 0;
    }
    std::string text(static_cast<const char*>(cd.lpData));
    std::optional<std::string>& slot =
        cd.dwData == kChannelClient ? (g.script.empty() ? g.toServer : g.toClient) : g.toClient;
    if (g.busyLeft > 0 || slot) {
        if (g.busyLeft > 0)
            --g.busyLeft;
        Log("busy c" + std::to_string(cd.dwData) + " " + text);
        return 0;
    }
    Log("c" + std::to_string(cd.dwData) + " " + text);
    if (cd.dwData == kChannelClient && !g.script.empty()) {
        const fakemain::ScriptLine* l = fakemain::FindAnswer(g.script, text.c_str());
        if (!l) {
            Log("no scripted answer");
            return 1;
        }
        slot = l->answer;
        g.toClientSince = GetTickCount();
        return 1;
    }
    slot = text;
    if (&slot == &g.toClient)
        g.toClientSince = GetTickCount();
    return 1;
}

LRESULT MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == g.single && g.single) {
        switch (wParam) {
        case kControlGreeting:
            Log("greeting");
            if (g.options.refuseGreeting)
                return 0;
            g.module = reinterpret_cast<HWND>(lParam);
            SendAccountToModule();
            g.greetedAt = GetTickCount();
            g.lastAlive = g.greetedAt;
            return 1;
        case kControlAlive:
            Log("alive asked");
            return g.options.answerAlive ? kAliveAnswer : 0;
        case kControlExit:
            if (lParam != kExitNoticeLParam)
                return 0;
            Log("exit notice");
            g.expectAccount = true;
            SendMessage(g.module, g.single, kControlAccount, 0);
            g.expectAccount = false;
            g.exitNoticed = true;
            return 1;
        default:
            return 0;
        }
    }
    if (msg == g.wake && g.wake)
        return 0;
    if (msg == WM_COPYDATA) {
        const auto* cd = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (!cd)
            return 0;
        if (cd->dwData == kChannelAccount) {
            if (!g.expectAccount)
                return 0;
            auto r = ParseAccountRecord(
                std::span<const uint8_t>(static_cast<const uint8_t*>(cd->lpData), cd->cbData));
            if (!r)
                return 0;
            char text[64];
            std::snprintf(text, sizeof text, "account balance %.2f", r->GetBalance());
            Log(text);
            return 1;
        }
        if (cd->dwData == kChannelClient || cd->dwData == kChannelServer)
            return TakePacket(reinterpret_cast<HWND>(wParam), *cd);
        return 0;
    }
    if (msg == WM_TIMER)
        return 0;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void CheckModule()
{
    if (!g.process)
        return;
    DWORD code = 0;
    if (GetExitCodeProcess(g.process, &code) && code != STILL_ACTIVE) {
        Log("module ended " + std::to_string(code) + (g.exitNoticed ? " after its exit notice" : ""));
        g.exitCode = g.exitNoticed ? 0 : 1;
        g.done = true;
        return;
    }
    if (!g.module)
        return;
    SendExtras();
    DWORD now = GetTickCount();
    if (g.options.dieMs >= 0 && now - g.greetedAt >= static_cast<DWORD>(g.options.dieMs)) {
        Log("dying");
        g.exitCode = 2;
        g.done = true;
        return;
    }
    if (!g.exitNoticed && now - g.lastAlive >= g.options.aliveMs) {
        g.lastAlive = now;
        LRESULT r = SendMessage(g.module, g.single, kControlAlive, 0);
        Log("alive answer " + std::to_string(r));
        g.aliveAnswered = r == kAliveAnswer;
        // A module that leaves while the query waits gives its exit notice inside it and
        // is gone before it answers: it is not lost.
        if (r != kAliveAnswer && !g.exitNoticed) {
            Log("Connection to client program is lost");
            g.exitCode = 3;
            g.done = true;
        }
    }
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

int WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR cmdLine, int)
{
    std::string error;
    auto options = fakemain::ParseOptions(cmdLine ? cmdLine : "", &error);
    if (!options) {
        std::fprintf(stderr, "fakemain: %s\n", error.c_str());
        return 64;
    }
    g.options = *options;
    g.busyLeft = g.options.busy;
    if (!g.options.script.empty()) {
        auto script = fakemain::ParseScript(ReadFile(g.options.script), &error);
        if (!script || script->empty()) {
            std::fprintf(stderr, "fakemain: %s\n", script ? "empty script" : error.c_str());
            return 64;
        }
        g.script = *script;
    }
    g.single = RegisterWindowMessage(kSingleMessageName);
    RegisterWindowMessage(kCommunicationMessageName);
    g.wake = RegisterWindowMessage(kWakeUpMessageName);

    WNDCLASS wc;
    wc.lpfnWndProc = MainProc;
    wc.hInstance = hInstance;
    wc.lpszClassName = MainClientWindowClass;
    if (!RegisterClass(&wc))
        return 1;
    g.window = CreateWindowEx(0, MainClientWindowClass, "fakemain", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                              nullptr, nullptr, hInstance, nullptr);
    if (!g.window)
        return 1;
    // Wakes the loop for the relay and the alive query even when nothing else comes.
    SetTimer(g.window, 1, 12, nullptr);
    Log("ready");

    if (!g.options.module.empty()) {
        std::string folder = g.options.module;
        std::size_t slash = folder.find_last_of('/');
        folder = slash == std::string::npos ? "." : folder.substr(0, slash);
        STARTUPINFO si;
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = static_cast<WORD>(g.options.show);
        PROCESS_INFORMATION pi;
        std::string line = "\"" + g.options.module + "\"";
        if (!CreateProcess(g.options.module.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           folder.c_str(), &si, &pi)) {
            Log("cannot start " + g.options.module);
            return 1;
        }
        g.process = pi.hProcess;
        Log("started " + g.options.module);
    }

    MSG m;
    while (!g.done) {
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT)
                return g.exitCode;
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        Relay();
        CheckModule();
        if (!g.done)
            WaitMessage();
    }
    return g.exitCode;
}
