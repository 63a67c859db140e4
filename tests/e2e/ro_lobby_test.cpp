// Roulette from the main client's lobby OFFLINE: the table started from its slot, $5 on
// the straight 17 and $5 on red by the hit map's own points, Enter, the ball's run heard
// in the sound log, the wheel, the history and the marker read off the screen during the
// wait after the ball came to rest, the payout the layout's tables give for the result,
// a key, Quit with "Return to main menu?", and the lobby holding the balance after the
// spin.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <optional>
#include <string>

#include "lumbra/framework/BitmapFont.h"
#include "lumbra/framework/Dib.h"
#include "lumbra/mainclient/layout.h"
#include "lumbra/ro/layout.h"
#include "lumbra/ro/server/RouletteTables.h"
#include "platform/gdi/screenshot.h"
#include "platform/win/user.h"
#include "tests/e2e/mainclient_fixture.h"
#include "tests/e2e/screen_checks.h"

namespace fs = std::filesystem;
namespace L = lumbra::mainclient::layout;
namespace O = lumbra::ro::layout;
namespace R = lumbra::ro;

namespace {

class RouletteFromLobby : public e2e::MainClientFixture {
protected:
    RouletteFromLobby()
    {
        sheet.Load(Dist("lumbra/GAMES/ro/res/r_data.bmp").c_str());
        font = lumbra::FontFromCells(O::kFont, O::kLineHeight);
        if (!sheet.Empty())
            key = *sheet.PixelAddress(O::kSpriteKeyPixel.x, O::kSpriteKeyPixel.y);
    }

    bool LobbyShows(const std::string& balance)
    {
        win::Surface shot;
        return Capture(shot) &&
               ShowsText(shot, L::kBalanceText.x, L::kBalanceText.y, L::kBalanceWidth, balance);
    }
    // Paced, the clocks move on at the real clock's pace while the picture is taken, so that
    // a slow picture on a loaded machine does not skip the table's short waits.
    bool Shot(win::Surface& shot, bool paced = false)
    {
        std::vector<uint8_t> png;
        if (paced) {
            std::string error;
            auto second = win::desk::Automation::Connect(Desktop().SocketPath(), false, &error);
            if (!second)
                return false;
            auto done = std::async(std::launch::async, [&] { return second->Capture(table); });
            for (int i = 0;
                 i < 500 && done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready; ++i)
                Advance(10);
            png = done.get();
        } else if (!Drive([&](win::desk::Automation& a) {
                       png = a.Capture(table);
                       return !png.empty();
                   })) {
            return false;
        }
        if (png.empty() || !win::LoadPng(png, shot))
            return false;
        origin = {(shot.width - 640) / 2, (shot.height - 480) / 2};
        return shot.width >= 640 && shot.height >= 480;
    }
    bool ClickAt(int x, int y)
    {
        return Drive([&](win::desk::Automation& a) { return a.Click(table, origin.x + x, origin.y + y); });
    }
    bool Press(win::UINT vk)
    {
        return Drive([&](win::desk::Automation& a) { return a.Key(table, win::desk::KeyAction::Press, vk); });
    }
    double Shows(const win::Surface& shot, int sx, int sy, int w, int h, int x, int y, bool keyed) const
    {
        return e2e::SheetShare(shot, origin, sheet, sx, sy, w, h, x, y, keyed ? key : -1);
    }
    bool Field(const win::Surface& shot, const O::Rect& f, const std::string& text) const
    {
        return e2e::TextShare(shot, origin, sheet, font, text, f.x, f.y, f.w, f.h) > 0.99;
    }
    bool ChipEnabled(const win::Surface& shot, int i) const
    {
        return Shows(shot, O::kChipButtonLook[i].x, O::kChipButtonLook[i].y, O::kChipButtonW, O::kChipButtonH,
                     O::kChipButtonAt[i].x, O::kChipButtonAt[i].y, true) > 0.95;
    }
    // The result whose final wheel frame and resting ball the wheel shows.
    std::optional<int> WheelAtRest(const win::Surface& shot) const
    {
        for (int r = 0; r < R::kResultCount; ++r) {
            const int pocket = R::RouletteWheelPositions[static_cast<std::size_t>(r)];
            const O::Rect f = O::WheelFrame(pocket % O::kWheelFrames);
            const O::Point rest = O::kRestPoints[pocket];
            const int bx = O::kRestOrigin.x + rest.x, by = O::kRestOrigin.y + rest.y;
            // The whole frame: pockets turn under one rest point from frame to frame.
            if (Shows(shot, f.x, f.y, f.w, f.h, O::kWheelAt.x, O::kWheelAt.y, false) > 0.985 &&
                Shows(shot, O::kBall.x, O::kBall.y, O::kBall.w, O::kBall.h, bx, by, true) > 0.98)
                return r;
        }
        return std::nullopt;
    }
    bool HistoryShows(const win::Surface& shot, int result) const
    {
        int glyphs = 0;
        for (int j = 0; j < O::kHistoryColumns; ++j) {
            const O::Point g =
                O::kHistoryGlyphs[static_cast<std::size_t>(result)][static_cast<std::size_t>(j)];
            if (g.x == 0 && g.y == 0)
                continue;
            ++glyphs;
            if (Shows(shot, g.x, g.y, O::kGlyphW, O::kGlyphH, O::kHistoryAt.x + O::kHistoryPitchX * j,
                      O::kHistoryAt.y, true) < 0.99)
                return false;
        }
        return glyphs > 0;
    }
    double MarkerShare(const win::Surface& shot, int spot, int chips) const
    {
        const O::SpotPoint p = O::RouletteSpotPositions[static_cast<std::size_t>(spot)];
        return Shows(shot, O::kWinMarker.x, O::kWinMarker.y, O::kWinMarker.w, O::kWinMarker.h, p.x - 8,
                     p.y - O::kChipStep * chips - 26, true);
    }
    bool MarkerOn(const win::Surface& shot, int spot, int chips) const
    {
        return MarkerShare(shot, spot, chips) > 0.95;
    }
    static void Keep(const win::Surface& shot, const std::string& name)
    {
        if (const char* keep = std::getenv("RO_E2E_SHOTS"))
            win::SaveSurfacePng(shot, std::string(keep) + "/" + name);
    }
    std::string Sounds(win::DWORD pid)
    {
        std::string all;
        Drive([&](win::desk::Automation& a) {
            const auto log = a.Log(pid, false);
            if (!log)
                return false;
            for (const auto& e : *log)
                all += e.kind + " " + e.text + "\n";
            return true;
        });
        return all;
    }

    lumbra::Dib sheet;
    lumbra::BitmapFont font;
    int key = -1;
    win::HWND table = nullptr;
    win::POINT origin{0, 0};
};

TEST_F(RouletteFromLobby, ASpinFromTheLobbyPaysAsTheTablesSayAndTheLobbyKeepsTheBalance)
{
    ASSERT_TRUE(sheet.Width() > 0);
    AddModule("ro", "lumbra/GAMES/ro/roulette", "roulette.exe");
    fs::copy_file(Dist("lumbra/GAMES/ro/mod.inf"), Install() + "/GAMES/ro/mod.inf",
                  fs::copy_options::overwrite_existing);
    StartMainClient();
    ASSERT_NE(WaitWindow("MainClientWindowClass"), nullptr);
    ASSERT_TRUE(Until([&] { return IntroShown(); }, 3000));
    ASSERT_TRUE(ClickPicture(L::kIntroOffline.x + 10, L::kIntroOffline.y + 10));
    ASSERT_TRUE(Until([&] { return LobbyShows("$4000.00"); }, 3000)) << ReadText("boxes.log");
    const win::HWND lobby = MainWindow();
    const L::ButtonRow& slot = L::kLobbyButtons[L::kRowFirstSlot];
    ASSERT_TRUE(ClickPicture(slot.x + slot.w / 2, slot.y + slot.h / 2));
    ASSERT_TRUE(Until([&] { return (table = Auto().Resolve("Roulette")) != nullptr; }, 5000))
        << ReadText("boxes.log");
    ASSERT_TRUE(Until([&] { return !Visible(lobby); }, 3000));
    ASSERT_TRUE(Drive([&](win::desk::Automation& a) { return a.Activate(table); }));
    const win::DWORD pid = PidOf(table);

    // 1. $5 on the straight 17 and on red, clicked at their own points of the hit map.
    win::Surface shot;
    // Each picture moves the clocks on while it is taken; `step` more between pictures (with
    // none, the pictures are paced).
    auto untilShot = [&](const std::function<bool(const win::Surface&)>& pred, const char* name,
                         uint64_t step = 100) {
        for (int i = 0; i < 8000 / static_cast<int>(step + 10); ++i) {
            if (Shot(shot, step == 0) && pred(shot))
                return true;
            Advance(step);
        }
        Keep(shot, std::string("failed-") + name + ".png");
        return false;
    };
    // Betting opens the tick after BEGINPLAY's answer shows the total.
    ASSERT_TRUE(untilShot(
        [&](const win::Surface& s) {
            return ChipEnabled(s, 1) && Field(s, O::kTotalField, "Total Bet $0.00");
        },
        "chips"))
        << ReadText("boxes.log");
    Advance(100);
    const lumbra::ButtonRow& five = O::kButtons[O::kRowChip1 + 1];
    ASSERT_TRUE(ClickAt(five[lumbra::kBtnX] + 16, five[lumbra::kBtnY] + 12));
    const int straight17 = R::RouletteStraightSpot(17);
    for (int spot : {straight17, R::kRedSpot}) {
        const O::SpotPoint p = O::RouletteSpotPositions[static_cast<std::size_t>(spot)];
        ASSERT_TRUE(ClickAt(p.x, p.y));
    }
    ASSERT_TRUE(untilShot(
        [&](const win::Surface& s) {
            return Field(s, O::kMoneyField, "$3990.00") && Field(s, O::kTotalField, "Total Bet $10.00");
        },
        "bets"));
    Keep(shot, "bets.png");

    // 2. Enter: the ball runs (roll2 looping), bounces once and comes to rest.
    ASSERT_TRUE(Press(win::VK_RETURN));
    std::optional<int> result;
    // 3. During the wait: the wheel's last frame with the ball at rest, the result first in
    // the history and the marker on its straight-up spot.
    ASSERT_TRUE(untilShot(
        [&](const win::Surface& s) {
            result = WheelAtRest(s);
            if (!result || !HistoryShows(s, *result))
                return false;
            const int spot = R::RouletteStraightSpot(*result);
            return MarkerOn(s, spot, spot == straight17 ? 1 : 0);
        },
        "rest", 0))
        << "result " << (result ? *result : -1) << " marker "
        << (result ? MarkerShare(shot, R::RouletteStraightSpot(*result), 0) : 0.0);
    Keep(shot, "rest.png");

    // 4. The payout, from the layout's own tables.
    int win = 0, back = 0;
    for (int i = 0; R::RouletteWinLists[static_cast<std::size_t>(*result)][static_cast<std::size_t>(i)];
         ++i) {
        const int id = R::RouletteWinLists[static_cast<std::size_t>(*result)][static_cast<std::size_t>(i)];
        if (id == straight17 || id == R::kRedSpot) {
            win += 5 * R::RoulettePayouts[static_cast<std::size_t>(id)];
            back += 5;
        }
    }
    char money[32], line[48];
    std::snprintf(money, sizeof money, "$%d.00", 3990 + win);
    std::snprintf(line, sizeof line, win ? "Player wins $%d.00" : " ", win);
    SCOPED_TRACE(std::string("result ") + std::to_string(*result) + ", " + money);
    ASSERT_TRUE(untilShot(
        [&](const win::Surface& s) {
            return Field(s, O::kWinField, line) && Field(s, O::kMoneyField, money) &&
                   Field(s, O::kResultField, R::RouletteNumberNames[*result]);
        },
        "payout"));
    Keep(shot, "payout.png");
    const std::string sounds = Sounds(pid);
    EXPECT_NE(sounds.find("sound looped|../wav/roll2.wav"), std::string::npos) << sounds;
    const auto count = [&](const std::string& what) {
        int n = 0;
        for (std::size_t at = sounds.find(what); at != std::string::npos; at = sounds.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("sound started|../wav/bounce2.wav"), 1) << sounds;
    for (const R::WaveName& wave : R::RouletteAnnouncerWaves[static_cast<std::size_t>(*result)])
        if (wave[0]) {
            EXPECT_NE(sounds.find(std::string("|") + wave.data()), std::string::npos)
                << wave.data() << sounds;
        }

    // 5. A key, then Quit and OK: the lobby holds the balance after the spin.
    ASSERT_TRUE(Press('A'));
    ASSERT_TRUE(untilShot([&](const win::Surface& s) { return Field(s, O::kTotalField, "Total Bet $0.00"); },
                          "next"));
    const lumbra::ButtonRow& quit = O::kButtons[O::kRowQuit];
    ASSERT_TRUE(ClickAt(quit[lumbra::kBtnX] + 17, quit[lumbra::kBtnY] + 20));
    char balance[32];
    std::snprintf(balance, sizeof balance, "$%d.00", 3990 + win + back);
    ASSERT_TRUE(Until([&] { return Visible(lobby) && Auto().Resolve("Roulette") == nullptr; }, 10000))
        << ReadText("boxes.log") << ReadText("GAMES/ro/boxes.log");
    EXPECT_NE(ReadText("GAMES/ro/boxes.log").find("Roulette\tReturn to main menu?"), std::string::npos)
        << ReadText("GAMES/ro/boxes.log");
    EXPECT_TRUE(Until([&] { return LobbyShows(balance); }, 3000)) << balance;
}

} // namespace
