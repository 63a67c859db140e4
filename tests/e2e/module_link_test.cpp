// The module link end to end: fakemain and the framework's demo module on a private
// desktop with virtual clocks, which the test moves on for both programs.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/desktop/process_tree.h"
#include "platform/kernel/process.h"
#include "platform/ui/ui_constants.h"
#include "platform/win/user.h"
#include "tests/e2e/e2e_fixture.h"

using namespace win;

namespace {

class ModuleLink : public e2e::ModuleFixture {
protected:
    // The demo module from a copy of its folder, so that the Rududa.cfg it writes two
    // levels up is this test's.
    win::desk::PrivateDesktop::Program StartMain(const std::string& extra = {})
    {
        return ModuleFixture::StartMain(CopyFolder("tools/demo") + "/demo", extra);
    }
    HWND Module() { return ModuleWindow("Lumbra Demo"); }

    // Escape, "Return to main menu?" answered OK, and the client's leave through the
    // exit notice; true when fakemain saw the module end after it.
    bool Leave(HWND w)
    {
        bool key =
            WhileRunning([&](desk::Automation& a) { return a.Key(w, desk::KeyAction::Press, VK_ESCAPE); });
        bool ended = Until("module ended 0 after its exit notice", 3000);
        return key && ended;
    }
};

TEST_F(ModuleLink, GreetingPacketsAliveQueriesAndExit)
{
    StartMain();
    HWND w = Module();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Activate(w));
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
    ASSERT_TRUE(Activate(w));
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
    ASSERT_TRUE(Activate(w));
    ASSERT_TRUE(Until("dying", 2000)) << Log();
    EXPECT_EQ(Desktop().WaitExit(main, 10000), 2);
    // The module's next alive query finds nobody: "Connection with mainclient is lost".
    for (int i = 0; i < 600 && Auto().Wait("Lumbra Demo", 1, true) == nullptr; ++i)
        Auto().AdvanceClock(module, 10);
    EXPECT_NE(Auto().Wait("Lumbra Demo", 5000, true), nullptr);
}

TEST_F(ModuleLink, AModuleOrphanedByAKilledMainClientIsStillKilledAtTheEnd)
{
    StartMain();
    ASSERT_NE(Module(), nullptr);
    // Past the greeting: a main client killed inside it would end the module by itself.
    // fakemain logs the account record from inside the greeting, before its answer; the
    // module's first packet comes only after the greeting has returned.
    ASSERT_TRUE(Until("c1 command=CLIENTINIT", 2000)) << Log();
    Desktop().Kill(main);
    // fakemain is gone; its module now belongs to the test, which ends it.
    const auto killed = win::desk::KillDescendants();
    EXPECT_NE(std::find(killed.begin(), killed.end(), module), killed.end());
}

TEST_F(ModuleLink, ARefusedGreetingEndsTheModule)
{
    StartMain("--refuse-greeting");
    ASSERT_TRUE(Until("module ended 0", 5000)) << Log();
}

TEST_F(ModuleLink, WithoutAMainClientTheModuleEnds)
{
    auto alone = Start(CopyFolder("tools/demo") + "/demo", {}, SW_SHOWNORMAL);
    EXPECT_EQ(Desktop().WaitExit(alone, 10000), 0);
}

TEST_F(ModuleLink, OptionsDialogSetsTheSwitchesAndRududaCfgKeepsThem)
{
    const std::string folder = CopyFolder("tools/demo");
    // The demo reads Rududa.cfg and the help file two levels above its folder.
    const std::string cfg = Folder() + "/Rududa.cfg";
    auto write = [&](const std::vector<char>& bytes) {
        std::ofstream(cfg, std::ios::binary | std::ios::trunc).write(bytes.data(), std::ssize(bytes));
    };
    auto read = [&] {
        std::ifstream in(cfg, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    };
    // Not maximized, animations, no sound effects, music, display flag 1: the switches
    // that stay show that the file was read rather than the defaults taken.
    write({0, 0, 1, 0, 0, 0, 1, 0, 1, 0});
    ModuleFixture::StartMain(folder + "/demo");
    HWND w = Module();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Activate(w));
    ASSERT_TRUE(Until("c2 command=CLIENTINITANSWER&answer=ok", 2000)) << Log();
    UntilDone([] { return false; }, 200); // the answer taken, the table's buttons enabled
    auto open = [&] {
        EXPECT_TRUE(WhileRunning([&](desk::Automation& a) { return a.Click(w, 60, 22); }));
        return UntilDone([&] { return Window("Options").hwnd != nullptr; }, 2000);
    };
    // The Options button of the table opens dialog 106 with the card games' boxes.
    ASSERT_TRUE(open());
    desk::WindowInfo dlg = Window("Options", true);
    auto control = [&](int id) -> const desk::ControlInfo* {
        for (const auto& c : dlg.controls)
            if (c.id == id)
                return &c;
        return nullptr;
    };
    const std::pair<int, const char*> boxes[] = {{1008, "Show &animations"},
                                                 {1006, "Play &sound effects"},
                                                 {105, "Play &voice samples"},
                                                 {1009, "Play &midi music"},
                                                 {1010, "&Enable new game button"}};
    for (const auto& [id, caption] : boxes) {
        ASSERT_NE(control(id), nullptr) << id;
        EXPECT_EQ(control(id)->text, caption);
    }
    auto click = [&](int id) {
        const desk::ControlInfo* c = control(id);
        ASSERT_NE(c, nullptr) << id;
        const int x = static_cast<int>((c->rect.left + c->rect.right) / 2);
        const int y = static_cast<int>((c->rect.top + c->rect.bottom) / 2);
        EXPECT_TRUE(WhileRunning([&](desk::Automation& a) { return a.Click(dlg.hwnd, x, y); }));
    };
    click(1008); // animations off
    click(1009); // music off
    click(1006); // sound effects on
    click(IDOK);
    ASSERT_TRUE(UntilDone([&] { return Window("Options").hwnd == nullptr; }, 2000));
    EXPECT_EQ(read(), (std::vector<char>{0, 0, 0, 0, 1, 0, 0, 0, 1, 0}));
    // Cancel changes nothing.
    ASSERT_TRUE(open());
    dlg = Window("Options", true);
    click(1006);
    click(IDCANCEL);
    ASSERT_TRUE(UntilDone([&] { return Window("Options").hwnd == nullptr; }, 2000));
    EXPECT_EQ(read(), (std::vector<char>{0, 0, 0, 0, 1, 0, 0, 0, 1, 0}));
    ASSERT_TRUE(Leave(w)) << Log();
    EXPECT_EQ(read(), (std::vector<char>{0, 0, 0, 0, 1, 0, 0, 0, 1, 0})) << "kept when the client left";
}

TEST_F(ModuleLink, F1ShowsTheHelpFileUntilTheModuleEnds)
{
    const std::string folder = CopyFolder("tools/demo");
    std::ofstream(Folder() + "/LBCasino.hlp") << "<h1>Lumbra help</h1><p>Press Deal.</p>";
    ModuleFixture::StartMain(folder + "/demo");
    HWND w = Module();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Activate(w));
    ASSERT_TRUE(Until("c2 command=CLIENTINITANSWER&answer=ok", 2000)) << Log();
    EXPECT_TRUE(WhileRunning([&](desk::Automation& a) { return a.Key(w, desk::KeyAction::Press, VK_F1); }));
    ASSERT_TRUE(UntilDone([&] { return Window("Help").visible; }, 2000));
    ASSERT_TRUE(Activate(w));
    ASSERT_TRUE(Leave(w)) << Log();
    EXPECT_TRUE(UntilDone([&] { return Window("Help").hwnd == nullptr; }, 2000)) << "closed with the module";
}

} // namespace
