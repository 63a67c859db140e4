// Roulette's busy title under fakemain, which hands every answer over late: while the
// SPIN's answer is held back the title shows "Roulette", two blanks and the dots, after
// five steps, one more at most every 250 ms, and "Roulette" again once the answer is in.
#include <string>
#include <utility>
#include <vector>

#include "platform/win/user.h"
#include "tests/e2e/e2e_fixture.h"

namespace {

class RouletteTitle : public e2e::ModuleFixture {};

TEST_F(RouletteTitle, TheTitleCyclesTheDotsWhileTheSpinsAnswerIsHeldBack)
{
    constexpr int kHoldMs = 3000;
    main = StartMain(CopyFolder("lumbra/GAMES/ro") + "/roulette", "--hold " + std::to_string(kHoldMs));
    win::HWND w = ModuleWindow("Roulette");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Activate(w));
    // BEGINPLAY's answer held too: betting opens once it is handed over.
    ASSERT_TRUE(Until("c2 command=BEGINPLAYANSWER", 8000)) << Log();
    UntilDone([] { return false; }, kHoldMs + 300);
    ASSERT_TRUE(WhileRunning(
        [&](win::desk::Automation& a) { return a.Key(w, win::desk::KeyAction::Press, win::VK_RETURN); }));
    ASSERT_TRUE(Until("c1 command=SPIN", 3000)) << Log();

    // The titles as they change, with the time (ms) each one came.
    std::vector<std::pair<std::string, uint64_t>> seen;
    uint64_t t = 0, answered = 0;
    UntilDone(
        [&] {
            t += 10;
            const std::string title = Window("Roulette").title;
            if (!title.empty() && (seen.empty() || seen.back().first != title))
                seen.emplace_back(title, t);
            if (!answered && Log().find("c2 command=SPINANSWER") != std::string::npos)
                answered = t;
            return answered && t > answered + kHoldMs + 500;
        },
        10000);
    std::string all;
    for (const auto& [title, at] : seen)
        all += "[" + title + "] at " + std::to_string(at) + "\n";
    const char* dots[] = {"[.     ]", "[..    ]", "[...   ]", "[....  ]", "[..... ]", "[......]"};
    std::size_t i = 0;
    while (i < seen.size() && seen[i].first != std::string("Roulette  ") + dots[0])
        ++i;
    ASSERT_LT(i + 6, seen.size()) << all;
    EXPECT_GE(seen[i].second, 1200u) << "five steps without dots after BEGINPLAY's answer\n" << all;
    for (int d = 0; d < 6; ++d) {
        EXPECT_EQ(seen[i + d].first, std::string("Roulette  ") + dots[d]) << all;
        if (d > 0) {
            EXPECT_GE(seen[i + d].second - seen[i + d - 1].second, 240u) << all;
        }
    }
    EXPECT_EQ(seen.back().first, "Roulette  ") << all;
}

} // namespace
