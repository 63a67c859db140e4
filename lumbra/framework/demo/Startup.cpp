// The framework's demo module: a skeleton game with a client that greets its built-in
// server (CLIENTINIT), idles until the player leaves and then says CLIENTEXIT, and a
// server that answers every request with "<request>ANSWER" and answer=ok. It runs under
// fakemain (or the main client) like any module, with the shell doing the rest.
#include <string>

#include "lumbra/framework/ModuleParams.h"
#include "lumbra/framework/shell/ModuleShell.h"
#include "platform/win/winmain.h"

namespace {

using namespace lumbra;

// The demo's row: a card game's, under its own name and server tag.
ModuleParams DemoRow()
{
    ModuleParams p = *FindModuleParams("blackjack");
    p.key = "framework-demo";
    p.title = "Lumbra Demo";
    p.serverTag = "DM";
    p.settingsFile = nullptr;
    return p;
}

struct Demo {
    int clientState = 0;
    int exitRequest = 0;
    int serverState = 0;
    std::string pendingAnswer;
};
Demo gDemo;

int ClientStep(MessageChannel& ch)
{
    int result = 0;
    switch (gDemo.clientState) {
    case 0:
        if (ch.IsReady() && ch.BeginPacket()) {
            ch.AddCommand("CLIENTINIT");
            gDemo.clientState = 1;
        }
        break;
    case 1:
    case 4:
        if (ch.Send())
            ++gDemo.clientState;
        break;
    case 2:
    case 5:
        if (ch.Poll()) {
            ch.ReleasePacket();
            gDemo.clientState = gDemo.clientState == 2 ? 3 : 6;
        }
        break;
    case 3:
        if (gDemo.exitRequest && ch.IsReady() && ch.BeginPacket()) {
            ch.AddCommand("CLIENTEXIT");
            gDemo.clientState = 4;
        }
        break;
    case 6:
        if (ch.NotifyExit())
            result = -1;
        break;
    default:
        break;
    }
    ch.Flush();
    return result;
}

int ServerStep(MessageChannel& ch)
{
    ch.Flush();
    if (gDemo.serverState == 0 && ch.IsReady() && ch.Poll()) {
        ch.Rewind();
        ch.FindTag("command");
        std::string answer = std::string(ch.TagValue() ? ch.TagValue() : "") + "ANSWER";
        ch.ReleasePacket();
        ch.BeginPacket();
        ch.AddCommand(answer.c_str());
        ch.AddAnswer("ok");
        gDemo.serverState = 1;
    }
    if (gDemo.serverState == 1 && ch.Send())
        gDemo.serverState = 0;
    return 0;
}

} // namespace

int WinMain(win::HINSTANCE instance, win::HINSTANCE, win::LPSTR commandLine, int showCommand)
{
    static const ModuleParams row = DemoRow();
    ModuleHooks hooks;
    hooks.clientStep = ClientStep;
    hooks.serverStep = ServerStep;
    hooks.setExitRequest = [](int r) { gDemo.exitRequest = r; };
    hooks.isButtonEnabled = [](int) { return 1; };
    ModuleShell shell(row, hooks);
    return shell.ModuleMain(instance, commandLine, showCommand);
}
