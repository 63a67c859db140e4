// The slot machine from the main client's lobby OFFLINE: $25 in, Bet 3 spins, the reels
// read off the screen give the win the fields show, Bet one and the lever, Cash out, the
// $5 machine, Quit with the balance kept, Slot.cfg, and a second start on the $5 machine.
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/BitmapFont.h"
#include "lumbra/framework/Dib.h"
#include "lumbra/mainclient/layout.h"
#include "lumbra/sl/layout.h"
#include "lumbra/sl/server/SlotPayTable.h"
#include "platform/gdi/screenshot.h"
#include "platform/win/user.h"
#include "tests/e2e/mainclient_fixture.h"
#include "tests/e2e/screen_checks.h"

namespace L = lumbra::mainclient::layout;
namespace S = lumbra::sl::layout;

namespace {

class SlotsFromLobby : public e2e::MainClientFixture {
protected:
    SlotsFromLobby()
    {
        sheet.Load(Dist("lumbra/GAMES/sl/res/s_data.bmp").c_str());
        font = lumbra::FontFromCells(S::kFont, S::kLineHeight);
        if (!sheet.Empty()) {
            font.key = lumbra::ReadFontKey(sheet, font);
            key = *sheet.PixelAddress(S::kSpriteKeyPixel.x, S::kSpriteKeyPixel.y);
        }
    }

    // The lobby's first slot starts the machine, which comes to the front.
    void StartMachine()
    {
        const L::ButtonRow& slot = L::kLobbyButtons[L::kRowFirstSlot];
        ASSERT_TRUE(ClickPicture(slot.x + slot.w / 2, slot.y + slot.h / 2));
        ASSERT_TRUE(Until([&] { return (machine = Auto().Resolve("Slot")) != nullptr; }, 5000))
            << ReadText("boxes.log");
        ASSERT_TRUE(Until([&] { return !Visible(lobby); }, 3000));
        ASSERT_TRUE(Drive([&](win::desk::Automation& a) { return a.Activate(machine); }));
        pid = PidOf(machine);
    }
    bool Shot(win::Surface& shot) { return TableShot(machine, shot, origin); }
    bool Click(int row)
    {
        const S::Rect a = S::HitAreasOf(row).first;
        const int x = origin.x + a.x + a.w / 2, y = origin.y + a.y + a.h / 2;
        return ClickAt(machine, x, y);
    }
    double Shows(const win::Surface& shot, S::Point src, S::Point at, int w, int h) const
    {
        return e2e::SheetShare(shot, origin, sheet, src.x, src.y, w, h, at.x, at.y, key);
    }
    bool Enabled(const win::Surface& shot, int row) const
    {
        const auto& r = S::kButtons[static_cast<std::size_t>(row)];
        return Shows(shot, {r[lumbra::kBtnEnabledX], r[lumbra::kBtnEnabledY]},
                     {r[lumbra::kBtnX], r[lumbra::kBtnY]}, r[lumbra::kBtnWidth],
                     r[lumbra::kBtnHeight]) > 0.95;
    }
    double Field(const win::Surface& shot, const S::Rect& f, const std::string& text) const
    {
        return e2e::TextShare(shot, origin, sheet, font, text, f.x, f.y, f.w, f.h);
    }
    // The stop a reel stands on: the one stop picture it shows whole.
    std::optional<int> Stop(const win::Surface& shot, int reel) const
    {
        std::optional<int> found;
        for (int s = 0; s < lumbra::sl::kSlotStops; ++s)
            if (Shows(shot, S::StopPicture(s), S::kReels[reel], S::kReelW, S::kReelH) > 0.999) {
                if (found)
                    return std::nullopt;
                found = s;
            }
        return found;
    }
    bool Spinning(const win::Surface& shot, int reel) const
    {
        for (int f = 0; f < S::kSpinFrames; ++f)
            if (Shows(shot, S::SpinFrame(f), S::kReels[reel], S::kReelW, S::kReelH) > 0.999)
                return true;
        return false;
    }
    // A pose of the lever other than at rest.
    bool LeverPulled(const win::Surface& shot) const
    {
        for (int pose = 1; pose < S::kLeverPoses; ++pose)
            if (Shows(shot, {S::kLeverSheetX, S::kLeverFrameY[pose]}, {S::kLeverArm.x, S::kLeverArm.y},
                      S::kLeverArm.w, S::kLeverArm.h) > 0.999)
                return true;
        return false;
    }
    bool UntilShot(win::Surface& shot, const std::function<bool(const win::Surface&)>& pred, int tries = 60,
                   uint64_t step = 250)
    {
        for (int i = 0; i < tries; ++i) {
            if (Shot(shot) && pred(shot))
                return true;
            Advance(step);
        }
        Keep(shot, "failed.png");
        return false;
    }
    // The machine's sounds of one kind ("sound started|...") naming the file.
    int Sounds(const std::string& file, const std::string& how = "sound started")
    {
        int n = 0;
        if (auto log = Auto().Log(pid, false))
            for (const auto& e : *log)
                n += e.kind == "sound" && e.text.rfind(how, 0) == 0 && e.text.find(file) != std::string::npos;
        return n;
    }
    // SL_E2E_SHOTS names a folder that keeps pictures for a look at them.
    static void Keep(const win::Surface& shot, const std::string& name)
    {
        if (const char* keep = std::getenv("SL_E2E_SHOTS"))
            win::SaveSurfacePng(shot, std::string(keep) + "/" + name);
    }
    static std::string Dollars(double v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "$%.2f", v);
        return text;
    }
    // Once the last reel has stopped: the three stops, and the coins they win for `coins`.
    int ReadWin(int coins, int stopsBefore)
    {
        EXPECT_TRUE(Until([&] { return Sounds("slotstop.wav") > stopsBefore; }, 15000));
        win::Surface shot;
        std::optional<int> stops[3];
        EXPECT_TRUE(UntilShot(
            shot,
            [&](const win::Surface& s) {
                for (int reel = 0; reel < 3; ++reel)
                    stops[reel] = Stop(s, reel);
                return stops[0] && stops[1] && stops[2];
            },
            20, 20));
        Keep(shot, "stopped" + std::to_string(stopsBefore) + ".png");
        if (!stops[0] || !stops[1] || !stops[2])
            return -1;
        return lumbra::sl::SlotWinCoins({*stops[0], *stops[1], *stops[2]}, coins);
    }

    lumbra::Dib sheet;
    lumbra::BitmapFont font;
    int key = -1;
    win::HWND lobby = nullptr;
    win::HWND machine = nullptr;
    win::DWORD pid = 0;
    win::POINT origin{0, 0};
};

TEST_F(SlotsFromLobby, SpinsFromTheLobbyPayWhatTheReelsShowAndTheBalanceIsKept)
{
    ASSERT_FALSE(sheet.Empty());
    AddBuiltModule("sl", "slots");
    ASSERT_NO_FATAL_FAILURE(ToOfflineLobby());
    lobby = MainWindow();
    StartMachine();

    // 1. $25 into the machine.
    win::Surface shot;
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) { return Enabled(s, 6); }))
        << ReadText("GAMES/sl/boxes.log");
    Keep(shot, "open.png");
    ASSERT_TRUE(Click(6));
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) {
        return Field(s, S::kCreditField, "$25.00") > 0.99 && Field(s, S::kMoneyField, "$3975.00") > 0.99;
    }));

    // 2. Bet 3 spins: the spin sound loops until the reels' stop sounds replace it.
    ASSERT_TRUE(Enabled(shot, lumbra::sl::kRowBetThree));
    ASSERT_TRUE(Click(lumbra::sl::kRowBetThree));
    ASSERT_TRUE(UntilShot(
        shot, [&](const win::Surface& s) { return Spinning(s, 0); }, 40, 40));
    Keep(shot, "spinning.png");
    const int win1 = ReadWin(3, 0);
    ASSERT_GE(win1, 0);
    EXPECT_EQ(Sounds("slotspin.wav"), 1);
    EXPECT_EQ(Sounds("slotspin.wav|loop"), 1) << "the spin sound loops";
    EXPECT_EQ(Sounds("spinstop.wav"), 2);
    EXPECT_EQ(Sounds("slotstop.wav"), 1);

    // 3. The win the reels show is paid: the fields once the machine is open again.
    SCOPED_TRACE("first spin won " + std::to_string(win1));
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) {
        return Enabled(s, lumbra::sl::kRowBetOne) && Field(s, S::kWinField, Dollars(win1)) > 0.99 &&
               Field(s, S::kCreditField, Dollars(22 + win1)) > 0.99;
    })) << ReadText("GAMES/sl/boxes.log");
    Keep(shot, "paid.png");

    // 4. Bet one and the lever: its frames run, the reels spin and stop again.
    ASSERT_TRUE(Click(lumbra::sl::kRowBetOne));
    ASSERT_TRUE(UntilShot(
        shot, [&](const win::Surface& s) { return Enabled(s, lumbra::sl::kRowSpin); }, 20, 40));
    ASSERT_TRUE(Click(lumbra::sl::kRowLever));
    ASSERT_TRUE(UntilShot(
        shot, [&](const win::Surface& s) { return LeverPulled(s); }, 40, 20));
    Keep(shot, "lever.png");
    EXPECT_EQ(Sounds("lever.wav"), 1);
    ASSERT_TRUE(UntilShot(
        shot, [&](const win::Surface& s) { return Spinning(s, 1); }, 60, 40));
    const int win2 = ReadWin(1, 1);
    ASSERT_GE(win2, 0);
    const double credit = 22 + win1 - 1 + win2;
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) {
        return Enabled(s, lumbra::sl::kRowCashOut) && Field(s, S::kWinField, Dollars(win2)) > 0.99 &&
               Field(s, S::kCreditField, Dollars(credit)) > 0.99;
    }));

    // 5. Cash out: the money field holds everything; then the $5 machine, drawn keyed.
    const double money = 3975 + credit;
    ASSERT_TRUE(Click(lumbra::sl::kRowCashOut));
    ASSERT_TRUE(UntilShot(
        shot, [&](const win::Surface& s) { return Field(s, S::kMoneyField, Dollars(money)) > 0.99; }));
    ASSERT_TRUE(Click(lumbra::sl::kRowMachine5));
    const auto& five = S::kButtons[lumbra::sl::kRowMachine5];
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) {
        return Shows(s, S::kMachineMarked[2], {five[lumbra::kBtnX], five[lumbra::kBtnY]}, S::kMachineSize,
                     S::kMachineSize) > 0.99;
    }));
    Keep(shot, "five.png");

    // 6. Quit, OK: the lobby has the machine's money, Slot.cfg the $5 machine.
    ASSERT_TRUE(Click(lumbra::sl::kRowQuit));
    ASSERT_TRUE(Until([&] { return Visible(lobby) && Auto().Resolve("Slot") == nullptr; }, 10000))
        << ReadText("boxes.log") << ReadText("GAMES/sl/boxes.log");
    EXPECT_NE(ReadText("GAMES/sl/boxes.log").find("Slot\tReturn to main menu?"), std::string::npos);
    EXPECT_TRUE(Until([&] { return LobbyShows(Dollars(money)); }, 3000));
    const std::string cfg = ReadText("GAMES/sl/Slot.cfg");
    EXPECT_EQ(cfg, std::string("\x00\x00\xA0\x40", 4));

    // A second start shows the $5 machine marked once the machine is open.
    StartMachine();
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) {
        return Enabled(s, 4) && Shows(s, S::kMachineMarked[2], {five[lumbra::kBtnX], five[lumbra::kBtnY]},
                                      S::kMachineSize, S::kMachineSize) > 0.99;
    })) << ReadText("GAMES/sl/boxes.log");
}

} // namespace
