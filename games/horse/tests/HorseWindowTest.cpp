// The race window headless on the virtual clock, with the program's own pictures and
// sounds from the run-time tree: what the first paint plays, what the screen shows, the
// clicks and commands a player gives, the wager dialog, the repaints that roll new odds,
// the version check and the close check.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "games/horse/HorseApp.h"
#include "games/horse/HorseCommands.h"
#include "games/horse/HorseRandom.h"
#include "games/horse/HorseWindow.h"
#include "games/horse/Sounds.h"
#include "games/horse/horse_layout.h"
#include "platform/backend/headless/headless.h"
#include "platform/kernel/clock.h"
#include "platform/media/media.h"
#include "platform/ui/automation.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/ui_test_util.h"

#ifndef HORSE_DIR
#error "HORSE_DIR names the program's folder of the run-time tree"
#endif

using namespace win;
using media::SoundEvent;

namespace {

namespace L = horse::layout;

// Pixels read from a surface are 0xRRGGBB, whereas a COLORREF keeps red in its low byte. RGB(0,
// 255, 255) is the number 0xFFFF00 and still reads back as kCyan.
constexpr uint32_t kCyan = 0x00FFFF, kBlack = 0x000000;

// The sound log's name of a sound the window plays from memory.
std::string Memory(horse::HorseSound s)
{
    // A sound in memory has no file name in the log, only its size, so the listed size in the
    // layout table is what tells one sound from another.
    return "memory (" + std::to_string(L::kSoundFiles[static_cast<size_t>(s)].bytes) + " bytes)";
}

size_t Count(SoundEvent kind, const std::string& name)
{
    size_t n = 0;
    for (const auto& e : media::SoundLog())
        if (e.kind == kind && e.name == name)
            ++n;
    return n;
}

// The log's entries of one sound, as "kind" words in order.
std::vector<SoundEvent> EventsOf(const std::string& name)
{
    std::vector<SoundEvent> out;
    for (const auto& e : media::SoundLog())
        if (e.name == name)
            out.push_back(e.kind);
    return out;
}

// Moves the virtual clock on while the window's thread waits in sounds and races.
class Ticker {
public:
    Ticker()
        : thread_([this] {
              // Each turn moves the clock by 5 and then sleeps at least 100 microseconds of real
              // time. The window's thread is blocked while it waits on the virtual clock, so the
              // time has to come from another thread.
              while (!stop_) {
                  clock::Advance(5);
                  std::this_thread::sleep_for(std::chrono::microseconds(100));
              }
          })
    {
    }
    ~Ticker()
    {
        // Must be set before the join, or the loop would not end and the join would wait for good.
        stop_ = true;
        thread_.join();
    }

private:
    // Declared before the thread on purpose: members are initialised in this order, and the thread
    // reads the flag as soon as it starts.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Counts the pixels of exactly this colour. The right and bottom edges are left out, as usual for
// a RECT, and the top byte of a pixel is ignored.
int Pixels(const Surface& s, RECT box, uint32_t colour)
{
    int n = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if ((s.Row(y)[x] & 0xFFFFFF) == colour)
                ++n;
    return n;
}

// Returns the first visible dialog made from this template, or null if there is none. The callback
// captures nothing, so the id and the result travel through the LPARAM; returning FALSE ends the
// search.
HWND FindDialog(int templateId)
{
    struct Find {
        int id;
        HWND found = nullptr;
    } f{templateId};
    EnumWindows(
        [](HWND h, LPARAM l) -> BOOL {
            auto* f = reinterpret_cast<Find*>(l);
            if (ui::DialogTemplateId(h) != f->id || !IsWindowVisible(h))
                return TRUE;
            f->found = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&f));
    return f.found;
}

HWND OpenMessageBox()
{
    HWND found = nullptr;
    EnumWindows(
        [](HWND h, LPARAM l) -> BOOL {
            if (!ui::IsMessageBoxWindow(h) || !IsWindowVisible(h))
                return TRUE;
            *reinterpret_cast<HWND*>(l) = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Opens the real window against a virtual clock that the ticker keeps moving. Calls that play
// sounds, race or show a modal box return only when they are finished, so the steps that answer a
// box have to be queued with Steps before the command that opens it.
class HorseWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Done before the first test object exists, since its Ticker starts to advance the clock
        // on construction.
        clock::SetVirtual(true);
        // The sounds are loaded by bare file name from the current folder.
        ASSERT_EQ(chdir(HORSE_DIR), 0);
        horse::InstallResources(HORSE_DIR "/res");
    }
    void SetUp() override
    {
        // Values from the shell would otherwise change the version check or how message boxes
        // behave.
        unsetenv("WIN_VERSION");
        unsetenv("WIN_MSGBOX");
        uitest::Reset();
        ui::ClearMessageBoxLog();
        media::ClearSoundLog();
        stepper = uitest::MakeParent(40, 40);
    }
    void TearDown() override
    {
        // The game window goes before the stepper window, and the pump then clears what their
        // destruction left in the queue. The ticker is still running at this point.
        window.reset();
        DestroyWindow(stepper);
        uitest::Pump();
        unsetenv("WIN_VERSION");
        unsetenv("WIN_MSGBOX");
    }
    // The main window made, shown and painted (the intro runs in its first paint).
    HWND Open()
    {
        window = std::make_unique<horse::THorseWindow>(nullptr, "Hoofrun V1.3",
                                                       std::make_unique<horse::HorseRandom>(20261227));
        EXPECT_TRUE(window->Create());
        HWND h = window->GetHandle();
        ShowWindow(h, SW_SHOW);
        // Sends the paint at once instead of waiting for the queue, so the intro has finished when
        // this returns.
        UpdateWindow(h);
        uitest::Pump();
        return h;
    }
    // Sent, not posted: the command has been carried out in full, with its races and modal loops,
    // when this returns.
    void Command(int id) { SendMessage(window->GetHandle(), WM_COMMAND, static_cast<WPARAM>(id), 0); }
    void Click(int x, int y)
    {
        headless::Click(window->GetHandle(), x, y);
        uitest::Pump();
    }
    // Steps for the modal loops the next call runs.
    void Steps(std::initializer_list<std::function<void()>> steps) { uitest::RunSteps(stepper, steps); }
    Surface Shot() { return headless::Snapshot(window->GetHandle()); }
    const horse::HorseState& State() { return window->Rules().State(); }

    // First of the members, so it starts before the window is made and stops after the window is
    // gone.
    Ticker ticker;
    HWND stepper = nullptr;
    std::unique_ptr<horse::THorseWindow> window;
};

TEST_F(HorseWindowTest, FirstPaintPlaysTheIntroOnceAndDrawsTheScreen)
{
    HWND h = Open();
    const std::string val1 = Memory(horse::HorseSound::Val1), gallops = Memory(horse::HorseSound::Gallops);
    // Exactly one start and one end: the sound is played through and not repeated. The gallop
    // below is different, being stopped while it plays.
    EXPECT_EQ(EventsOf(val1), (std::vector<SoundEvent>{SoundEvent::SoundStarted, SoundEvent::SoundEnded}));
    auto g = EventsOf(gallops);
    ASSERT_GE(g.size(), 2u);
    EXPECT_EQ(g.front(), SoundEvent::SoundStarted);
    EXPECT_EQ(g.back(), SoundEvent::SoundStopped);
    EXPECT_FALSE(State().introPending);
    EXPECT_GT(State().introDuration, 0);
    EXPECT_LT(State().introDuration, horse::kIntroNoWaitMs);

    Surface s = Shot();
    // The black track (its middle is clear of horses after the intro), the bricks, the
    // start button's green face.
    EXPECT_EQ(Pixels(s, RECT{80, 80, 400, 290}, kBlack), 320 * 210);
    EXPECT_EQ(Pixels(s, RECT{0, 0, 350, 60}, kBlack), 0) << "the tiling covers the board area";
    EXPECT_GT(Pixels(s, RECT{608, 160, 630, 218}, 0x1E9632), 200);
    // The odds board's lines and the players row are written in cyan.
    EXPECT_GT(Pixels(s, RECT{95, 379, 520, 431}, kCyan), 300);
    EXPECT_GT(Pixels(s, RECT{25, 304, 560, 318}, kCyan), 150);

    // A later paint runs no intro.
    media::ClearSoundLog();
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
    EXPECT_EQ(Count(SoundEvent::SoundStarted, val1), 0u);
}

TEST_F(HorseWindowTest, ClicksChooseThePlayerTheBetAndRunTheRace)
{
    Open();
    Click(140, 310);
    EXPECT_EQ(State().selectedPlayer, 1);
    Surface s = Shot();
    EXPECT_EQ(s.Row(306)[114] & 0xFFFFFF, kCyan) << "Player1 boxed in cyan";
    EXPECT_EQ(s.Row(304)[112] & 0xFFFFFF, kBlack) << "the box's border";

    // The three clicks are $5, horse 1 and Win, which store 50, 1 and kWin for the selected
    // player.
    Click(10, 80);
    Click(40, 80);
    Click(10, 230);
    EXPECT_EQ(State().wager[1], 50);
    EXPECT_EQ(State().horse[1], 1);
    EXPECT_EQ(State().kind[1], horse::kWin);

    // The panel's bet is what the board font draws of "$5;  # 1;  Win": the same text
    // written on the black track shows where its strokes are solid.
    Surface panel = Shot();
    HFONT font = CreateFont(15, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_ROMAN, "Times New Roman");
    HDC dc = GetDC(window->GetHandle());
    HGDIOBJ oldFont = SelectObject(dc, font);
    // Keeps the track's black behind the letters instead of filling a box with the background
    // colour.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 255, 255));
    constexpr int kRefX = 100, kRefY = 120;
    // 14 is the length of the text, with the two blanks after each semicolon counted.
    TextOut(dc, kRefX, kRefY, "$5;  # 1;  Win", 14);
    // A font must not be deleted while it is selected in a device context, so the old one goes
    // back first.
    SelectObject(dc, oldFont);
    ReleaseDC(window->GetHandle(), dc);
    DeleteObject(font);
    s = Shot();
    int solid = 0;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 120; ++x) {
            bool ink = (s.Row(kRefY + y)[kRefX + x] & 0xFFFFFF) == kCyan;
            bool shown = (panel.Row(L::kBetY + y)[L::kBetX[1] + x] & 0xFFFFFF) == kCyan;
            // Compared both ways: a missing stroke fails, and so does cyan where the reference has
            // none.
            EXPECT_EQ(shown, ink) << x << "," << y;
            solid += ink;
        }
    // Two empty areas would match pixel for pixel, so some ink is required as well.
    EXPECT_GT(solid, 40);

    // The start button runs the race: the call, the gallop, the board and its payoffs.
    media::ClearSoundLog();
    Surface before = Shot();
    // The whole race runs inside this click, while the ticker moves the clock; the checks that
    // follow see the finished race.
    Click(610, 160);
    const std::string theyOff = Memory(horse::HorseSound::TheyOff),
                      gallops = Memory(horse::HorseSound::Gallops);
    std::vector<std::string> started;
    for (const auto& e : media::SoundLog())
        if (e.kind == SoundEvent::SoundStarted)
            started.push_back(e.name);
    ASSERT_GE(started.size(), 2u);
    // The order matters as well as the names: the call starts first and is played to its end, then
    // the gallop starts.
    EXPECT_EQ(started[0], theyOff);
    EXPECT_EQ(started[1], gallops);
    EXPECT_EQ(Count(SoundEvent::SoundEnded, theyOff), 1u) << "played to its end";
    EXPECT_EQ(State().selectedPlayer, 0);
    EXPECT_FALSE(State().raceSetUp);
    EXPECT_NE(State().finishers[4], 0);
    s = Shot();
    EXPECT_GT(Pixels(s, RECT{340, 19, 530, 58}, kCyan), 40) << "payoffs on the board";
    // The names on the board have no fixed pixel count to test against, so the area is compared
    // with the picture taken before the race.
    EXPECT_NE(Pixels(s, RECT{135, 19, 340, 72}, kCyan), Pixels(before, RECT{135, 19, 340, 72}, kCyan));
    EXPECT_NE(State().account[1], horse::kStartAccount) << "the bet was settled";
}

TEST_F(HorseWindowTest, RestoreFromMinimisedRollsNewOddsAClosingBoxDoesNot)
{
    HWND h = Open();
    // A race is run first because a paint rolls new odds only while no race is set up; otherwise
    // neither half of the test could show a difference.
    Command(horse::CM_THEYREOFF);
    ASSERT_FALSE(State().raceSetUp);
    const std::string gate = Memory(horse::HorseSound::StrtGate);
    media::ClearSoundLog();
    // A box over the window closes: nothing is painted again.
    Steps({[] { ui::PressButtonByText(OpenMessageBox(), "OK"); }});
    Command(horse::CM_ABOUT);
    uitest::Pump();
    EXPECT_EQ(Count(SoundEvent::SoundStarted, gate), 0u);
    // A copy, not a reference, so it keeps the old odds while the restore rolls new ones.
    auto odds = State().odds;
    ShowWindow(h, SW_MINIMIZE);
    uitest::Pump();
    ShowWindow(h, SW_RESTORE);
    UpdateWindow(h);
    uitest::Pump();
    EXPECT_EQ(Count(SoundEvent::SoundStarted, gate), 1u);
    EXPECT_NE(State().odds, odds);
}

TEST_F(HorseWindowTest, OtherWagerThroughTheDialogAndItsTransferBuffer)
{
    Open();
    Command(horse::CM_PLAYER1);
    std::string shown;
    // The step runs while the dialog is open inside the next command, so capturing local variables
    // by reference works: they are still alive.
    Steps({[&] {
        HWND d = FindDialog(201);
        ASSERT_NE(d, nullptr);
        HWND edit = GetDlgItem(d, 301);
        shown = uitest::Text(edit);
        // The edit field takes the same 14 characters that the rules keep of an entry, which is
        // also the number of blanks offered at first.
        EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 14);
        ui::SetControlText(edit, "12");
        ui::PressButtonByText(d, "Ok");
    }});
    Command(horse::CM_WAGEROTHER);
    EXPECT_EQ(shown, std::string(14, ' '));
    EXPECT_EQ(State().wager[1], 120);

    // Reopened it shows the last entry; the close box ends it with an error.
    Steps({[&] {
               shown = uitest::Text(GetDlgItem(FindDialog(201), 301));
               headless::Close(FindDialog(201));
           },
           [] { ui::PressButtonByText(OpenMessageBox(), "OK"); }});
    Command(horse::CM_WAGEROTHER);
    EXPECT_EQ(shown, "12");
    // The 120 from the first dialog stays, as a dialog closed without Ok changes no wager.
    EXPECT_EQ(State().wager[1], 120);
    auto boxes = ui::MessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].text, "Error executing TOtherDialog");
}

TEST_F(HorseWindowTest, SpeedAndSoundEntriesGreyTheOneInEffect)
{
    HWND h = Open();
    HMENU bar = GetMenu(h);
    auto greyed = [&](int popup, UINT id) {
        // The popup is found by its position on the bar and the entry by its command, so moving a
        // popup on the bar would break this check.
        return (GetMenuState(GetSubMenu(bar, popup), id, MF_BYCOMMAND) & MF_GRAYED) != 0;
    };
    // Average speed and voices on are in effect before any command is given, so those entries
    // start out grey.
    EXPECT_TRUE(greyed(horse::kSpeedPopup, horse::CM_AVERAGE));
    EXPECT_TRUE(greyed(horse::kSoundPopup, horse::CM_VOICESON));
    EXPECT_FALSE(greyed(horse::kSoundPopup, horse::CM_VOICESOFF));
    Command(horse::CM_FAST);
    EXPECT_TRUE(greyed(horse::kSpeedPopup, horse::CM_FAST));
    EXPECT_FALSE(greyed(horse::kSpeedPopup, horse::CM_SLOW));
    EXPECT_FALSE(greyed(horse::kSpeedPopup, horse::CM_AVERAGE));
    EXPECT_EQ(State().speedDelay, horse::kSpeedFast);
    // "Quit" is an item on the bar and "Help" its last popup.
    auto items = ui::MenuItems(bar);
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[7].text, "Quit");
    EXPECT_EQ(items[7].id, static_cast<UINT>(horse::CM_QUIT));
    EXPECT_EQ(items[8].text, "Help");
    EXPECT_TRUE(items[8].state & MF_RIGHTJUSTIFY);
}

TEST_F(HorseWindowTest, QuitAsksAndNoKeepsTheGame)
{
    HWND h = Open();
    Steps({[] { ui::PressButtonByText(OpenMessageBox(), "No"); }});
    Command(horse::CM_QUIT);
    // After No the window must survive, so that the same command can ask a second time.
    EXPECT_TRUE(IsWindow(h));
    Steps({[] { ui::PressButtonByText(OpenMessageBox(), "Yes"); }});
    Command(horse::CM_QUIT);
    // Yes destroys the window itself; the C++ object lives on until TearDown, which is why the
    // handle is what gets tested.
    EXPECT_FALSE(IsWindow(h));
    auto boxes = ui::MessageBoxLog();
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& b : boxes) {
        EXPECT_EQ(b.caption, "Quit");
        EXPECT_EQ(b.text, "Do you want to quit?");
    }
    EXPECT_EQ(boxes[0].answer, IDNO);
    EXPECT_EQ(boxes[1].answer, IDYES);
}

TEST_F(HorseWindowTest, OlderSystemGetsTheVersionBoxAndTheProgramEnds)
{
    // The border lies between this value and the next: 3.94 is turned away, while 3.95 further
    // down opens the window.
    setenv("WIN_VERSION", "3.94", 1);
    std::string log = testing::TempDir() + "horse_boxes.log";
    std::remove(log.c_str());
    // No step is queued to press a button, so with this setting the box has to be answered without
    // one for Run to return.
    setenv("WIN_MSGBOX", ("log:" + log).c_str(), 1);
    horse::THorseApp app;
    EXPECT_EQ(app.Run(), 0);
    auto boxes = ui::MessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Windows 95 version");
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // first line and leaves the rest of the text open.
    EXPECT_EQ(boxes[0].text.rfind("This version is for Windows 95 only\n", 0), 0u);
    // The program ends before its window is painted, so the intro's sound is not started.
    EXPECT_EQ(Count(SoundEvent::SoundStarted, Memory(horse::HorseSound::Val1)), 0u);

    // 3.95 passes.
    setenv("WIN_VERSION", "3.95", 1);
    ui::ClearMessageBoxLog();
    HWND h = Open();
    EXPECT_TRUE(IsWindow(h));
    EXPECT_TRUE(ui::MessageBoxLog().empty());
}

TEST_F(HorseWindowTest, InquirySignInItsThreeLooks)
{
    Open();
    struct Case {
        horse::InquiryLook look;
        uint32_t fill, border, ink;
    };
    // Colours are 0xRRGGBB. The magenta inquiry and the official sign share all three, while the
    // teal one uses the same colour for its border and its text.
    const Case cases[] = {{horse::InquiryLook::InquiryTeal, 0x008080, 0x800080, 0x800080},
                          {horse::InquiryLook::InquiryMagenta, 0xFF00FF, 0x008080, 0xFFFF00},
                          {horse::InquiryLook::Official, 0xFF00FF, 0x008080, 0xFFFF00}};
    for (const Case& c : cases) {
        window->Screen().DrawInquirySign(c.look);
        Surface s = Shot();
        EXPECT_EQ(s.Row(L::kInquirySign.top + 1)[L::kInquirySign.left + 1] & 0xFFFFFF, c.border);
        // Right and bottom lie just outside the sign, so its last pixel is at -1, and -2 is one
        // pixel in, like the +1 at the top left corner.
        EXPECT_EQ(s.Row(L::kInquirySign.bottom - 2)[L::kInquirySign.right - 2] & 0xFFFFFF, c.border);
        EXPECT_EQ(s.Row(L::kInquirySign.top + 4)[L::kInquirySign.left + 4] & 0xFFFFFF, c.fill);
        EXPECT_GT(Pixels(s, RECT{L::kInquiryText.x, L::kInquiryText.y, 96, 52}, c.ink), 20);
    }
}

TEST_F(HorseWindowTest, SoundFilesShortAreSilentLongAreCutAtTheirSize)
{
    // A folder of its own with a short "val1.wav", a long "gallops.wav" and no others.
    std::string dir = testing::TempDir() + "horse_sounds";
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, size_t bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary) << std::string(bytes, 'R');
    };
    // Shorter than the size listed for this sound, so it must not load at all.
    write("val1.wav", 99185);
    std::ifstream real(HORSE_DIR "/gallops.wav", std::ios::binary);
    std::string gallops((std::istreambuf_iterator<char>(real)), {});
    // The program's own bytes come first and 5000 others follow, so cutting the file at its listed
    // size gives the real sound back.
    std::ofstream(dir + "/gallops.wav", std::ios::binary) << gallops << std::string(5000, 'x');
    // Load opens its files in the current folder, so the test moves there and back again before
    // the checks, which keeps later tests in the program's folder.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    horse::HorseSounds sounds;
    for (auto s : {horse::HorseSound::Val1, horse::HorseSound::Gallops, horse::HorseSound::Million})
        sounds.Load(s);
    ASSERT_EQ(chdir(HORSE_DIR), 0);
    EXPECT_FALSE(sounds.Loaded(horse::HorseSound::Val1)) << "a short file stays silent";
    EXPECT_FALSE(sounds.Loaded(horse::HorseSound::Million)) << "a missing one too";
    ASSERT_TRUE(sounds.Loaded(horse::HorseSound::Gallops));
    sounds.Play(horse::HorseSound::Val1, horse::PlayMode::Sync);
    sounds.Play(horse::HorseSound::Gallops, horse::PlayMode::Loop);
    // Only the listed bytes were read: the sound is the program's own.
    auto started = EventsOf(Memory(horse::HorseSound::Gallops));
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started.front(), SoundEvent::SoundStarted);
    // One entry in all: playing the sound that did not load left no trace in the log.
    EXPECT_EQ(media::SoundLog().size(), 1u);
    // Releasing stops the looping gallop, which would not end by itself.
    sounds.Release();
    EXPECT_EQ(Count(SoundEvent::SoundStopped, Memory(horse::HorseSound::Gallops)), 1u);
    std::filesystem::remove_all(dir);
}

} // namespace

// The layer's entry point; these tests make their windows themselves.
int OwlMain(int, char*[])
{
    return 0;
}
