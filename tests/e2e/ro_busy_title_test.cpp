// Roulette's busy title under fakemain, which hands every answer over late: while the
// SPIN's answer is held back the title shows "Roulette", two blanks and the dots, after
// five steps, one more at most every 250 ms, and "Roulette" again once the answer is in.
// The times are the module's own (its automation log): a module that runs behind the
// clocks the test moves on sets each title later than the test could tell.
#include <string>
#include <vector>

#include "lumbra/ro/layout.h"
#include "platform/gdi/screenshot.h"
#include "platform/win/user.h"
#include "tests/e2e/e2e_fixture.h"

namespace O = lumbra::ro::layout;

namespace {

class RouletteTitle : public e2e::ModuleFixture {
protected:
    // Betting is open: a press on the $1 chip is heard only while Spin takes a press
    // (until then a chip press, like Enter, does nothing).
    bool BettingOpen(win::HWND w, win::POINT origin)
    {
        const win::POINT at{origin.x + O::kChipButtonAt[0].x + O::kChipButtonW / 2,
                            origin.y + O::kChipButtonAt[0].y + O::kChipButtonH / 2};
        if (!WhileRunning([&](win::desk::Automation& a) { return a.Click(w, at.x, at.y); }))
            return false;
        if (auto log = Auto().Log(module, false))
            for (const auto& e : *log)
                if (e.kind == "sound" && e.text.find("chip.wav") != std::string::npos)
                    return true;
        return false;
    }
};

TEST_F(RouletteTitle, TheTitleCyclesTheDotsWhileTheSpinsAnswerIsHeldBack)
{
    // Held for long: the module, however far behind the clocks, has its steps before an
    // answer comes; the test moves the clocks on quickly through the waits it measures
    // nothing in.
    constexpr uint64_t kHoldMs = 60000, kFast = 500;
    CopyFolder("lumbra/GAMES/wav");
    main = StartMain(CopyFolder("lumbra/GAMES/ro") + "/roulette", "--hold " + std::to_string(kHoldMs));
    win::HWND w = ModuleWindow("Roulette");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Activate(w));
    // The table's picture stands in the middle of the client area.
    std::vector<uint8_t> png;
    win::Surface shot;
    ASSERT_TRUE(WhileRunning([&](win::desk::Automation& a) { return !(png = a.Capture(w)).empty(); }));
    ASSERT_TRUE(win::LoadPng(png, shot));
    const win::POINT origin{(shot.width - 640) / 2, (shot.height - 480) / 2};
    // CLIENTINIT's and BEGINPLAY's answers held too: betting opens once both are in.
    const auto answers = [&](const std::vector<win::desk::LogEntry>& seen) {
        int n = 0;
        for (const auto& e : seen)
            n += e.kind == "busy" && e.text == "off";
        return n;
    };
    ASSERT_TRUE(UntilDone([&] { return answers(Titles()) == 2; }, 3 * kHoldMs, kFast)) << Log();
    ASSERT_TRUE(UntilDone([&] { return BettingOpen(w, origin); }, 3000)) << Log();
    // From here on the log holds the spin's busy time alone.
    ASSERT_TRUE(Auto().Log(module, true));
    ASSERT_TRUE(WhileRunning(
        [&](win::desk::Automation& a) { return a.Key(w, win::desk::KeyAction::Press, win::VK_RETURN); }));
    ASSERT_TRUE(Until("c1 command=SPIN", 3000)) << Log();

    // The dots' first round and the first of the next, then the answer and the title with
    // the name alone.
    const std::string name = "Roulette  ";
    const char* dots[] = {"[.     ]", "[..    ]", "[...   ]", "[....  ]", "[..... ]", "[......]"};
    std::vector<win::desk::LogEntry> seen;
    const auto frames = [&] {
        int n = 0;
        for (const auto& e : seen)
            n += e.kind == "title" && e.text != name;
        return n;
    };
    ASSERT_TRUE(UntilDone(
        [&] {
            seen = Titles();
            return frames() >= 7;
        },
        5000));
    ASSERT_TRUE(UntilDone(
        [&] {
            seen = Titles();
            return answers(seen) == 1 && seen.back().kind == "title";
        },
        2 * kHoldMs, kFast))
        << Log();
    std::string all;
    for (const auto& e : seen)
        all += e.kind + " [" + e.text + "] at " + std::to_string(e.timeMs) + "\n";
    ASSERT_EQ(seen[0].kind + " " + seen[0].text, "busy on") << all;
    ASSERT_GE(seen.size(), 10u) << all;
    // BEGINPLAY's answer reset the status: five steps of 250 ms without dots, then one
    // frame a step.
    EXPECT_GE(seen[1].timeMs - seen[0].timeMs, 1250u) << all;
    for (std::size_t i = 1; i < seen.size() - 2; ++i) {
        EXPECT_EQ(seen[i].text, name + dots[(i - 1) % 6]) << all;
        if (i > 1) {
            EXPECT_GE(seen[i].timeMs - seen[i - 1].timeMs, 250u) << all;
        }
    }
    EXPECT_EQ(seen[seen.size() - 2].kind + " " + seen[seen.size() - 2].text, "busy off") << all;
    EXPECT_EQ(seen.back().text, name) << all;
}

} // namespace
