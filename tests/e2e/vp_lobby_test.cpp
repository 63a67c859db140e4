// Video Poker from the main client's lobby OFFLINE: the machine started from its slot, a
// $5 bill, Bet max (which deals), two cards held by their keys, the refusal to close
// during the hand, the draw read off the screen to know the pay, Cash out, Exit and the
// lobby holding the balance the hand left.
#include <array>
#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "lumbra/VP/layout.h"
#include "lumbra/VP/server/EvaluatePokerHand.h"
#include "lumbra/VP/server/VideoPokerPaytable.h"
#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/BitmapFont.h"
#include "lumbra/framework/Dib.h"
#include "lumbra/mainclient/layout.h"
#include "platform/gdi/screenshot.h"
#include "platform/win/user.h"
#include "tests/e2e/mainclient_fixture.h"

namespace L = lumbra::mainclient::layout;
namespace V = lumbra::vp::layout;

namespace {

class VideoPokerFromLobby : public e2e::MainClientFixture {
protected:
    VideoPokerFromLobby()
    {
        sheet.Load(Dist("lumbra/GAMES/VP/res/Data.bmp").c_str());
        font = lumbra::FontFromCells(V::kFont, V::kLineHeight);
        if (!sheet.Empty())
            font.key = lumbra::ReadFontKey(sheet, font);
    }

    bool Shot(win::Surface& shot) { return TableShot(machine, shot, origin); }
    bool Click(int row)
    {
        const V::Rect a = V::HitArea(row);
        const int x = origin.x + a.x + a.w / 2, y = origin.y + a.y + a.h - 4;
        return ClickAt(machine, x, y);
    }
    bool Type(const std::string& keys)
    {
        return Drive([&](win::desk::Automation& a) { return a.Type(machine, keys); });
    }
    uint32_t Colour(uint8_t index) const
    {
        const win::RGBQUAD c = sheet.Color(index);
        return (uint32_t{c.rgbRed} << 16) | (uint32_t{c.rgbGreen} << 8) | c.rgbBlue;
    }
    uint32_t At(const win::Surface& shot, int x, int y) const
    {
        return shot.Row(origin.y + y)[origin.x + x] & 0xFFFFFF;
    }
    // The share of the sheet's w x h picture at src (its key left out when keyed) shown at `at`.
    double Shows(const win::Surface& shot, V::Point src, V::Point at, int w, int h, bool keyed = false) const
    {
        const uint8_t key = *sheet.PixelAddress(V::kSpriteKeyPixel.x, V::kSpriteKeyPixel.y);
        int same = 0, counted = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t index = *sheet.PixelAddress(src.x + x, src.y + y);
                if (keyed && index == key)
                    continue;
                ++counted;
                same += At(shot, at.x + x, at.y + y) == Colour(index) ? 1 : 0;
            }
        return counted ? static_cast<double>(same) / counted : 0.0;
    }
    // The share of a money field that shows `text` as the machine writes it: the glyphs
    // over the face's own picture of the field.
    double FieldShows(const win::Surface& shot, V::Point at, const std::string& text) const
    {
        std::vector<uint32_t> want(static_cast<std::size_t>(V::kFieldW * V::kFieldH));
        for (int y = 0; y < V::kFieldH; ++y)
            for (int x = 0; x < V::kFieldW; ++x)
                want[static_cast<std::size_t>(y * V::kFieldW + x)] =
                    Colour(*sheet.PixelAddress(at.x + x, at.y + y));
        int pen = 0;
        for (char ch : text) {
            const lumbra::FontGlyph& g = font.Glyph(ch);
            for (int y = 0; y < V::kFieldH; ++y)
                for (int x = 0; x < g.width && pen + x < V::kFieldW; ++x) {
                    const uint8_t index = *sheet.PixelAddress(g.sx + x, g.sy + y);
                    if (index != static_cast<uint8_t>(font.key))
                        want[static_cast<std::size_t>(y * V::kFieldW + pen + x)] = Colour(index);
                }
            pen += g.width + 1;
        }
        int same = 0;
        for (int y = 0; y < V::kFieldH; ++y)
            for (int x = 0; x < V::kFieldW; ++x)
                same += At(shot, at.x + x, at.y + y) == want[static_cast<std::size_t>(y * V::kFieldW + x)];
        return static_cast<double>(same) / (V::kFieldW * V::kFieldH);
    }
    bool Enabled(const win::Surface& shot, int row) const
    {
        const auto& r = V::kButtons[static_cast<std::size_t>(row)];
        return Shows(shot, {r[lumbra::kBtnEnabledX], r[lumbra::kBtnEnabledY]},
                     {r[lumbra::kBtnX], r[lumbra::kBtnY]}, r[lumbra::kBtnWidth], r[lumbra::kBtnHeight],
                     r[lumbra::kBtnKind] == lumbra::kButtonKeyed) > 0.95;
    }
    // The face lying flat in a slot, if any.
    std::optional<vp::VpCard> Face(const win::Surface& shot, int slot) const
    {
        const auto sprites = V::CardSprites();
        for (int suit = 0; suit < 4; ++suit)
            for (int value = 1; value <= 13; ++value)
                if (Shows(shot, sprites[static_cast<std::size_t>(value + 13 * suit)], V::SlotPlace(slot),
                          V::kCardW, V::kCardH) > 0.97)
                    return vp::VpCard{suit, value, 0};
        return std::nullopt;
    }
    std::optional<vp::VpHand> Hand(const win::Surface& shot) const
    {
        vp::VpHand hand{};
        for (int slot = 0; slot < V::kSlots; ++slot) {
            const auto c = Face(shot, slot);
            if (!c)
                return std::nullopt;
            hand[static_cast<std::size_t>(slot)] = *c;
        }
        return hand;
    }
    bool UntilShot(win::Surface& shot, const std::function<bool(const win::Surface&)>& pred, int tries = 40)
    {
        for (int i = 0; i < tries; ++i) {
            if (Shot(shot) && pred(shot))
                return true;
            Advance(250);
        }
        Keep(shot, "failed.png");
        return false;
    }
    // VP_E2E_SHOTS names a folder that keeps pictures for a look at them.
    static void Keep(const win::Surface& shot, const std::string& name)
    {
        if (const char* keep = std::getenv("VP_E2E_SHOTS"))
            win::SaveSurfacePng(shot, std::string(keep) + "/" + name);
    }
    static std::string Dollars(double v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "$%.2f", v);
        return text;
    }

    lumbra::Dib sheet;
    lumbra::BitmapFont font;
    win::HWND machine = nullptr;
    win::POINT origin{0, 0};
};

TEST_F(VideoPokerFromLobby, AHandPlayedFromTheLobbyChangesTheBalanceKept)
{
    ASSERT_FALSE(sheet.Empty());
    AddBuiltModule("VP", "videopoker");

    ASSERT_NO_FATAL_FAILURE(ToOfflineLobby());
    const win::HWND lobby = MainWindow();
    const L::ButtonRow& slot = L::kLobbyButtons[L::kRowFirstSlot];
    ASSERT_TRUE(ClickPicture(slot.x + slot.w / 2, slot.y + slot.h / 2));
    ASSERT_TRUE(Until([&] { return (machine = Auto().Resolve("Video Poker")) != nullptr; }, 5000))
        << ReadText("boxes.log");
    ASSERT_TRUE(Until([&] { return !Visible(lobby); }, 3000));
    ASSERT_TRUE(Drive([&](win::desk::Automation& a) { return a.Activate(machine); }));

    // 1. $5 into the machine.
    win::Surface shot;
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) { return Enabled(s, V::kRowInsert1 + 1); }))
        << ReadText("GAMES/VP/boxes.log");
    ASSERT_TRUE(Click(V::kRowInsert1 + 1));
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) {
        return FieldShows(s, V::kCreditField, "$5.00") > 0.99 &&
               FieldShows(s, V::kMoneyField, "$3995.00") > 0.99;
    }));

    // 2. Bet max deals: five different faces once the fifth card has landed, column 5 lit.
    ASSERT_TRUE(Enabled(shot, V::kRowBetMax));
    ASSERT_TRUE(Click(V::kRowBetMax));
    Advance(33 * 20);
    std::optional<vp::VpHand> dealt;
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) { return (dealt = Hand(s)).has_value(); }));
    Keep(shot, "dealt.png");
    std::set<int> distinct;
    for (const vp::VpCard& c : *dealt)
        distinct.insert(c.value + 13 * c.suit);
    EXPECT_EQ(distinct.size(), 5u);
    const V::Rect col = V::kCoinColumn[4];
    EXPECT_GT(Shows(shot, {V::kLitPaytable.x + col.x, V::kLitPaytable.y + col.y},
                    {V::kPaytable.x + col.x, V::kPaytable.y + col.y}, col.w, col.h),
              0.95);

    // 3. Keys 1 and 2 hold the first two cards.
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) { return Enabled(s, V::kRowHold1); }));
    ASSERT_TRUE(Type("12"));
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) {
        return Shows(s, {V::kHeld.x, V::kHeld.y}, V::HeldPlace(0), V::kHeld.w, V::kHeld.h) > 0.95 &&
               Shows(s, {V::kHeld.x, V::kHeld.y}, V::HeldPlace(1), V::kHeld.w, V::kHeld.h) > 0.95;
    }));
    Keep(shot, "held.png");

    // 4. The window will not close during the hand.
    ASSERT_TRUE(Drive([&](win::desk::Automation& a) {
        return a.Key(machine, win::desk::KeyAction::Press, win::VK_ESCAPE);
    }));
    ASSERT_TRUE(Until(
        [&] {
            return ReadText("GAMES/VP/boxes.log").find("You can't quit at this point!") != std::string::npos;
        },
        3000))
        << ReadText("GAMES/VP/boxes.log");

    // 5. The draw: the final faces give the rank and the pay, which the fields show.
    ASSERT_TRUE(Type("D"));
    Advance(40 * 20);
    std::optional<vp::VpHand> final;
    // The held cards stay; each replaced one is a card not seen before.
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) {
        final = Hand(s);
        if (!final)
            return false;
        for (int i = 0; i < V::kSlots; ++i) {
            const vp::VpCard a = (*final)[static_cast<std::size_t>(i)],
                             b = (*dealt)[static_cast<std::size_t>(i)];
            if ((a.suit == b.suit && a.value == b.value) != (i < 2))
                return false;
        }
        return true;
    })) << ReadText("GAMES/VP/boxes.log");
    Advance(2000); // the payout and the next hand's betting
    ASSERT_TRUE(Shot(shot));
    Keep(shot, "final.png");
    const int rank = vp::EvaluatePokerHand(*final);
    const double won = vp::PaytableCoins(5, rank) * 1.0;
    SCOPED_TRACE("rank " + std::to_string(rank) + ", won " + Dollars(won));
    EXPECT_GT(FieldShows(shot, V::kWinField, Dollars(won)), 0.99);
    EXPECT_GT(FieldShows(shot, V::kCreditField, Dollars(won)), 0.99);

    // 6. Cash out, Exit, OK: the lobby holds 4000 - 5 + the win.
    if (won > 0) {
        ASSERT_TRUE(Click(V::kRowCashOut));
        ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) {
            return FieldShows(s, V::kMoneyField, Dollars(3995 + won)) > 0.99;
        }));
    }
    ASSERT_TRUE(Click(V::kRowExit));
    ASSERT_TRUE(Until([&] { return Visible(lobby) && Auto().Resolve("Video Poker") == nullptr; }, 10000))
        << ReadText("boxes.log") << ReadText("GAMES/VP/boxes.log");
    EXPECT_NE(ReadText("GAMES/VP/boxes.log").find("Video Poker\tReturn to main menu?"), std::string::npos);
    EXPECT_TRUE(Until([&] { return LobbyShows(Dollars(3995 + won)); }, 3000));
}

} // namespace
