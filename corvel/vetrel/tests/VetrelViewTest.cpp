// The table's window on the headless backend, standalone, against the pictures the recipe
// wrote: the drawing, spins on the virtual clock with scripted numbers, the boxes, the
// menu's switches and the help command.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "corvel/casino/casino_layout.h"
#include "corvel/casino/wire/RecordFile.h"
#include "corvel/vetrel/App.h"
#include "corvel/vetrel/MainFrame.h"
#include "corvel/vetrel/Resources.h"
#include "corvel/vetrel/View.h"
#include "platform/backend/headless/headless.h"
#include "platform/kernel/automation_log.h"
#include "platform/kernel/clock.h"
#include "platform/media/sound_log.h"
#include "platform/ui/message_box.h"

#ifndef VETREL_DIR
#error "VETREL_DIR names the program's folder of the run-time tree"
#endif

namespace vetrel {
namespace {

using namespace afx;
namespace fs = std::filesystem;
namespace L = layout;
using win::media::SoundEvent;

// Dispatches what is queued and returns as soon as the queue is empty; it does not wait for new
// messages.
void Pump()
{
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("vetrel") { m_pszProfileName = "vetrel.INI"; }
};

// Moves the virtual clock on while a sound plays synchronously on the test's thread
// (the voices and a win's chip sounds): nothing else would end its wait.
class SyncSoundDriver {
public:
    // Looks about every 200 microseconds of real time and adds 10 ms of virtual time while such a
    // sound plays. The jthread asks for a stop and joins when the object is destroyed.
    SyncSoundDriver()
        : thread_([](std::stop_token stop) {
              while (!stop.stop_requested()) {
                  if (SyncSoundPlaying())
                      win::clock::Advance(10);
                  std::this_thread::sleep_for(std::chrono::microseconds(200));
              }
          })
    {
    }

private:
    // Walks the log from its newest entry, and the first start or end it meets decides. A sync
    // start followed by its end gives false, and so does an empty log; other kinds of entry are
    // passed over.
    static bool SyncSoundPlaying()
    {
        const auto log = win::media::SoundLog();
        for (auto it = log.rbegin(); it != log.rend(); ++it) {
            if (it->kind == SoundEvent::SoundStarted)
                return it->detail == "sync";
            if (it->kind == SoundEvent::SoundEnded || it->kind == SoundEvent::SoundStopped ||
                it->kind == SoundEvent::SoundReplaced || it->kind == SoundEvent::SoundFailed)
                return false;
        }
        return false;
    }
    std::jthread thread_;
};

// Brings up the whole program in this process: resources, application, frame and view, with the
// table's protocol made by a factory the test controls. Start must run before a test touches the
// view, and the tests then drive it by input, commands and virtual time.
struct VetrelView : ::testing::Test {
    void SetUp() override { Start(100000); }

    // The clock, resources and factory have to be in place before the shell command, which creates
    // the windows and with them the table. The balance is in cents, so the usual 100000 shows as
    // 1000.
    void Start(int32_t cents, const char* brand = "Brindel", bool withRecord = true)
    {
        win::clock::SetVirtual(true);
        dir = fs::temp_directory_path() /
              ("vetrel-view-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        records = (dir / "VIRU.LMG").string();
        if (withRecord)
            corvel::CRecordFile(records).Create("guest", "1000", std::to_string(cents), "", "");
        fs::current_path(VETREL_DIR);
        table = res::MakeResourceTable(brand);
        table.assetFolder = VETREL_DIR;
        win::SetResourceTable(&table);
        InstallProcessorHooks();
        // The factory captures this fixture, so TearDown has to replace it. It reads the command
        // line when called, so a test that wants its own line sets it before Start.
        CVetrelView::ProtocolFactory() = [this] {
            // Each number drawn is whatever `next` holds at that moment; the other sources are
            // constants, so nothing in a spin varies between runs.
            RandomSource source{[](uint32_t) {}, [this] { return next.load(); }, [] { return int64_t{0}; },
                                [] { return uint32_t{1}; }};
            return std::make_unique<TableProtocol>(
                line.empty() ? "/NAME:guest /STLNE /PATH:" + records : line, source);
        };
        // These logs belong to the process, not to the window. Without clearing, entries of an
        // earlier test would be counted in this one.
        win::ui::ClearMessageBoxLog();
        win::media::ClearSoundLog();
        win::detail::ReadAutomationLog(true);
        app.AddDocTemplate(MakeDocTemplate());
        CCommandLineInfo info;
        ASSERT_TRUE(app.ProcessShellCommand(info));
        frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        // The handle is kept apart from the frame pointer, because a test may end with the frame
        // destroyed and still has to ask whether it is gone.
        frameWnd = frame->m_hWnd;
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        view = dynamic_cast<CVetrelView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        Pump();
    }
    // Copes with a frame that the exit command has already destroyed. The windows go first, then
    // the queue, the factory and the directory.
    void TearDown() override
    {
        if (app.m_pMainWnd && win::IsWindow(frameWnd))
            app.m_pMainWnd->DestroyWindow();
        Pump();
        MSG m;
        // Takes out quit messages left by the closed main window, which would otherwise reach the
        // next test's message loop.
        while (PeekMessage(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        CVetrelView::ProtocolFactory() = [] { return std::make_unique<TableProtocol>(); };
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(dir);
    }

    // The clock moved on in 5 ms steps, the messages dispatched after each.
    void Run(uint64_t ms)
    {
        // Short steps let timers fire in their order, each seeing the effects of the one before.
        // Time is rounded up to a full step: Run(12) moves the clock 15 ms.
        for (uint64_t t = 0; t < ms; t += 5) {
            win::clock::Advance(5);
            Pump();
        }
    }
    int Ticks(int n) { return n * static_cast<int>(kBallTickMs); }
    void Click(int x, int y, bool right = false)
    {
        win::headless::Click(view->m_hWnd, x, y,
                             right ? win::input::Button::Right : win::input::Button::Left);
        Pump();
    }
    void Key(UINT vk)
    {
        win::headless::KeyPress(vk);
        Pump();
    }
    // Puts `amount` into the hand (out of the tray's chips) and clicks the spot with it.
    void Place(int spot, int32_t amount)
    {
        // Keeps the sum of chips and hand unchanged. With 995 in the tray and 5 in the hand,
        // asking for 10 gives 990 and 10.
        view->tray.chips += view->tray.current - amount;
        view->tray.current = amount;
        const ScreenSpot& s = view->board.Spot(spot);
        Click(s.x, s.y);
    }
    // A whole spin with the number drawn: the spin, its ticks, the sweep.
    void SpinTo(int number)
    {
        // The number is set before Enter, since the bet is sent and drawn from that key press on.
        next = number;
        Key(VK_RETURN);
        // Gives up after 400 rounds of 25 ms, 10 seconds of virtual time. A spin that hangs then
        // shows as betting still closed, not as a test that never ends.
        for (int i = 0; i < 400 && !view->BettingOpen(); ++i)
            Run(25);
    }
    // Returns the names in the order the sounds began. Endings and failures are left out, so the
    // size is the number of starts with this prefix.
    std::vector<std::string> Started(const char* prefix)
    {
        std::vector<std::string> out;
        for (const auto& e : win::media::SoundLog())
            if (e.kind == SoundEvent::SoundStarted && e.name.rfind(prefix, 0) == 0)
                out.push_back(e.name);
        return out;
    }
    std::vector<std::string> Boxes()
    {
        std::vector<std::string> out;
        for (const auto& b : win::ui::MessageBoxLog())
            out.push_back(b.caption + "|" + b.text);
        return out;
    }
    Surface Shot() { return win::headless::Snapshot(view->m_hWnd); }
    // The screenshot's pixel at a client point of the view.
    static uint32_t Px(const Surface& s, int x, int y) { return s.Row(y)[x] & 0xFFFFFFu; }
    static uint32_t Rgb(COLORREF c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); }
    // The exit command was posted and carried out: the frame is gone.
    bool Ended()
    {
        // The exit command is only posted when the box closes, so the queue has to be emptied
        // before the window can be gone.
        Pump();
        return !win::IsWindow(frameWnd);
    }

    // Atomic, as the random source may be read outside the test's direct calls; the number 37
    // stands for 00.
    std::atomic<int> next{7};
    std::string line;
    fs::path dir;
    std::string records;
    win::ResourceTable table;
    TestApp app;
    CMainFrame* frame = nullptr;
    HWND frameWnd = nullptr;
    CVetrelView* view = nullptr;
    // Declared last and so destroyed first, which stops its thread before the other members go.
    SyncSoundDriver driver;
};

TEST_F(VetrelView, TheFrameHoldsTheTableAndTheLoginOpensTheBetting)
{
    CRect client;
    view->GetClientRect(&client);
    EXPECT_EQ(client.Width(), L::kView.width);
    EXPECT_EQ(client.Height(), L::kView.height);
    EXPECT_FALSE(frame->GetStyle() & WS_THICKFRAME);
    EXPECT_TRUE(frame->GetStyle() & WS_CAPTION);
    char title[64] = {};
    win::GetWindowText(frame->m_hWnd, title, sizeof title);
    EXPECT_STREQ(title, "ROULETTE");
    ASSERT_TRUE(view->table);
    EXPECT_EQ(view->table->balance, 1000);
    EXPECT_EQ(view->table->tableMin, 5);
    EXPECT_EQ(view->table->tableMax, 100);
    EXPECT_TRUE(view->BettingOpen());
    EXPECT_EQ(Started("voices\\"), std::vector<std::string>{"voices\\fbjbet.wav"});
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(view->history.size(), 4u);
    for (uint8_t n : view->history)
        EXPECT_LE(n, 37);
}

TEST_F(VetrelView, ABalanceOf2350ShowsItsStacksAndThePanelLines)
{
    const Surface before = Shot();
    // The hand is set first because the stacks show the balance without it: 2350 - 5 = 2345. In
    // chips of 1, 5, 25, 100, 500 and 1000 that is 5 + 15 + 25 + 300 + 1000 + 1000.
    view->tray.current = 5;
    view->tray.SetBalance(2350);
    EXPECT_EQ(view->tray.counts, (std::array<int32_t, 6>{5, 3, 1, 3, 2, 1}));
    Surface s = Shot();
    // Each stack's top chip stands on the screen, the tray's wood just above it.
    for (int k = 0; k < 6; ++k) {
        const L::Point p = L::kStackPositions[static_cast<size_t>(k)];
        // Each further chip lies one rise higher on the screen, so a stack of n has its top chip n
        // - 1 rises above the lowest.
        const int top =
            L::kChipTray.top + p.y - L::kTrayChipRise * (view->tray.counts[static_cast<size_t>(k)] - 1);
        const int x = L::kChipTray.left + p.x + L::kTrayChip.width / 2 + 1;
        EXPECT_NE(Px(s, x, top + L::kTrayChip.height / 2), Px(s, x, top - 8)) << "stack " << k;
    }
    // The panel's lines: the same as the font writes them over the clean panel.
    {
        CClientDC dc(view);
        // Writing the reference over the live panel does no harm, as the picture to be judged was
        // taken before.
        view->panel->Restore(&dc, L::kPanel.left, L::kPanel.top, 0, 0, CTextPanel::kWidth, L::kPanelTextRows);
        const char* lines[4] = {"   User:guest", "Balance:2350", "  Chips:2345", "    Bet:0"};
        for (int i = 0; i < 4; ++i)
            view->panel->DrawString(&dc, L::kPanel.left + 3,
                                    L::kPanel.top + L::kPanelLineY[static_cast<size_t>(i)], lines[i]);
    }
    const Surface reference = Shot();
    int bad = 0, ink = 0;
    for (int y = L::kPanel.top; y < L::kPanel.top + L::kPanelTextRows; ++y)
        for (int x = L::kPanel.left; x < L::kPanel.right; ++x) {
            // Two counts are kept: pixels that differ from the reference, which must be none, and
            // pixels that differ from the first picture, which prove that something was drawn at
            // all.
            bad += Px(s, x, y) != Px(reference, x, y);
            ink += Px(s, x, y) != Px(before, x, y);
        }
    EXPECT_EQ(bad, 0);
    EXPECT_GT(ink, 0) << "the lines changed with the balance";
}

TEST_F(VetrelView, StakesAreDrawnWhereTheirSpotsLieAndSurviveOnTheTickerLine)
{
    const Surface before = Shot();
    // 1234 splits into one 1000, two 100s, one 25, one 5 and four 1s, nine chips. The topmost
    // therefore stands eight rises above the lowest.
    view->board.stakes[1] = 1234; // nine chips centred on (244, 213)
    {
        CClientDC dc(view);
        view->DrawStakes(&dc);
    }
    Surface s = Shot();
    const int h = L::kPlacedChip.height;
    EXPECT_NE(Px(s, 244, 213), Px(before, 244, 213));
    const int topChip = 213 - L::kPlacedChipRise * 8;
    EXPECT_NE(Px(s, 245, topChip), Px(before, 245, topChip));
    EXPECT_EQ(Px(s, 244, topChip - h), Px(before, 244, topChip - h)); // no tenth chip
    // What the ticker line shows stays where the panel reaches into the bet area.
    {
        CClientDC dc(view);
        // A colour of the table's own palette (a red number's), as every picture has.
        const uint32_t red = Px(Shot(), 244, 213);
        dc.FillSolidRect(L::kPanel.left, L::kTickerY, 30, 10, RGB(red >> 16, red >> 8 & 0xFF, red & 0xFF));
    }
    // This pixel is taken after the fill and before the stakes are drawn again, so any drawing
    // over the ticker line changes it.
    const uint32_t painted = Px(Shot(), L::kPanel.left + 5, L::kTickerY + 5);
    {
        CClientDC dc(view);
        view->DrawStakes(&dc);
    }
    EXPECT_EQ(Px(Shot(), L::kPanel.left + 5, L::kTickerY + 5), painted);
}

TEST_F(VetrelView, TheMarkerStandsAboveItsNumber)
{
    for (int number : {7, 0}) {
        const Surface before = Shot();
        {
            CClientDC dc(view);
            view->DrawMarker(&dc, number);
        }
        const Surface s = Shot();
        // The number 0 has its own spot, 152; the others checked here use their number as the
        // spot's index.
        const ScreenSpot& spot = view->board.Spot(number == 0 ? 152 : number);
        EXPECT_NE(Px(s, spot.x, spot.y - L::kMarkerRise), Px(before, spot.x, spot.y - L::kMarkerRise))
            << number;
        EXPECT_EQ(Px(s, spot.x, spot.y + L::kMarker.height), Px(before, spot.x, spot.y + L::kMarker.height))
            << number;
    }
}

TEST_F(VetrelView, WithAnimationOffASpinEndsOnTheEleventhTickAndTheStakesGoAtOnce)
{
    frame->SendMessage(WM_COMMAND, res::kCmdAnimation, 0);
    EXPECT_FALSE(frame->switches.animation);
    Place(17, 10);
    Place(148, 5);
    EXPECT_EQ(view->tray.total, 15);
    next = 17;
    Key(VK_RETURN);
    EXPECT_FALSE(view->BettingOpen());
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(0), "The wheel is spinning now");
    // Ten milliseconds past the tenth tick: late enough for ten ticks to have been handled and too
    // early for the eleventh.
    Run(Ticks(10) + 10);
    EXPECT_EQ(view->board.Total(), 15) << "the spin ended before its eleventh tick";
    Run(Ticks(1));
    EXPECT_EQ(view->board.Total(), 0);
    // Removing the stakes does not open the betting. That takes the first tick of the sweep timer,
    // run next.
    EXPECT_FALSE(view->BettingOpen());
    Run(kSweepTickMs);
    EXPECT_TRUE(view->BettingOpen()) << "the sweep had nothing left to do";
    EXPECT_EQ(view->wheel.FrameCounter(), 0);
    EXPECT_EQ(view->table->result, 17);
    // 10 on the drawn number returns 10 * 36 = 360, stake included. The balance is then 1000 - 15
    // + 360 = 1345, or 134500 cents in the record file.
    EXPECT_EQ(view->table->win, 360); // 17 is black: the red chip is lost
    EXPECT_EQ(view->tray.balance, 1000 - 15 + 360);
    EXPECT_EQ(view->history.back(), 17);
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(0),
              "Make your bets please. Use Space to repeat last bet, Enter to spin the wheel.");
    const std::vector<std::string> voices{"voices\\fbjbet.wav", "voices\\f17.wav", "voices\\f99.wav",
                                          "voices\\fbjpwin.wav"};
    EXPECT_EQ(Started("voices\\"), voices);
    // The record file books the same.
    corvel::CFileAccount account(records, "guest");
    EXPECT_EQ(account.GetBalance(), (1000 - 15 + 360) * 100);
}

TEST_F(VetrelView, WithAnimationOnEveryNumberEndsOnItsRingFrame)
{
    ASSERT_TRUE(view->ring.IsLoaded());
    ASSERT_EQ(view->ring.LastFrame(), L::kRingFrames - 1);
    // Numbers run to 37 because 00 is counted as 37. The player counts frames from 0 and the
    // layout's table from 1, hence the + 1 below.
    for (int number = 0; number <= 37; ++number) {
        SpinTo(number);
        ASSERT_TRUE(view->BettingOpen()) << number;
        EXPECT_EQ(view->ring.FrameCounter() + 1, L::RingFrame(number)) << number;
        EXPECT_EQ(view->history.back(), number);
    }
}

TEST_F(VetrelView, ResultsAreAnnouncedAndAWinIsStackedWithItsChipSounds)
{
    // Spot 37 is a place on the board, while the drawn number 37 is 00, so this stake loses
    // although the two figures agree.
    Place(37, 5); // a corner of 1, 2, 4 and 5
    SpinTo(37);
    EXPECT_EQ(view->table->win, 0);
    auto voices = Started("voices\\");
    ASSERT_FALSE(voices.empty());
    EXPECT_EQ(voices.back(), "voices\\f37.wav") << "00 has no colour and no win";

    // 1 + 4 = 5 just reaches the minimum. Only the chip on the number wins, and it brings 1 * 36.
    Place(4, 1);
    Place(153, 4);
    // Cleared after the chips are placed, so that the sounds of placing them are not counted with
    // those of the spin.
    win::media::ClearSoundLog();
    SpinTo(4);
    EXPECT_EQ(view->table->win, 36);
    EXPECT_EQ(Started("voices\\"),
              (std::vector<std::string>{"voices\\f4.wav", "voices\\f98.wav", "voices\\fbjpwin.wav"}));
    // The sweep's two chips, then 36 as 25, 5, 5 and 1: a sound a chip.
    EXPECT_EQ(Started("wav\\chip.wav").size(), 2u + 4u);
}

TEST_F(VetrelView, SwitchesOffKeepTheirSoundsAndAnimationsAway)
{
    // The commands toggle, so each one switches its item off from the checked state it starts in.
    for (UINT id : {res::kCmdSounds, res::kCmdSpeech, res::kCmdAnimation})
        frame->SendMessage(WM_COMMAND, id, 0);
    const UINT state = win::GetMenuState(win::GetMenu(frame->m_hWnd), res::kCmdSounds, MF_BYCOMMAND);
    EXPECT_FALSE(state & MF_CHECKED);
    win::media::ClearSoundLog();
    Place(7, 5);
    SpinTo(7);
    EXPECT_TRUE(Started("wav\\").empty());
    EXPECT_TRUE(Started("voices\\").empty());
    EXPECT_EQ(view->wheel.FrameCounter(), 0);
    EXPECT_EQ(view->ring.FrameCounter(), 0);
    // Checked again, they come back.
    frame->SendMessage(WM_COMMAND, res::kCmdSounds, 0);
    EXPECT_TRUE(win::GetMenuState(win::GetMenu(frame->m_hWnd), res::kCmdSounds, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(VetrelView, RefusedBetsShowTheirBoxes)
{
    view->tray.current = 100;
    // 100 is exactly the maximum and is accepted. The next two chips would make 105 and 101, and
    // each brings its own box.
    Place(7, 100);
    EXPECT_EQ(view->tray.total, 100);
    Place(8, 5); // above the maximum
    Place(9, 1);
    SpinTo(7);
    Place(10, 1);
    Key(VK_SPACE); // 1 + 100 > 100
    // Takes the stake off directly, so the 2 placed next is the whole bet and falls under the
    // minimum of 5.
    view->board.RemoveStake(view->tray, 10);
    Place(11, 2);
    Key(VK_RETURN); // 2 < 5
    const std::vector<std::string> boxes{
        "Game Message 3301-R0383|Exceeds maximum bet", "Game Message 3301-R0383|Exceeds maximum bet",
        "Game Message 3301-R0669|Exceeds maximum bet", "Game Message 3301-R0404|Below minimum bet"};
    EXPECT_EQ(Boxes(), boxes);
    EXPECT_TRUE(view->BettingOpen());
}

TEST_F(VetrelView, RightClicksTakeStakesBackAndTheWheelSpins)
{
    Place(20, 5);
    Place(20, 5);
    EXPECT_EQ(view->board.stakes[20], 10);
    const ScreenSpot& s = view->board.Spot(20);
    // One right click takes the whole stake of 10 from the spot, not just the last chip of 5.
    Click(s.x, s.y, true);
    EXPECT_EQ(view->board.stakes[20], 0);
    EXPECT_EQ(view->tray.total, 0);
    EXPECT_EQ(view->tray.chips + view->tray.current, 1000);
    // An empty bet spins from a click on the wheel.
    Click((L::kWheel.left + L::kWheel.right) / 2, (L::kWheel.top + L::kWheel.bottom) / 2);
    EXPECT_FALSE(view->BettingOpen());
    // The minimum does not hold back an empty bet: the wheel turns, and the balance is the same
    // afterwards.
    Run(Ticks(40) + kSweepTickMs * 2);
    EXPECT_TRUE(view->BettingOpen());
    EXPECT_EQ(view->tray.balance, 1000);
}

TEST_F(VetrelView, RulesOpenTheCasinosHelpAtTheTablesTopic)
{
    frame->SendMessage(WM_COMMAND, res::kCmdHelp, 0);
    bool help = false;
    // Searches the log for a single entry that has both the help file and the topic number, so two
    // unrelated entries cannot satisfy it together.
    for (const auto& e : win::detail::ReadAutomationLog(false))
        help = help || (e.kind == "help" && e.text.find("casino.hlp") != std::string::npos &&
                        e.text.find("101") != std::string::npos);
    EXPECT_TRUE(help);
}

TEST_F(VetrelView, WithoutItsRingASpinEndsAfterTheEleventhTick)
{
    // Closing the player after the view has loaded it stands for a table whose ring file was
    // unavailable. The spin must then end by counting ticks.
    view->ring.Close();
    Place(9, 5);
    next = 9;
    Key(VK_RETURN);
    Run(Ticks(10) + 10);
    EXPECT_FALSE(view->BettingOpen());
    EXPECT_EQ(view->board.Total(), 5);
    Run(Ticks(1));
    Run(kSweepTickMs * 2 + 10);
    EXPECT_TRUE(view->BettingOpen()) << "the wheel would turn for ever";
    EXPECT_EQ(view->history.back(), 9);
}

TEST_F(VetrelView, TheTickerRestoresEachCellAndSkipsWhatItsFontLacks)
{
    const Surface clean = Shot();
    {
        CClientDC dc(view);
        const uint32_t red = Px(clean, 244, 213);
        // The strip is filled with a foreign colour first. A cell the ticker did not restore would
        // keep that colour and be counted as dirty.
        dc.FillSolidRect(L::kPanel.left, L::kTickerY, CTextPanel::kWidth, 13,
                         RGB(red >> 16, red >> 8 & 0xFF, red & 0xFF));
    }
    // Bytes outside the alphabet (a blank, control and high bytes) leave their cells clean.
    view->ticker = std::string("\x01 \xff\x7f~", 5) + std::string(12, ' ');
    {
        CClientDC dc(view);
        view->DrawTicker(&dc);
    }
    const Surface s = Shot();
    int dirty = 0;
    for (int y = L::kTickerY; y < L::kTickerY + 13; ++y)
        for (int x = L::kPanel.left; x < L::kPanel.left + L::kTickerCells * 11; ++x)
            dirty += Px(s, x, y) != Px(clean, x, y);
    EXPECT_EQ(dirty, 0);
    EXPECT_EQ(view->ticker.size(), 16u) << "one character dropped a step";
    // A letter draws its glyph in its cell.
    view->ticker = "W" + std::string(14, ' ');
    {
        CClientDC dc(view);
        view->DrawTicker(&dc);
    }
    const Surface w = Shot();
    int ink = 0;
    for (int y = L::kTickerY; y < L::kTickerY + 13; ++y)
        for (int x = L::kPanel.left; x < L::kPanel.left + 11; ++x)
            ink += Px(w, x, y) != Px(clean, x, y);
    EXPECT_GT(ink, 0);
}

TEST_F(VetrelView, MenuItemsPromptInTheStatusBar)
{
    const struct {
        UINT id;
        const char* prompt;
    } items[] = {{res::kCmdSounds, "Toggles sound effects on/off"},
                 {res::kCmdSpeech, "Toggles voice announcement of game events"},
                 {res::kCmdAnimation, "Toggles animation on/off"}};
    for (const auto& item : items) {
        // The selection message alone is enough for the prompt to appear; no menu has to be
        // opened.
        frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(item.id, MF_STRING),
                           reinterpret_cast<LPARAM>(win::GetMenu(frame->m_hWnd)));
        EXPECT_EQ(frame->GetStatusBar()->GetPaneText(0), item.prompt);
    }
}

// The empty SetUp holds the window back, so each test can choose its balance, brand or command
// line before calling Start itself.
struct VetrelViewLost : VetrelView {
    void SetUp() override {}
};

TEST_F(VetrelViewLost, BelowTheMinimumTheEcashBoxEndsTheTable)
{
    // 300 cents is 3 at the table, under its minimum of 5, so the box and the exit command follow
    // from the login without any input.
    Start(300);
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{"Ecash Message 2001-R0233|You do not have enough Ecash in your "
                                       "account. To deposit to your Ecash account go to the Cashier."});
    EXPECT_TRUE(Ended());
}

TEST_F(VetrelViewLost, AnEmptyUserNameIsAskedFor)
{
    // The name switch is present but empty. Setting the line here replaces the standalone default
    // when the factory runs inside Start.
    line = "/NAME: /STLNE /PATH:x";
    Start(100000);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"vetrel|You Should Indicate USER NAME!"});
    EXPECT_FALSE(view->BettingOpen());
}

TEST_F(VetrelViewLost, WebHelpThatCannotOpenSaysSo)
{
    Start(100000, "Tarvolo");
    frame->SendMessage(WM_COMMAND, res::kCmdHelp, 0);
    // The outcome depends on the machine: either the log has an attempt to open the page and no
    // box appears, or the box reports the failure.
    bool shell = false;
    for (const auto& e : win::detail::ReadAutomationLog(false))
        shell = shell || e.kind == "shell";
    if (!shell) // no browser opener: the box
        EXPECT_EQ(Boxes(),
                  std::vector<std::string>{"Internal Error M1010-0597|Unable to launch the browser"});
    else
        EXPECT_TRUE(Boxes().empty());
}

TEST_F(VetrelViewLost, AnAnswerThatDoesNotComeEndsTheSpinWithTheConnectionBox)
{
    Start(100000);
    // The server's account goes missing: its next answer cannot be booked.
    fs::remove(records);
    Place(7, 5);
    Key(VK_RETURN);
    Run(Ticks(2) + kSweepTickMs * 2);
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{"Communication Error 1004-R0182|Your connection to the Server has "
                                       "been lost. Please exit and start again."});
    EXPECT_TRUE(Ended()); // the exit command ran after the box: no use of the view after it
}

} // namespace
} // namespace vetrel
