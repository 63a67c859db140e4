// The machine's row of the shell's table with the Video Poker server as its server step: a
// server that failed stays at -2 on every step, and the shell's "SERVER FATAL ERROR" box
// comes once for the run, not once a tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumbra/VP/server/VideoPokerServer.h"
#include "lumbra/framework/Boxes.h"
#include "lumbra/framework/ModuleParams.h"
#include "lumbra/framework/shell/ModuleProgram.h"
#include "lumbra/framework/shell/ModuleShell.h"
#include "lumbra/framework/testing/ScriptedServices.h"

namespace {

std::vector<std::string> boxes;

int RecordBox(win::HWND, const char* text, const char* caption, win::UINT)
{
    boxes.push_back(std::string(caption) + ": " + text);
    return lumbra::kBoxIdOk;
}

TEST(VideoPokerServerFatal, AServerStuckAtMinusTwoShowsOneBoxOverTwoHundredTicks)
{
    const lumbra::ModuleParams* params = lumbra::FindModuleParams("videopoker");
    ASSERT_NE(params, nullptr);
    ASSERT_TRUE(params->serverFatalBox);

    lumbra::testing::ScriptedServices services;
    auto server = lumbra::LocalServerLibrary<vp::VideoPokerServerRecord>(services, vp::ServerInit);
    auto record = server.init(vp::kServerTag);
    ASSERT_TRUE(record);
    record->state = vp::kFatal;
    lumbra::ModuleHooks hooks;
    hooks.serverStep = [&](lumbra::MessageChannel& ch) { return server.step(*record, ch); };

    boxes.clear();
    lumbra::SetBoxFunction(RecordBox);
    {
        lumbra::ModuleShell shell(*params, std::move(hooks));
        shell.Link().running = 1;
        for (int tick = 0; tick < 200; ++tick)
            shell.GameTick();
        EXPECT_EQ(server.step(*record, shell.ServerChannel()), -2);
    }
    lumbra::SetBoxFunction(nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"INFO: SERVER FATAL ERROR"});
}

} // namespace
