// The module link end to end: fakemain and the framework's demo module on a private
// desktop with virtual clocks, which the test moves on for both programs.
#include <fstream>
#include <future>
#include <sstream>
#include <string>

#include "platform/win/process.h"
#include "platform/win/user.h"
#include "tests/e2e/e2e_fixture.h"

using namespace win;

namespace {

class ModuleLink : public e2e::DesktopFixture {
protected:
    std::string LogFile() const { return Folder() + "/fakemain.log"; }
    std::string Log() const
    {
        std::ifstream in(LogFile());
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    win::desk::PrivateDesktop::Program StartMain(const std::string& extra = {})
    {
        std::string args = "--module " + Dist("lumbra/GAMES/demo/demo") + " --log " + LogFile() + " " + extra;
        main = Start("tools/fakemain", args, SW_HIDE);
        return main;
    }
    // Moves both clocks on in 10 ms steps until the log holds `text` or `ms` have passed.
    bool Until(const std::string& text, uint64_t ms)
    {
        for (uint64_t t = 0; t <= ms; t += 10) {
            if (Log().find(text) != std::string::npos)
                return true;
            if (demo)
                Auto().AdvanceClock(demo, 10);
            Auto().AdvanceClock(main.pid, 10);
        }
        return Log().find(text) != std::string::npos;
    }
    HWND Module()
    {
        HWND w = WaitWindow("Lumbra Demo");
        for (const auto& info : Auto().List(false))
            if (info.hwnd == w)
                demo = info.pid;
        return w;
    }

    // Escape, "Return to main menu?" answered OK, and the client's leave through the
    // exit notice; true when fakemain saw the module end after it.
    bool Leave(HWND w)
    {
        // The key waits for the module's thread, which runs only while its clock moves on;
        // a connection of its own, since one automation client is not shared by threads.
        std::string error;
        auto second = desk::Automation::Connect(Desktop().SocketPath(), false, &error);
        if (!second)
            return false;
        auto key =
            std::async(std::launch::async, [&] { return second->Key(w, desk::KeyAction::Press, VK_ESCAPE); });
        bool ended = Until("module ended 0 after its exit notice", 3000);
        return key.get() && ended;
    }

    win::desk::PrivateDesktop::Program main;
    DWORD demo = 0;
};

TEST_F(ModuleLink, GreetingPacketsAliveQueriesAndExit)
{
    StartMain();
    HWND w = Module();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Auto().Activate(w));
    // The greeting took the account record inside the call; then a packet each way.
    ASSERT_TRUE(Until("c2 command=CLIENTINITANSWER&answer=ok", 2000)) << Log();
    std::string log = Log();
    EXPECT_LT(log.find("greeting"), log.find("account sent 1"));
    EXPECT_NE(log.find("c1 command=CLIENTINIT\n"), std::string::npos) << log;
    // Alive queries both ways: fakemain's every 3000 ms, the module's every 5000 ms.
    ASSERT_TRUE(Until("alive answer -3", 3500)) << Log();
    ASSERT_TRUE(Until("alive asked", 3000)) << Log();
    // Escape asks to return to the main menu; the client leaves with CLIENTEXIT and the
    // exit notice, inside which fakemain takes the account record.
    ASSERT_TRUE(Leave(w));
    log = Log();
    EXPECT_NE(log.find("c1 command=CLIENTEXIT"), std::string::npos);
    EXPECT_LT(log.find("exit notice"), log.find("account balance 4000.00"));
    EXPECT_EQ(Desktop().WaitExit(main, 10000), 0);
}

TEST_F(ModuleLink, ABusyChannelIsSentAgain)
{
    StartMain("--busy 2");
    HWND w = Module();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Auto().Activate(w));
    ASSERT_TRUE(Until("c2 command=CLIENTINITANSWER&answer=ok", 3000)) << Log();
    std::string log = Log();
    EXPECT_LT(log.find("busy c1 command=CLIENTINIT"), log.find("c1 command=CLIENTINIT\n")) << log;
    EXPECT_TRUE(Leave(w)) << Log();
}

TEST_F(ModuleLink, ADeadMainClientEndsTheModule)
{
    StartMain("--die 500");
    HWND w = Module();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Auto().Activate(w));
    ASSERT_TRUE(Until("dying", 2000)) << Log();
    EXPECT_EQ(Desktop().WaitExit(main, 10000), 2);
    // The module's next alive query finds nobody: "Connection with mainclient is lost".
    for (int i = 0; i < 600 && Auto().Wait("Lumbra Demo", 1, true) == nullptr; ++i)
        Auto().AdvanceClock(demo, 10);
    EXPECT_NE(Auto().Wait("Lumbra Demo", 5000, true), nullptr);
}

TEST_F(ModuleLink, ARefusedGreetingEndsTheModule)
{
    StartMain("--refuse-greeting");
    ASSERT_TRUE(Until("module ended 0", 5000)) << Log();
}

TEST_F(ModuleLink, WithoutAMainClientTheModuleEnds)
{
    auto module = Start("lumbra/GAMES/demo/demo", {}, SW_SHOWNORMAL);
    EXPECT_EQ(Desktop().WaitExit(module, 10000), 0);
}

} // namespace
