// 1000 on a private desktop, played like a player plays it: the title with its fanfare,
// the menu, New, a whole deal clicked through (bidding, talon, tricks, the score sheet)
// with the cues in the sound log, the menu in mid-trick, Save and a lit Load, repaints
// that never advance the game, the About link and Alt+F4.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "assets/tests/TestTools.h"
#include "games/thousand/ResourceFiles.h"
#include "games/thousand/thousand_layout.h"
#include "platform/gdi/screenshot.h"
#include "platform/win/user_constants.h"
#include "tests/e2e/e2e_fixture.h"

using namespace win;

namespace {

namespace L = thousand::layout;
namespace P = thousand::layout::pic;

// Screenshots of the frame hold its client: the view's window, so a client point of the
// pictures lies 2 pixels right and below.
constexpr int kEdge = 2;
constexpr L::Pos kNeutral{600, 300}; // window pixels on the felt, on no button

class Thousand : public e2e::DesktopFixture {
protected:
    void SetUp() override
    {
        folder = CopyFolder("games/thousand");
        program = Start(folder + "/1000", {}, SW_SHOWNORMAL, folder);
        ASSERT_NE(WaitWindow(kTitle), nullptr);
        hwnd = Auto().Resolve(kTitle);
        ASSERT_NE(hwnd, nullptr);
    }

    assets::test::Pixels Picture(int id)
    {
        if (auto it = pictures.find(id); it != pictures.end())
            return it->second;
        auto p = assets::test::ReadBmp24(assets::test::ReadFile(
            std::filesystem::path(folder) / thousand::kResourceFolder / thousand::BitmapFile(id)));
        pictures[id] = p;
        return p;
    }
    Surface Shot()
    {
        Surface s;
        LoadPng(Auto().Capture(hwnd), s);
        return s;
    }
    // The picture at client point (x, y), the first `rows` rows (all: -1).
    bool Shows(const Surface& s, int picture, int x, int y, int rows = -1)
    {
        assets::test::Pixels p = Picture(L::PictureResource(picture));
        if (p.w == 0 || s.width < x + kEdge + p.w)
            return false;
        for (int j = 0; j < (rows < 0 ? p.h : rows); ++j)
            for (int i = 0; i < p.w; ++i)
                if ((s.Row(y + kEdge + j)[x + kEdge + i] & 0xFFFFFFu) != p.At(i, j))
                    return false;
        return true;
    }
    bool Shows(int picture, int x, int y, int rows = -1)
    {
        Surface s = Shot();
        return Shows(s, picture, x, y, rows);
    }
    // Polls the screen until the picture shows (the program draws after the click's
    // messages are through its queue).
    bool WaitShows(int picture, int x, int y, int rows = -1)
    {
        for (int i = 0; i < 1000; ++i) {
            if (Shows(picture, x, y, rows))
                return true;
            Desktop().WaitExit(program, 10);
        }
        return false;
    }
    std::vector<desk::LogEntry> Log()
    {
        auto log = Auto().Log(program.pid, false);
        return log ? *log : std::vector<desk::LogEntry>{};
    }
    // The sounds started so far ("sound started|<name>|async").
    std::vector<std::string> Sounds()
    {
        std::vector<std::string> out;
        for (const auto& e : Log())
            if (e.kind == "sound" && e.text.starts_with("sound started|"))
                out.push_back(e.text);
        return out;
    }
    bool WaitLog(const std::string& kind, const std::string& text)
    {
        for (int i = 0; i < 1000; ++i) {
            for (const auto& e : Log())
                if (e.kind == kind && e.text.find(text) != std::string::npos)
                    return true;
            Desktop().WaitExit(program, 10);
        }
        return false;
    }
    void Move(L::Pos w) { ASSERT_EQ(Deskctl({"move", kTitle, std::to_string(w.x), std::to_string(w.y)}), 0); }
    void Click(L::Pos w) { ASSERT_TRUE(Auto().Click(hwnd, w.x, w.y)); }
    // The screen once two captures in a row agree: a step draws its last pictures (the
    // prompt) just after its cue starts.
    Surface Settled()
    {
        Surface last = Shot();
        for (int i = 0; i < 100; ++i) {
            Desktop().WaitExit(program, 5);
            Surface now = Shot();
            if (now.pixels == last.pixels)
                return now;
            last = std::move(now);
        }
        return last;
    }
    // A click that plays a cue (every step of phases 4 to 12 does): waits for it.
    void ClickForCue(L::Pos w)
    {
        size_t before = Sounds().size();
        Click(w);
        for (int i = 0; i < 1000 && Sounds().size() == before; ++i)
            Desktop().WaitExit(program, 10);
        if (Sounds().size() == before) {
            std::string log;
            for (const auto& e : Log())
                log += e.kind + " " + e.text + "\n";
            FAIL() << "no cue after the click at " << w.x << "," << w.y << " (" << before
                   << " sounds before, " << Sounds().size() << " now)\n"
                   << log;
        }
    }
    static L::Pos Centre(const L::Area& a) { return {(a.x0 + a.x1) / 2, (a.y0 + a.y1) / 2}; }
    // The prompt in the strip, -1 for none.
    int Prompt(const Surface& s)
    {
        for (auto [picture, at] :
             {std::pair{P::PromptContinue, L::kPromptContinueAt},
              std::pair{P::PromptChoose, L::kPromptChooseAt}, std::pair{P::PromptThrow, L::kPromptThrowAt},
              std::pair{P::PromptGo, L::kPromptGoAt}})
            if (Shows(s, picture, at.x, at.y))
                return picture;
        return -1;
    }
    bool SheetShown(const Surface& s)
    {
        return Shows(s, P::ScoreSheet, L::kScoreSheetAt.x, L::kScoreSheetAt.y, 100);
    }
    // The human's card k of n as a click point (window pixels).
    static L::Pos CardPoint(int k, int n)
    {
        int client = k < n ? L::kPlayX0 + 30 * (k - 1) + 10 : L::kPlayX0 + 30 * (n - 1) + 10;
        return {client + kEdge, 400 + kEdge};
    }
    // One click of a player who opens light, raises once and then passes, takes the
    // first card to discard, plays Ready and the first legal card, and says yes to a
    // marriage. Returns false when the screen shows nothing it knows.
    bool PlayOneStep()
    {
        Surface s = Settled();
        int prompt = Prompt(s);
        if (prompt == P::PromptChoose) {
            if (Shows(s, P::Open, L::kOpening[0].at.x, L::kOpening[0].at.y)) {
                Move(Centre(L::kOpening[0].area));
                ClickForCue(Centre(L::kOpening[0].area));
            } else if (Shows(s, P::BidRaise, L::kBid[0].at.x, L::kBid[0].at.y)) {
                const L::Button& b = L::kBid[raised ? 1 : 0];
                raised = true;
                ClickForCue(Centre(b.area));
            } else if (Shows(s, P::ContractPlus, L::kContract[0].at.x, L::kContract[0].at.y)) {
                ClickForCue(Centre(L::kContract[3].area));
            } else if (Shows(s, P::MarriageQuestion, L::kQuestionAt.x, L::kQuestionAt.y, 40)) {
                ClickForCue(Centre(L::kYesArea));
            } else {
                return false;
            }
        } else if (prompt == P::PromptThrow) {
            ClickForCue(CardPoint(1, 10));
        } else if (prompt == P::PromptGo) {
            int n = 7 - tricks;
            for (int k = 1; k <= n; ++k) {
                ClickForCue(CardPoint(k, n));
                if (::testing::Test::HasFatalFailure())
                    return false;
                if (Prompt(Settled()) != P::PromptGo)
                    break;
            }
            ++tricks;
        } else {
            // Click to continue, or the scoring step (no prompt).
            Click({kNeutral.x, kNeutral.y});
            for (int i = 0; i < 1000; ++i) {
                Surface now = Shot();
                if (now.pixels != s.pixels || Sounds().size() > sounds)
                    break;
                Desktop().WaitExit(program, 10);
            }
        }
        sounds = Sounds().size();
        return !::testing::Test::HasFatalFailure();
    }

    static constexpr const char* kTitle = "Untitled - 1000";
    std::string folder;
    desk::PrivateDesktop::Program program;
    HWND hwnd = nullptr;
    std::map<int, assets::test::Pixels> pictures;
    bool raised = false;
    int tricks = 0;
    size_t sounds = 0;
};

} // namespace

TEST_F(Thousand, TitleMenuAWholeDealSaveLoadAboutAndAltF4)
{
    // The title and its fanfare, once.
    ASSERT_TRUE(WaitShows(P::Title, 0, 0));
    EXPECT_TRUE(WaitLog("sound", L::kTitleSoundFile));

    // A click shows the menu; New deals: the table, the hands and the deal number.
    Click(kNeutral);
    ASSERT_TRUE(WaitShows(P::MenuScreen, 0, 0, 40));
    EXPECT_FALSE(Shows(P::MenuSaveLit, L::kMenu[2].at.x, L::kMenu[2].at.y));
    Move(Centre(L::kMenu[3].area));
    ASSERT_TRUE(WaitShows(P::MenuNewLit, L::kMenu[3].at.x, L::kMenu[3].at.y));
    std::filesystem::create_directories(Folder() + "/shots");
    ASSERT_EQ(Deskctl({"shot", kTitle, Folder() + "/shots/menu.png"}), 0);
    Click(Centre(L::kMenu[3].area));
    ASSERT_TRUE(WaitShows(P::Table, 0, 0, 15));
    {
        // The deal number 1 in its plate (window pixels).
        Surface s = Shot();
        assets::test::Pixels one = Picture(L::kDealDigitResource[1]);
        int ink = 0, wrong = 0;
        for (int j = 0; j < one.h; ++j)
            for (int i = 0; i < one.w; ++i)
                if (one.At(i, j) != 0xFFFFFFu) {
                    ++ink;
                    wrong +=
                        (s.Row(L::kDealNumberAt.y + j)[L::kDealNumberAt.x + i] & 0xFFFFFFu) != one.At(i, j);
                }
        EXPECT_GT(ink, 0);
        EXPECT_EQ(wrong, 0) << "deal number";
    }

    // The whole deal by clicks, up to the score sheet.
    size_t before = Sounds().size();
    bool menuChecked = false, saved = false;
    for (int step = 0; step < 200; ++step) {
        Surface s = Settled();
        if (SheetShown(s))
            break;
        if (!menuChecked && Prompt(s) == P::PromptGo) {
            // The menu in mid-trick, then Return: the same trick again.
            ASSERT_EQ(Deskctl({"shot", kTitle, Folder() + "/shots/trick.png"}), 0);
            Move(Centre(L::kMenuButtonArea));
            ASSERT_TRUE(WaitShows(P::MenuButton, L::kMenuButtonAt.x, L::kMenuButtonAt.y));
            Click(Centre(L::kMenuButtonArea));
            ASSERT_TRUE(WaitShows(P::MenuScreen, 0, 0, 40));
            if (!saved) {
                Move(Centre(L::kMenu[2].area));
                ASSERT_TRUE(WaitShows(P::MenuSaveLit, L::kMenu[2].at.x, L::kMenu[2].at.y));
                Click(Centre(L::kMenu[2].area));
                ASSERT_TRUE(WaitShows(P::PromptGo, L::kPromptGoAt.x, L::kPromptGoAt.y));
                EXPECT_TRUE(std::filesystem::exists(folder + "/1000.sav"));
                saved = true;
                Move(Centre(L::kMenuButtonArea));
                ASSERT_TRUE(WaitShows(P::MenuButton, L::kMenuButtonAt.x, L::kMenuButtonAt.y));
                Click(Centre(L::kMenuButtonArea));
                ASSERT_TRUE(WaitShows(P::MenuScreen, 0, 0, 40));
                // Load is lit now that the file is there.
                Move(Centre(L::kMenu[1].area));
                EXPECT_TRUE(WaitShows(P::MenuLoadLit, L::kMenu[1].at.x, L::kMenu[1].at.y));
            }
            Move(Centre(L::kMenu[4].area));
            ASSERT_TRUE(WaitShows(P::MenuReturnLit, L::kMenu[4].at.x, L::kMenu[4].at.y));
            Click(Centre(L::kMenu[4].area));
            ASSERT_TRUE(WaitShows(P::PromptGo, L::kPromptGoAt.x, L::kPromptGoAt.y));
            Surface back = Shot();
            // The same table as before the menu, the hand included. The repaint lays the
            // cards of the trick in card order, the step in the order they were played, so
            // where they overlap the other card may lie on top.
            int differ = 0;
            const L::Box& trick = L::kTableCardsBox;
            for (int y = 0; y < 440; ++y)
                for (int x = 0; x < 640; ++x)
                    if (!(x >= trick.x && x < trick.x + trick.w && y >= trick.y && y < trick.y + trick.h) &&
                        (back.Row(y + kEdge)[x + kEdge] & 0xFFFFFFu) !=
                            (s.Row(y + kEdge)[x + kEdge] & 0xFFFFFFu))
                        ++differ;
            EXPECT_EQ(differ, 0);

            // A repaint without a click (a minimise and restore) leaves the game as it is.
            ASSERT_TRUE(Auto().Show(hwnd, SW_MINIMIZE));
            ASSERT_TRUE(Auto().Show(hwnd, SW_RESTORE));
            ASSERT_TRUE(WaitShows(P::PromptGo, L::kPromptGoAt.x, L::kPromptGoAt.y));
            menuChecked = true;
            continue;
        }
        ASSERT_TRUE(PlayOneStep()) << "step " << step;
    }
    ASSERT_TRUE(SheetShown(Shot()));
    ASSERT_EQ(Deskctl({"shot", kTitle, Folder() + "/shots/sheet.png"}), 0);
    EXPECT_TRUE(menuChecked);
    std::vector<std::string> cues = Sounds();
    cues.erase(cues.begin(), cues.begin() + static_cast<std::ptrdiff_t>(before));
    auto played = [&](int id) {
        std::string name = "resource #" + std::to_string(id);
        return std::count_if(cues.begin(), cues.end(),
                             [&](const std::string& c) { return c.find(name) != std::string::npos; });
    };
    // Cards were played, clicks made, the deal scored.
    EXPECT_GE(played(490), 7);
    EXPECT_GE(played(492), 1);
    EXPECT_GE(played(493), 1) << "scoring";
    EXPECT_GE(played(489) + played(494), 1) << "raises or passes in the bidding";
    std::vector<std::string> all = Sounds();
    EXPECT_EQ(
        std::count_if(all.begin(), all.end(),
                      [](const std::string& c) { return c.find(L::kTitleSoundFile) != std::string::npos; }),
        1);

    // The About screen's link opens the page through the shell.
    Move({L::kMenuButtonArea.x0 + 5, L::kMenuButtonArea.y0 + 5});
    ASSERT_TRUE(WaitShows(P::MenuButton, L::kMenuButtonAt.x, L::kMenuButtonAt.y));
    Click({L::kMenuButtonArea.x0 + 5, L::kMenuButtonArea.y0 + 5});
    ASSERT_TRUE(WaitShows(P::MenuScreen, 0, 0, 40));
    Move(Centre(L::kMenu[0].area));
    ASSERT_TRUE(WaitShows(P::MenuAboutLit, L::kMenu[0].at.x, L::kMenu[0].at.y));
    Click(Centre(L::kMenu[0].area));
    ASSERT_TRUE(WaitShows(P::About, 0, 0, 40));
    Move(Centre(L::kAboutLinkArea));
    ASSERT_TRUE(WaitShows(P::AboutLinkLit, L::kAboutLinkAt.x, L::kAboutLinkAt.y));
    Click(Centre(L::kAboutLinkArea));
    EXPECT_TRUE(WaitLog("shell", "open|https://"));

    // Alt+F4 ends the program.
    ASSERT_TRUE(Auto().Key(hwnd, desk::KeyAction::Down, VK_MENU));
    ASSERT_TRUE(Auto().Key(hwnd, desk::KeyAction::Press, VK_F4));
    Auto().Key(hwnd, desk::KeyAction::Up, VK_MENU); // the window may be gone by now
    EXPECT_EQ(Desktop().WaitExit(program, 10000), 0);
}
