// The horse race end to end: started from the run-time tree on a private desktop, its
// clock moved on by the test; a player chosen, a bet placed and a race run by clicks, the
// race's sounds read from the program's log, then "Quit" and Yes end the program.
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/screenshot.h"
#include "platform/kernel/process.h"
#include "tests/e2e/e2e_fixture.h"

using namespace win;

namespace {

constexpr const char* kWindow = "THorseWindow";

class HorseE2e : public e2e::ModuleFixture {
protected:
    // Asks check on a connection of its own, again and again, while the program's clock
    // moves on (its thread answers only between the intro, the races and the boxes). The
    // questions are spaced, so that the clicks queued behind them get their turn.
    bool Until(const std::function<bool(desk::Automation&)>& check)
    {
        return WhileRunning(
            [&](desk::Automation& a) {
                const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                while (std::chrono::steady_clock::now() < giveUp) {
                    if (check(a))
                        return true;
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                return false;
            },
            120000);
    }
    static Surface Shot(desk::Automation& a, HWND w)
    {
        Surface s;
        std::vector<uint8_t> png = a.Capture(w);
        if (!png.empty())
            LoadPng(png, s);
        return s;
    }
    // The sound log's lines of the program, "event|name" in order.
    std::vector<std::string> Sounds(desk::Automation& a)
    {
        std::vector<std::string> out;
        if (auto log = a.Log(module, false))
            for (const auto& e : *log)
                if (e.kind == "sound")
                    out.push_back(e.text);
        return out;
    }
    static int Changed(const Surface& a, const Surface& b, RECT box)
    {
        if (a.width < box.right || b.width < box.right || a.height < box.bottom || b.height < box.bottom)
            return 0;
        int n = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                n += a.Row(y)[x] != b.Row(y)[x];
        return n;
    }
};

bool Has(const std::vector<std::string>& lines, const std::string& text)
{
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

} // namespace

TEST_F(HorseE2e, BetByClicksRunARaceAndQuit)
{
    auto horse = Start("games/horse/horse", {}, SW_SHOWNORMAL);
    HWND w = ModuleWindow(kWindow);
    ASSERT_NE(w, nullptr);
    // The intro race of the first paint: the bugle call, then the gallop until it ends.
    std::vector<std::string> intro;
    Surface start;
    ASSERT_TRUE(Until([&](desk::Automation& a) {
        intro = Sounds(a);
        start = Shot(a, w);
        return Has(intro, "sound stopped|memory (76716 bytes)") && start.width >= 632;
    }));
    EXPECT_TRUE(Has(intro, "sound started|memory (99186 bytes)|sync"));
    EXPECT_TRUE(Has(intro, "sound ended|memory (99186 bytes)"));

    // Player 1, $5, horse 1, Win: the bet shows on the panel.
    for (POINT p : {POINT{140, 310}, POINT{10, 80}, POINT{40, 80}, POINT{10, 230}})
        ASSERT_TRUE(Auto().Click(w, p.x, p.y));
    Surface bet;
    ASSERT_TRUE(Until([&](desk::Automation& a) {
        bet = Shot(a, w);
        return Changed(start, bet, RECT{100, 334, 300, 352}) > 20;
    }));

    // The start button: "They're off!" to its end, the gallop looped, the board and its
    // payoffs above the track.
    ASSERT_TRUE(Auto().Log(module, true));
    ASSERT_TRUE(Auto().Click(w, 610, 160));
    std::vector<std::string> race;
    Surface after;
    ASSERT_TRUE(Until([&](desk::Automation& a) {
        race = Sounds(a);
        if (!Has(race, "sound started|memory (76716 bytes)|loop"))
            return false;
        after = Shot(a, w);
        return Changed(bet, after, RECT{0, 0, 630, 74}) > 300;
    }));
    auto at = [&](const std::string& line) {
        return std::find(race.begin(), race.end(), line) - race.begin();
    };
    EXPECT_LT(at("sound started|memory (32812 bytes)|sync"), at("sound ended|memory (32812 bytes)"));
    EXPECT_LT(at("sound ended|memory (32812 bytes)"), at("sound started|memory (76716 bytes)|loop"));

    // "Quit" on the menu bar (the eighth title), then Yes.
    for (const char* key : {"F10", "RIGHT", "RIGHT", "RIGHT", "RIGHT", "RIGHT", "RIGHT", "RIGHT", "ENTER"})
        ASSERT_EQ(Deskctl({"key", kWindow, key}), 0) << key;
    ASSERT_NE(WaitWindow("Quit"), nullptr);
    ASSERT_EQ(Deskctl({"key", "Quit", "ENTER"}), 0);
    EXPECT_EQ(Desktop().WaitExit(horse, 10000), 0);
}
