// A Black Jack hand end to end: the module under fakemain (OFFLINE, its own server behind
// the relay), a $5 chip, Deal, Stand, the result, and Exit with "Return to main menu?",
// after which fakemain holds the new balance. The screen at the deal is compared with
// the sheet's card faces where the layout puts the cards.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

#include "lumbra/bj/layout.h"
#include "lumbra/framework/Dib.h"
#include "platform/desktop/process_tree.h"
#include "platform/gdi/screenshot.h"
#include "platform/win/user.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/screen_checks.h"

using namespace win;
namespace L = lumbra::bj::layout;

namespace {

std::string ReadText(const std::string& file)
{
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The i-th card (from 0) of a packet line: its TYPE and VALUE after the card's tag.
bool CardOf(const std::string& line, const std::string& tag, int nth, int& suit, int& value)
{
    std::size_t at = 0;
    for (int i = 0; i <= nth; ++i) {
        at = line.find(tag + "=&TYPE=", at);
        if (at == std::string::npos)
            return false;
        at += tag.size() + 7;
    }
    static const char* names[4] = {"DIAMOND", "HEART", "CLUB", "SPADE"};
    for (suit = 0; suit < 4; ++suit)
        if (line.compare(at, std::string(names[suit]).size(), names[suit]) == 0)
            break;
    const std::size_t v = line.find("VALUE=", at);
    if (suit == 4 || v == std::string::npos)
        return false;
    value = std::atoi(line.c_str() + v + 6);
    return value >= 1 && value <= 13;
}

std::string LineWith(const std::string& log, const std::string& text)
{
    const std::size_t at = log.find(text);
    if (at == std::string::npos)
        return {};
    const std::size_t start = log.rfind('\n', at);
    const std::size_t end = log.find('\n', at);
    return log.substr(start == std::string::npos ? 0 : start + 1,
                      end == std::string::npos ? end : end - start - 1);
}

// The module's ends (its exit, fakemain seeing it) take real time as well as the clocks':
// the fixture's waits go on paced by the real clock when the virtual time is up.
class BlackJackHand : public e2e::ModuleFixture {
protected:
    BlackJackHand() { setenv("WIN_MSGBOX", ("log:" + Folder() + "/boxes.log").c_str(), 1); }
    ~BlackJackHand() override { unsetenv("WIN_MSGBOX"); }

    std::string Boxes() const { return ReadText(Folder() + "/boxes.log"); }

    void Advance(uint64_t ms)
    {
        for (uint64_t t = 0; t < ms; t += 10) {
            if (module)
                Auto().AdvanceClock(module, 10);
            Auto().AdvanceClock(main.pid, 10);
        }
    }
    // Input waits for the module's thread, which runs only while its clock moves on: the
    // call goes out on a connection of its own while this thread moves the clocks.
    bool Input(const std::function<bool(desk::Automation&)>& call)
    {
        std::string error;
        auto second = desk::Automation::Connect(Desktop().SocketPath(), false, &error);
        if (!second)
            return false;
        auto done = std::async(std::launch::async, [&] { return call(*second); });
        while (done.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
            Advance(10);
        return done.get();
    }
    // The window's picture; the table's origin follows from its size (centred).
    bool Shot(Surface& shot)
    {
        std::vector<uint8_t> png;
        if (!Input([&](desk::Automation& a) {
                png = a.Capture(window);
                return !png.empty();
            }))
            return false;
        if (!LoadPng(png, shot))
            return false;
        origin = {(shot.width - 640) / 2, (shot.height - 480) / 2};
        return true;
    }
    // A click at a point of the table.
    bool Click(int x, int y)
    {
        return Input([&](desk::Automation& a) { return a.Click(window, origin.x + x, origin.y + y); });
    }
    bool Key(UINT vk)
    {
        return Input([&](desk::Automation& a) { return a.Key(window, desk::KeyAction::Press, vk); });
    }
    // True when the screenshot shows the button's enabled look.
    bool ShownEnabled(const Surface& shot, int row)
    {
        const lumbra::ButtonRow& r = L::kButtons[row];
        const int key = r[lumbra::kBtnKind] == lumbra::kButtonKeyed
                            ? *sheet.PixelAddress(L::kSpriteKeyPixel.x, L::kSpriteKeyPixel.y)
                            : -1;
        return e2e::SheetShare(shot, origin, sheet, r[lumbra::kBtnEnabledX], r[lumbra::kBtnEnabledY],
                               r[lumbra::kBtnWidth], r[lumbra::kBtnHeight], r[lumbra::kBtnX],
                               r[lumbra::kBtnY], key) > 0.9;
    }
    // Moves the clocks on until the button shows its enabled look (or orElse() holds).
    // The virtual clocks run ahead of a module on a loaded machine: a click that comes
    // before the module has enabled its button is lost, as a player's would be; what the
    // module draws follows what it takes.
    bool UntilEnabled(int row, const std::function<bool()>& orElse = {})
    {
        for (int i = 0; i < 2000; ++i) {
            Surface shot;
            if (Shot(shot) && ShownEnabled(shot, row))
                return true;
            if (orElse && orElse())
                return true;
            Advance(10);
        }
        return false;
    }
    bool ClickWhenEnabled(int row)
    {
        return UntilEnabled(row) && Click(Centre(L::kButtons[row], 0), Centre(L::kButtons[row], 1));
    }
    static int Centre(const lumbra::ButtonRow& r, int axis)
    {
        return axis == 0 ? r[lumbra::kBtnX] + r[lumbra::kBtnWidth] / 2
                         : r[lumbra::kBtnY] + r[lumbra::kBtnHeight] / 2;
    }

    // The share of the card's visible pixels (the w x h part from its top-left) that show
    // the sheet's face of the card.
    double Matches(const Surface& shot, const lumbra::Dib& sheet, int suit, int value, L::Point at, int w,
                   int h)
    {
        const L::Point src = L::CardSource(L::CardIndex(suit, value));
        return e2e::SheetShare(shot, origin, sheet, src.x, src.y, w, h, at.x, at.y,
                               *sheet.PixelAddress(L::kSpriteKeyPixel.x, L::kSpriteKeyPixel.y));
    }

    // fakemain and the module up to the table that takes bets.
    void ToTable()
    {
        // A copy of the module's folder: what it writes (settings, saved game) stays the test's.
        const std::string folder = CopyFolder("lumbra/GAMES/bj");
        const std::string args =
            "--module " + folder + "/blackjack --log " + Folder() + "/fakemain.log --balance 1000";
        main = Start("tools/fakemain", args, SW_HIDE);
        window = WaitWindow("Black Jack");
        ASSERT_NE(window, nullptr);
        for (const auto& info : Auto().List(false))
            if (info.hwnd == window)
                module = info.pid;
        ASSERT_TRUE(sheet.Load(Dist("lumbra/GAMES/bj/res/Data.bmp").c_str()));
        ASSERT_TRUE(Activate(window)); // while the clocks move on: the module answers on its thread
        ASSERT_TRUE(Until("c2 command=BEGINPLAYANSWER&answer=ok", 5000)) << Log();
        Advance(200);
    }
    // The module's message boxes on the screen; their controls are asked of the module's
    // thread, which answers while its clock moves on.
    std::vector<desk::WindowInfo> BoxesShown(bool withControls = false)
    {
        std::vector<desk::WindowInfo> out;
        std::vector<desk::WindowInfo> all;
        if (withControls)
            Input([&](desk::Automation& a) {
                all = a.List(true);
                return true;
            });
        else
            all = Auto().List(false);
        for (const auto& info : all)
            if (info.pid == module && info.cls == "#32770" && info.visible)
                out.push_back(info);
        return out;
    }
    // The boxes the module's automation log has opened.
    int BoxesLogged(const std::string& text)
    {
        int n = 0;
        if (auto log = Auto().Log(module, false))
            for (const auto& e : *log)
                n += e.kind == "msgbox" && e.text.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    HWND window = nullptr;
    POINT origin{0, 0};
    lumbra::Dib sheet; // the module's sprite sheet
};

TEST_F(BlackJackHand, BetDealStandAndLeave)
{
    ASSERT_NO_FATAL_FAILURE(ToTable());
    Surface before;
    ASSERT_TRUE(Shot(before));

    ASSERT_TRUE(ClickWhenEnabled(5));
    ASSERT_TRUE(ClickWhenEnabled(L::kRowDeal));
    ASSERT_TRUE(Until("c2 command=FIRSTDEALANSWER&answer=ok", 3000)) << Log();
    EXPECT_NE(Log().find("c1 command=FIRSTDEAL&BET=5.000000"), std::string::npos) << Log();
    // Three flights, the face-down card and the totals, then Stand is offered (a natural
    // stands by itself and leaves the button disabled).
    auto natural = [&] { return Log().find("c2 command=WANTDEALERCARDSANSWER") != std::string::npos; };
    ASSERT_TRUE(UntilEnabled(L::kRowStand, natural));

    // The two player cards and the dealer's up card where the layout puts them.
    const std::string deal = LineWith(Log(), "c2 command=FIRSTDEALANSWER");
    int s1 = 0, v1 = 0, s2 = 0, v2 = 0, sd = 0, vd = 0;
    ASSERT_TRUE(CardOf(deal, "PLAYERCARD", 0, s1, v1) && CardOf(deal, "PLAYERCARD", 1, s2, v2) &&
                CardOf(deal, "DEALERCARD", 0, sd, vd))
        << deal;
    Surface shot;
    ASSERT_TRUE(Shot(shot));
    // BJ_E2E_SHOTS names a folder that keeps the picture for a look at it.
    if (const char* keep = std::getenv("BJ_E2E_SHOTS"))
        SaveSurfacePng(shot, std::string(keep) + "/deal.png");
    ASSERT_GE(shot.width, 640);
    ASSERT_GE(shot.height, 480);
    // The first card shows a 12-pixel strip left of the second; the up card 15 pixels
    // left of the face-down card.
    EXPECT_GT(Matches(shot, sheet, s2, v2, L::CardPlace(L::kSingleHand, 2), L::kCardW, L::kCardH - 30), 0.9);
    EXPECT_GT(Matches(shot, sheet, s1, v1, L::CardPlace(L::kSingleHand, 1), 12, L::kCardH), 0.9);
    EXPECT_GT(Matches(shot, sheet, sd, vd, L::CardPlace(L::kDealer, 1), 15, L::kCardH), 0.9);
    EXPECT_LT(Matches(shot, sheet, s2, v2, {100, 100}, L::kCardW, L::kCardH), 0.5) << "the felt elsewhere";

    const auto& rows = L::kButtons;
    ASSERT_TRUE(Click(Centre(rows[L::kRowStand], 0), Centre(rows[L::kRowStand], 1)));
    ASSERT_TRUE(Until("c2 command=WANTDEALERCARDSANSWER&answer=ok", 5000)) << Log();
    const std::string settled = LineWith(Log(), "c2 command=WANTDEALERCARDSANSWER");
    const std::size_t m = settled.find("MONEYLEFT=");
    ASSERT_NE(m, std::string::npos) << settled;
    const double balance = std::atof(settled.c_str() + m + 10);
    Advance(5000); // the dealer's cards, the totals and the chips

    // Exit at the result prompt: the question, then the hand's end and the leave.
    ASSERT_TRUE(Key(VK_ESCAPE));
    ASSERT_TRUE(Until("module ended 0 after its exit notice", 10000)) << Log() << Boxes();
    EXPECT_NE(Boxes().find("Black Jack\tReturn to main menu?"), std::string::npos) << Boxes();
    char text[64];
    std::snprintf(text, sizeof text, "account balance %.2f", balance);
    EXPECT_NE(Log().find(text), std::string::npos) << Log();
    const std::string log = Log();
    EXPECT_LT(log.find("c1 command=ENDPLAY"), log.find("c1 command=CLIENTEXIT")) << log;
    EXPECT_EQ(Desktop().WaitExit(main, 10000), 0);
}

// Esc at the table asks once, though both the key's press and its release ask to close;
// Cancel answers the one box and the table plays on.
TEST_F(BlackJackHand, EscapeAsksOnceAndCancelPlaysOn)
{
    unsetenv("WIN_MSGBOX"); // a real box, answered by a click
    ASSERT_NO_FATAL_FAILURE(ToTable());
    ASSERT_TRUE(Key(VK_ESCAPE));
    Advance(500);
    std::vector<desk::WindowInfo> boxes = BoxesShown(true);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(BoxesLogged("Black Jack|Return to main menu?"), 1);
    const desk::ControlInfo* cancel = nullptr;
    for (const auto& c : boxes[0].controls)
        if (c.text == "Cancel")
            cancel = &c;
    ASSERT_NE(cancel, nullptr);
    const HWND box = boxes[0].hwnd;
    const int x = (cancel->rect.left + cancel->rect.right) / 2,
              y = (cancel->rect.top + cancel->rect.bottom) / 2;
    ASSERT_TRUE(Input([&](desk::Automation& a) { return a.Click(box, x, y); }));
    Advance(500);
    EXPECT_TRUE(BoxesShown().empty());
    EXPECT_EQ(BoxesLogged("Return to main menu?"), 1);

    // The table still takes a bet and deals.
    ASSERT_TRUE(ClickWhenEnabled(5));
    ASSERT_TRUE(ClickWhenEnabled(L::kRowDeal));
    ASSERT_TRUE(Until("c2 command=FIRSTDEALANSWER&answer=ok", 3000)) << Log();
}

// SIGTERM ends the module through its loop: it leaves with status 0.
TEST_F(BlackJackHand, SigtermEndsTheModuleThroughItsLoop)
{
    ASSERT_NO_FATAL_FAILURE(ToTable());
    ASSERT_TRUE(desk::AskToEnd(module));
    ASSERT_TRUE(Until("module ended 0", 5000)) << Log();
}

} // namespace
