// The slot machine under fakemain on a private desktop: the busy title while an answer is
// held back, the options dialog switching the sounds off during a spin, the alive query
// answered while "Return to main menu?" is open, and a main client that dies.
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "lumbra/sl/SlotView.h"
#include "lumbra/sl/layout.h"
#include "platform/ui/ui_constants.h"
#include "platform/win/user.h"
#include "tests/e2e/e2e_fixture.h"

using namespace win;
namespace S = lumbra::sl::layout;

namespace {

class SlotsUnderFakemain : public e2e::ModuleFixture {
protected:
    // The machine from a copy of its folder (with the common sounds beside it), so that
    // the Rududa.cfg two levels up and its Slot.cfg are this test's. Not maximized: the
    // picture stands at the client area's top left.
    void StartSlots(const std::string& extra = {})
    {
        CopyFolder("lumbra/GAMES/wav");
        folder = CopyFolder("lumbra/GAMES/sl");
        Write(Folder() + "/lumbra/Rududa.cfg", {0, 0, 1, 0, 1, 0, 0, 0, 0, 0});
        ModuleFixture::StartMain(folder + "/slots", extra);
        machine = ModuleWindow("Slot");
        ASSERT_NE(machine, nullptr);
        ASSERT_TRUE(Activate(machine));
    }
    static void Write(const std::string& path, const std::vector<char>& bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::ssize(bytes));
    }
    static std::vector<char> Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    bool Click(int row)
    {
        const S::Rect a = S::HitAreasOf(row).first;
        return WhileRunning(
            [&](desk::Automation& au) { return au.Click(machine, a.x + a.w / 2, a.y + a.h / 2); });
    }
    // A top-level window of the machine's process with this title other than the machine.
    desk::WindowInfo Box(const std::string& title, bool withControls = false)
    {
        for (auto& w : Auto().List(withControls))
            if (w.pid == module && w.hwnd != machine && w.title == title && w.visible)
                return w;
        return {};
    }
    int SoundLines(const std::string& start, const std::string& file)
    {
        int n = 0;
        if (auto log = Auto().Log(module, false))
            for (const auto& e : *log)
                n += e.kind == "sound" && e.text.rfind(start, 0) == 0 &&
                     e.text.find(file) != std::string::npos;
        return n;
    }
    // Both clocks moved on by ms.
    void Pass(uint64_t ms)
    {
        uint64_t t = 0;
        UntilDone([&] { return (t += 10) > ms; }, ms + 100);
    }
    // Once CLIENTINIT and BEGINPLAY are answered (and the answer taken) the bills take money.
    bool Open(uint64_t held = 0)
    {
        if (!Until("c2 command=BEGINPLAYANSWER&answer=ok", 10000))
            return false;
        Pass(held + 200);
        return true;
    }

    std::string folder;
    HWND machine = nullptr;
};

TEST_F(SlotsUnderFakemain, TheBusyTitleCyclesWhileAnAnswerIsHeldBack)
{
    // Held for long: the module, however far behind the clocks, has its steps before an
    // answer comes; the test moves the clocks on quickly once it has seen them.
    constexpr uint64_t kHoldMs = 60000, kFast = 500;
    StartSlots("--hold " + std::to_string(kHoldMs));
    // The titles as they came, with the module's own times (a module that runs behind the
    // clocks the test moves on sets each title later than the test could tell).
    std::vector<desk::LogEntry> seen;
    const auto count = [&](const std::string& kind, const std::string& text) {
        int n = 0;
        for (const auto& e : seen)
            n += e.kind == kind && e.text == text;
        return n;
    };
    const std::string name = "Slot  ";
    const char* dots[] = {"[.     ]", "[..    ]", "[...   ]", "[....  ]", "[..... ]", "[......]"};
    const auto look = [&](const std::function<bool()>& done, uint64_t ms, uint64_t step = 10) {
        return UntilDone(
            [&] {
                seen = Titles();
                return done();
            },
            ms, step);
    };
    // The first dots after the first answer.
    const auto secondDots = [&] {
        bool answered = false;
        for (const auto& e : seen) {
            answered = answered || (e.kind == "busy" && e.text == "off");
            if (answered && e.text == name + dots[0])
                return true;
        }
        return false;
    };
    // CLIENTINIT's answer: the dots' first round and the first of the next, then the answer.
    ASSERT_TRUE(look([&] { return count("title", name + dots[0]) == 2; }, 5000)) << Log();
    ASSERT_TRUE(look([&] { return count("busy", "off") == 1; }, 2 * kHoldMs, kFast)) << Log();
    // BEGINPLAY's: its first dots, then the answer and the name alone.
    ASSERT_TRUE(look(secondDots, 5000)) << Log();
    ASSERT_TRUE(
        look([&] { return count("busy", "off") == 2 && seen.back().kind == "title"; }, 2 * kHoldMs, kFast))
        << Log();
    std::string all;
    for (const auto& e : seen)
        all += e.kind + " [" + e.text + "] at " + std::to_string(e.timeMs) + "\n";
    // CLIENTINIT's answer held back: the dots from the first step, then every 250 ms.
    std::size_t i = 0;
    while (i < seen.size() && seen[i].text != name + dots[0])
        ++i;
    ASSERT_LT(i + 6, seen.size()) << all;
    EXPECT_EQ(seen[i - 1].kind + " " + seen[i - 1].text, "busy on") << all;
    for (int d = 0; d < 7; ++d) {
        EXPECT_EQ(seen[i + d].text, name + dots[d % 6]) << all;
        if (d > 0) {
            EXPECT_GE(seen[i + d].timeMs - seen[i + d - 1].timeMs, 250u) << all;
        }
    }
    // The answer resets the status: the title is the name alone; the next request (held
    // too) shows no dots for five steps.
    std::size_t reset = i + 6;
    while (reset < seen.size() && !(seen[reset].kind == "busy" && seen[reset].text == "off"))
        ++reset;
    ASSERT_LT(reset + 3, seen.size()) << all;
    EXPECT_EQ(seen[reset + 1].kind + " " + seen[reset + 1].text, "title " + name) << all;
    EXPECT_EQ(seen[reset + 2].kind + " " + seen[reset + 2].text, "busy on") << all;
    EXPECT_EQ(seen[reset + 3].text, name + dots[0]) << all;
    EXPECT_GE(seen[reset + 3].timeMs - seen[reset + 2].timeMs, 1250u) << all;
    EXPECT_EQ(seen.back().kind + " " + seen.back().text, "title " + name) << all;
}

TEST_F(SlotsUnderFakemain, SoundsSwitchedOffDuringASpinStopTheSpinLoop)
{
    // Every answer comes 5 s late, so the reels turn freely while the dialog is used.
    StartSlots("--hold 5000");
    ASSERT_TRUE(Open(5000)) << Log();
    // $5 in once the held BEGINPLAY answer has opened the machine.
    bool in = false;
    for (int i = 0; i < 20 && !in; ++i) {
        ASSERT_TRUE(Click(5));
        in = UntilDone([&] { return SoundLines("sound started", "Coinin.wav") > 0; }, 500);
    }
    ASSERT_TRUE(in) << Log();
    ASSERT_TRUE(Click(lumbra::sl::kRowBetThree));
    ASSERT_TRUE(UntilDone([&] { return SoundLines("sound started", "slotspin.wav|loop") == 1; }, 2000));
    ASSERT_TRUE(Click(lumbra::sl::kRowOptions));
    ASSERT_TRUE(UntilDone([&] { return Box("Slot Configuration").hwnd != nullptr; }, 2000));
    const desk::WindowInfo dlg = Box("Slot Configuration", true);
    auto click = [&](int id) {
        for (const auto& c : dlg.controls)
            if (c.id == id) {
                const int x = static_cast<int>((c.rect.left + c.rect.right) / 2);
                const int y = static_cast<int>((c.rect.top + c.rect.bottom) / 2);
                return WhileRunning([&](desk::Automation& a) { return a.Click(dlg.hwnd, x, y); });
            }
        return false;
    };
    ASSERT_TRUE(click(1006)) << "Play &Sound Effects";
    ASSERT_TRUE(click(IDOK));
    // The click is given to the dialog's queue; the switches are taken (and Rududa.cfg
    // written) before the dialog goes.
    ASSERT_TRUE(UntilDone([&] { return Box("Slot Configuration").hwnd == nullptr; }, 2000));
    // The Options button's click sound took the loop's place; after the OK that switched
    // the sounds off nothing plays (whatever still played is stopped), long before the held
    // SPIN answer lets reel 1 stop, and nothing starts again.
    auto last = [&] {
        std::string line;
        if (auto log = Auto().Log(module, false))
            for (const auto& e : *log)
                if (e.kind == "sound")
                    line = e.text;
        return line;
    };
    auto silent = [&] {
        const std::string l = last();
        return l.rfind("sound stopped", 0) == 0 || l.rfind("sound ended", 0) == 0;
    };
    EXPECT_TRUE(UntilDone(silent, 300)) << last();
    Pass(500);
    EXPECT_TRUE(silent()) << last();
    // The loop itself ended once (a line naming it second is the sound that replaced another).
    EXPECT_EQ(SoundLines("sound replaced|../wav/slotspin.wav", "") +
                  SoundLines("sound stopped|../wav/slotspin.wav", ""),
              1);
    EXPECT_EQ(SoundLines("sound started", "slotspin.wav"), 1);
    EXPECT_EQ(Read(Folder() + "/lumbra/Rududa.cfg"), (std::vector<char>{0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(SlotsUnderFakemain, TheAliveQueryIsAnsweredWhileReturnToMainMenuIsOpen)
{
    StartSlots("--alive-ms 500");
    ASSERT_TRUE(Open()) << Log();
    ASSERT_TRUE(Click(lumbra::sl::kRowQuit));
    ASSERT_TRUE(UntilDone([&] { return Box("Slot").hwnd != nullptr; }, 2000));
    const std::size_t before = Log().size();
    ASSERT_TRUE(UntilDone([&] { return Log().find("alive answer -3", before) != std::string::npos; }, 2000))
        << Log();
    EXPECT_EQ(Log().find("Connection to client program is lost"), std::string::npos);
}

TEST_F(SlotsUnderFakemain, ADeadMainClientEndsTheMachineWithoutItsSettings)
{
    StartSlots("--die 3000");
    Write(folder + "/Slot.cfg", {0, 0, static_cast<char>(0x80), 0x3F}); // 1.0
    ASSERT_TRUE(Open()) << Log();
    // The $0.25 machine would be written at a regular end.
    ASSERT_TRUE(Click(lumbra::sl::kRowMachine025));
    ASSERT_TRUE(Until("dying", 4000)) << Log();
    // The machine's next alive query finds nobody.
    ASSERT_TRUE(UntilDone([&] { return Box("ERROR").hwnd != nullptr; }, 6000));
    const desk::WindowInfo box = Box("ERROR");
    bool said = false;
    if (auto log = Auto().Log(module, false))
        for (const auto& e : *log)
            said = said ||
                   (e.kind == "msgbox" && e.text.rfind("ERROR|Connection with mainclient is lost", 0) == 0);
    EXPECT_TRUE(said);
    ASSERT_TRUE(WhileRunning(
        [&](desk::Automation& a) { return a.Key(box.hwnd, desk::KeyAction::Press, VK_RETURN); }));
    EXPECT_TRUE(UntilDone(
        [&] {
            for (const auto& w : Auto().List(false))
                if (w.pid == module)
                    return false;
            return true;
        },
        5000));
    EXPECT_EQ(Read(folder + "/Slot.cfg"), (std::vector<char>{0, 0, static_cast<char>(0x80), 0x3F}));
}

} // namespace
