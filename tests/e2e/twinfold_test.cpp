// Twinfold on a private desktop, played as a player plays it: the title and the music
// rotation in the program's log, "New Game" and its banner, a pair taken by clicks with
// its sounds and score, the sounds switched off, Easy and Hard only on the title, the
// time run out to "GAME OVER" and to a new high score, a background of the player's
// choosing, and the help page under a folder whose name holds shell characters.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "games/Twinfold/twinfold_layout.h"
#include "platform/desktop/automation.h"
#include "platform/gdi/screenshot.h"
#include "platform/win/user_constants.h"
#include "tests/e2e/e2e_fixture.h"

using namespace win;

namespace {

namespace L = twinfold::layout;
constexpr const char* kTitle = "TWINFOLD";
// Noon of the first day of 2026, UTC: the deal the rules seed from the time of day.
constexpr const char* kStart = "1767268800";

// Moves the program's virtual clock on from a connection of its own while the test
// waits, so its timers fire and its pauses end; `step` virtual milliseconds every two
// real ones (0 holds the clock).
class Ticker {
public:
    Ticker(const std::string& socket, DWORD pid) : pid_(pid)
    {
        std::string error;
        auto a = desk::Automation::Connect(socket, false, &error);
        if (!a)
            return;
        thread_ = std::thread([this, a = std::shared_ptr<desk::Automation>(std::move(a))] {
            while (!stop_) {
                if (uint64_t s = step_)
                    a->AdvanceClock(pid_, s);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~Ticker()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;
    void Speed(uint64_t step) { step_ = step; }

private:
    DWORD pid_;
    std::atomic<uint64_t> step_{20};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class TwinfoldE2e : public e2e::DesktopFixture {
protected:
    void SetUp() override
    {
        ::setenv("TZ", "UTC", 1);
        ::setenv("WIN_CLOCK_START", kStart, 1);
        folder = CopyFolder("games/Twinfold");
    }
    void TearDown() override
    {
        ticker.reset();
        ::unsetenv("WIN_CLOCK_START");
    }
    void Launch(const std::string& from = {})
    {
        std::string where = from.empty() ? folder : from;
        program = Start(where + "/Twinfold", {}, SW_SHOWNORMAL, where);
        hwnd = WaitWindow(kTitle);
        ASSERT_NE(hwnd, nullptr);
        ticker = std::make_unique<Ticker>(Desktop().SocketPath(), program.pid);
    }
    // Polls until check holds (up to 60 real seconds) while the clock runs.
    bool Until(const std::function<bool()>& check)
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < giveUp) {
            if (check())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    std::vector<desk::ControlInfo> Controls()
    {
        for (auto& w : Auto().List(true))
            if (w.hwnd == hwnd)
                return w.controls;
        return {};
    }
    std::optional<desk::ControlInfo> Entry(const std::string& name, int index = -1)
    {
        for (auto& c : Controls())
            if (!c.hwnd && c.name == name && c.id == index)
                return c;
        return std::nullopt;
    }
    bool Shows(const std::string& name, int index = -1)
    {
        auto e = Entry(name, index);
        return e && e->visible;
    }
    std::string TextOf(const std::string& name)
    {
        auto e = Entry(name);
        return e ? e->text : "";
    }
    // The lines of the program's log of one kind ("music", "sound", "help", ...).
    std::vector<std::string> Log(const std::string& kind)
    {
        std::vector<std::string> out;
        if (auto log = Auto().Log(program.pid, false))
            for (const auto& e : *log)
                if (e.kind == kind)
                    out.push_back(e.text);
        return out;
    }
    // "played" lines of a file in the music log (the waves play through the same device).
    int Played(const std::string& file)
    {
        int n = 0;
        for (const std::string& line : Log("music"))
            n += line.starts_with("music played|") && line.find("\\" + file + "|") != std::string::npos;
        return n;
    }
    void Key(UINT vk) { ASSERT_TRUE(Auto().Key(hwnd, desk::KeyAction::Press, vk)); }
    // A menu entry by keys: F10, the title's place on the bar, the entry's in its popup,
    // and for a submenu the entry's place in it.
    void Menu(int title, int entry, int sub = -1)
    {
        Key(VK_F10);
        for (int i = 0; i < title; ++i)
            Key(VK_RIGHT);
        // Down opens the popup with no entry lit; each further Down lights the next.
        Key(VK_DOWN);
        for (int i = 0; i <= entry; ++i)
            Key(VK_DOWN);
        if (sub >= 0) {
            Key(VK_RIGHT);
            for (int i = 0; i <= sub; ++i)
                Key(VK_DOWN);
        }
        Key(VK_RETURN);
    }
    // Options, New Game, and its banner to its end: the board shows while "STAGE n" and
    // "Ready!" stand over it.
    void NewGame()
    {
        Menu(0, 0);
        ASSERT_TRUE(Until([&] { return Shows("Image1", 0) && Shows("cmdAvanti"); }));
        ASSERT_TRUE(Until([&] { return !Shows("lblStage1") && !Shows("lblStage2"); }));
    }
    Surface Shot()
    {
        Surface s;
        LoadPng(Auto().Capture(hwnd), s);
        return s;
    }
    // Two visible touching slots of one rank, by the slots' tags in the listing.
    std::optional<std::pair<int, int>> TouchingPair()
    {
        std::vector<std::string> tag(L::kSlots);
        std::vector<bool> shown(L::kSlots);
        for (auto& c : Controls())
            if (!c.hwnd && c.name == "Image1" && c.id >= 0 && c.id < L::kSlots) {
                tag[static_cast<size_t>(c.id)] = c.tag;
                shown[static_cast<size_t>(c.id)] = c.visible;
            }
        for (int a = 0; a < L::kSlots; ++a)
            for (int b = a + 1; b < L::kSlots; ++b) {
                int dr = a / L::kColumns - b / L::kColumns, dc = a % L::kColumns - b % L::kColumns;
                if (shown[a] && shown[b] && tag[a] == tag[b] && std::abs(dr) <= 1 && std::abs(dc) <= 1)
                    return std::pair{a, b};
            }
        return std::nullopt;
    }
    // The first card chosen (its frame shows), then the second: the pair's 2000 points.
    void TakePair(std::pair<int, int> pair)
    {
        ClickSlot(pair.first);
        ASSERT_TRUE(Until([&] { return Shows("shaSelezione"); }));
        ClickSlot(pair.second);
        ASSERT_TRUE(Until([&] { return TextOf("txtPunti") == "2000"; }));
    }
    void ClickSlot(int k)
    {
        POINT p = L::Coordinate(k);
        ASSERT_TRUE(Auto().Click(hwnd, p.x + L::kSlotW / 2, p.y + L::kSlotH / 2));
    }

    std::string folder;
    desk::PrivateDesktop::Program program;
    HWND hwnd = nullptr;
    std::unique_ptr<Ticker> ticker;
};

TEST_F(TwinfoldE2e, TitleMusicRotationAndANewGame)
{
    Launch();
    EXPECT_TRUE(Shows("imgTitolo"));
    EXPECT_FALSE(Shows("Image1", 0));
    // The first tune is 2.DAT; once it has ended, 3.DAT.
    ASSERT_TRUE(Until([&] { return Played("2.DAT") == 1; }));
    EXPECT_EQ(Played("3.DAT"), 0);
    ticker->Speed(500);
    ASSERT_TRUE(Until([&] { return Played("3.DAT") == 1; }));
    ticker->Speed(20);

    Menu(0, 0);
    // The banner stands over the dealt board, then goes.
    ASSERT_TRUE(Until([&] { return Shows("lblStage1"); }));
    EXPECT_EQ(TextOf("lblStage1"), "STAGE 1");
    EXPECT_TRUE(Shows("Image1", 0));
    ASSERT_TRUE(Until([&] { return Shows("lblStage2"); }));
    EXPECT_EQ(TextOf("lblStage2"), "Ready!");
    ASSERT_TRUE(Until([&] { return !Shows("lblStage1") && !Shows("lblStage2"); }));
    int visible = 0;
    for (int k = 0; k < L::kSlots; ++k)
        visible += Shows("Image1", k) ? 1 : 0;
    EXPECT_EQ(visible, L::kSlots);
    EXPECT_FALSE(Shows("imgTitolo"));
    EXPECT_EQ(TextOf("txtMazzo"), "32");
    EXPECT_EQ(TextOf("txtPunti"), "0");
    // Escape and F1 change nothing.
    Key(VK_ESCAPE);
    Key(VK_F1);
    EXPECT_TRUE(Shows("Image1", 0));
    Surface s = Shot();
    EXPECT_EQ(s.width, L::kFormW);
}

TEST_F(TwinfoldE2e, APairByClicksThenSilenceWithTheSoundsOff)
{
    Launch();
    NewGame();
    ticker->Speed(5);
    auto pair = TouchingPair();
    ASSERT_TRUE(pair) << "the deal of " << kStart << " has no touching pair";
    TakePair(*pair);
    EXPECT_FALSE(Shows("Image1", pair->first));
    EXPECT_EQ(Played(L::kClickSound), 1);
    EXPECT_EQ(Played(L::kPairSound), 1);

    // Options, Sounds, Off: a choice is silent while the music goes on.
    Menu(0, 4, 1);
    ASSERT_TRUE(Until([&] { return !Log("menu").empty() && Log("menu").back().ends_with("|Off"); }));
    int tunes = 0;
    for (int n = 1; n <= 5; ++n)
        tunes += Played(std::to_string(n) + ".DAT");
    std::optional<int> other;
    for (int k = 0; k < L::kSlots && !other; ++k)
        if (Shows("Image1", k))
            other = k;
    ASSERT_TRUE(other);
    ClickSlot(*other);
    ASSERT_TRUE(Until([&] { return Shows("shaSelezione"); }));
    EXPECT_EQ(Played(L::kClickSound), 1);
    ticker->Speed(200);
    ASSERT_TRUE(Until([&] {
        int now = 0;
        for (int n = 1; n <= 5; ++n)
            now += Played(std::to_string(n) + ".DAT");
        return now > tunes;
    }));
}

TEST_F(TwinfoldE2e, EasyAndHardOnlyOnTheTitleAndTheTimeRunOut)
{
    Launch();
    // On the title Hard can be chosen, and Easy again.
    Menu(0, 2, 1);
    ASSERT_TRUE(Until([&] { return !Log("menu").empty() && Log("menu").back().ends_with("|Hard"); }));
    Menu(0, 2, 0);
    ASSERT_TRUE(Until([&] { return Log("menu").size() == 2 && Log("menu").back().ends_with("|Easy"); }));
    NewGame();
    // In a game neither can be chosen: the keys leave the menu without a command.
    Menu(0, 2, 1);
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    // The time runs out (fast, then slowly for its last seconds): no high score, so
    // "GAME OVER" with the lose sound, its colours changing, then the title.
    ticker->Speed(200);
    ASSERT_TRUE(Until([&] {
        auto bar = Entry("prb1");
        return bar && std::atoi(bar->text.c_str()) < 10;
    }));
    ticker->Speed(10);
    ASSERT_TRUE(Until([&] { return Shows("lblGameOver"); }));
    RECT r = Entry("lblGameOver")->rect;
    std::vector<uint32_t> colours;
    ASSERT_TRUE(Until([&] {
        Surface s = Shot();
        for (int y = r.top; y < r.bottom && y < s.height; ++y)
            for (int x = r.left; x < r.right && x < s.width; ++x) {
                uint32_t c = s.Row(y)[x] & 0xFFFFFF;
                bool ink = c == 0x800080 || c == 0x808000 || c == 0xC0C0C0 || c == 0x0000FF ||
                           c == 0x00FF00 || c == 0x00FFFF || c == 0xFF00FF || c == 0xFFFF00;
                if (ink && std::find(colours.begin(), colours.end(), c) == colours.end())
                    colours.push_back(c);
            }
        return colours.size() >= 2 || !Shows("lblGameOver");
    }));
    EXPECT_GE(colours.size(), 2u);
    EXPECT_EQ(Played(L::kLoseSound), 1);
    ASSERT_TRUE(Until([&] { return Shows("imgTitolo"); }));
    EXPECT_FALSE(Shows("lblGameOver"));
    EXPECT_FALSE(Shows("Image1", 0));
    for (const std::string& line : Log("menu"))
        EXPECT_TRUE(line.ends_with("|Hard") || line.ends_with("|Easy") || line.ends_with("|New Game"))
            << line;
    EXPECT_EQ(Log("menu").size(), 3u);
}

TEST_F(TwinfoldE2e, ANewHighScoreIsAskedForWrittenAndShown)
{
    {
        std::ofstream score(folder + "/SCORE.DAT", std::ios::binary);
        for (int i = 5; i >= 1; --i)
            score << "\"LOW" << i << "\"," << i * 100 << "\r\n";
    }
    Launch();
    NewGame();
    ticker->Speed(5);
    auto pair = TouchingPair();
    ASSERT_TRUE(pair) << "the deal of " << kStart << " has no touching pair";
    TakePair(*pair);
    ticker->Speed(200);
    HWND box = WaitWindow("RECORD!", 60000);
    ASSERT_NE(box, nullptr);
    ticker->Speed(20);
    ASSERT_TRUE(Auto().Type(box, "ANNA"));
    ASSERT_TRUE(Auto().Key(box, desk::KeyAction::Press, VK_RETURN));
    HWND record = WaitWindow("RECORD:");
    ASSERT_NE(record, nullptr);
    std::vector<desk::ControlInfo> cells;
    ASSERT_TRUE(Until([&] {
        for (auto& w : Auto().List(true))
            if (w.hwnd == record && w.visible)
                cells = w.controls;
        return !cells.empty();
    }));
    auto cell = [&](const std::string& name) {
        for (auto& c : cells)
            if (!c.hwnd && c.name == name)
                return c.text;
        return std::string("?");
    };
    EXPECT_EQ(cell("lbl1"), "ANNA");
    EXPECT_EQ(cell("Label1"), " 2000");
    EXPECT_EQ(cell("lbl2"), "LOW5");
    std::ifstream in(folder + "/SCORE.DAT", std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(file.starts_with("\"ANNA\",2000\r\n")) << file;
    // "exit" hides it and the title comes back.
    for (auto& c : cells) {
        if (c.hwnd && c.text == "exit") {
            ASSERT_TRUE(Auto().Click(record, c.rect.left + 5, c.rect.top + 5));
        }
    }
    ASSERT_TRUE(Until([&] {
        for (auto& w : Auto().List(false))
            if (w.hwnd == record)
                return !w.visible;
        return false;
    }));
    ASSERT_TRUE(Until([&] { return Shows("imgTitolo"); }));
}

TEST_F(TwinfoldE2e, ABackgroundOfThePlayersChoosing)
{
    // A generated picture beside the program: a 632 x 428 of one colour.
    {
        std::ofstream bmp(folder + "/mine.bmp", std::ios::binary);
        const int w = 632, h = 428, stride = (w * 3 + 3) & ~3;
        auto put = [&](uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i)
                bmp.put(static_cast<char>(i < 4 ? v >> (8 * i) : 0));
        };
        bmp << "BM";
        put(54 + stride * h, 4);
        put(0, 4);
        put(54, 4);
        put(40, 4);
        put(w, 4);
        put(h, 4);
        put(1, 2);
        put(24, 2);
        put(0, 4);
        put(stride * h, 4);
        put(0, 16);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < stride; ++x)
                bmp.put(static_cast<char>(x < w * 3 ? (x % 3 == 2 ? 0xC0 : 0x20) : 0));
    }
    Launch();
    NewGame();
    Surface before = Shot();
    // Background, Load Background; cancel first: nothing changes.
    Menu(1, 0);
    HWND dialog = WaitWindow("Open");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(Auto().Key(dialog, desk::KeyAction::Press, VK_ESCAPE));
    ASSERT_TRUE(Until([&] { return !Auto().Wait("Open", 10, false); }));
    // A point of the board between the slots.
    POINT gap{L::kSlotLeft[1] - 4, L::kSlotTop[1] + 40};
    Surface same = Shot();
    EXPECT_EQ(same.Row(gap.y)[gap.x], before.Row(gap.y)[gap.x]);
    Menu(1, 0);
    dialog = WaitWindow("Open");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(Auto().Type(dialog, "mine.bmp"));
    ASSERT_TRUE(Auto().Key(dialog, desk::KeyAction::Press, VK_RETURN));
    ASSERT_TRUE(Until([&] { return (Shot().Row(gap.y)[gap.x] & 0xFFFFFF) == 0xC02020u; }));
}

TEST_F(TwinfoldE2e, InstructionsOpenTheHelpPageUnderAFolderWithShellCharacters)
{
    std::string odd = Folder() + "/my games; x";
    std::filesystem::create_directories(odd);
    std::filesystem::copy(folder, odd, std::filesystem::copy_options::recursive);
    Launch(odd);
    Menu(2, 0);
    ASSERT_TRUE(Until([&] { return !Log("help").empty(); }));
    EXPECT_NE(Log("help")[0].find("my games; x"), std::string::npos) << Log("help")[0];
    EXPECT_NE(Log("help")[0].find("Twinfold.HLP"), std::string::npos) << Log("help")[0];
    EXPECT_TRUE(Log("shell").empty());
    // The only process the program runs is none.
    for (auto& w : Auto().List(false))
        EXPECT_EQ(w.pid, program.pid) << w.title;
}

} // namespace
