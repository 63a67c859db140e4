// The game form on the headless backend under the virtual clock, in a private program
// folder with small sounds and tunes: the title and the music rotation, a deal, a pair
// by clicks with and without sounds, the high-score form and the help page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "games/Twinfold/TwinfoldLog.h"
#include "games/Twinfold/frmTwinfold.h"
#include "games/Twinfold/tests/RulesFixture.h"
#include "platform/backend/headless/headless.h"
#include "platform/forms/tests/forms_testing.h"
#include "platform/kernel/automation_log.h"
#include "platform/media/tests/media_test_util.h"
#include "platform/ui/help.h"
#include "platform/ui/menu.h"
#include "platform/win/modal.h"

namespace twinfold {
namespace {

using forms::test::ClockDriver;
using win::media::SoundEvent;

// Each test calls Make itself, because the folder and its files have to be ready before the form
// is built. Time is virtual and moves by Advance, or by a ClockDriver while a handler blocks the
// test.
class TwinfoldFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::clock::SetVirtual(true);
        // The sound log is shared by the whole process, so entries of an earlier test would
        // otherwise be counted here.
        win::media::ClearSoundLog();
        // The folders have no pictures: what the form would log of each stays here.
        SetLogSink([this](std::string_view line) { logged.emplace_back(line); });
        win::detail::ReadAutomationLog(true);
    }
    void Make(const std::filesystem::path& folder)
    {
        // The files are written before the form is constructed, as it opens its sounds and tunes
        // at the start. The waves take 0 and 6 to 10 and the tunes 1 to 5, so no name is written
        // twice.
        std::filesystem::create_directories(folder / "data");
        for (const char* f : {"0.DAT", "6.DAT", "7.DAT", "8.DAT", "9.DAT", "10.DAT"})
            Write(folder / "data" / f, media_test::MakeWave(200));
        for (int n = 1; n <= layout::kTunes; ++n)
            Write(folder / "data" / (std::to_string(n) + ".DAT"), media_test::MakeMidi(3000));
        // The time function returns a constant, 12 * 3600 = 43200, so nothing the form takes from
        // it varies between runs.
        form = std::make_unique<frmTwinfold>(folder.string(), [] { return 12 * 3600; });
        form->Show();
    }
    static void Write(const std::filesystem::path& p, const std::vector<uint8_t>& bytes)
    {
        // Binary mode keeps the bytes unchanged, and the temporary stream closes at the end of the
        // statement, so the file is complete on return.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void Pump() { win::PumpWaitingMessages(); }
    void Advance(uint64_t ms)
    {
        // Moving the clock only makes timers due; their handlers run when the messages are pumped.
        win::clock::Advance(ms);
        Pump();
    }
    // "event file" of every wave and tune event, the file without its folder.
    static std::vector<std::string> Sounds(SoundEvent kind)
    {
        std::vector<std::string> out;
        // For a name without a folder find_last_of gives npos, and npos + 1 wraps to 0, which
        // keeps the whole name.
        for (const auto& e : win::media::SoundLog())
            if (e.kind == kind)
                out.push_back(e.name.substr(e.name.find_last_of("\\/") + 1));
        return out;
    }
    int Visible(const char* name, int count)
    {
        int n = 0;
        for (int i = 0; i < count; ++i)
            n += form->Get<forms::Image>(name, i).Visible() ? 1 : 0;
        return n;
    }
    void NewGame()
    {
        // The test cannot call Advance while the handler runs, so the driver has to live for the
        // length of that call.
        ClockDriver driver;
        form->mnuNewGame_Click();
    }

    void TearDown() override
    {
        // The form goes first, while the sink can still take what it logs on the way out and its
        // folder still exists. The sink captures this fixture, so it must not outlive it.
        form.reset();
        SetLogSink(nullptr);
    }

    test::TempFolder folder;
    std::unique_ptr<frmTwinfold> form;
    std::vector<std::string> logged;
};

TEST_F(TwinfoldFormTest, TheTitleWithTheMusicRotation)
{
    Make(folder.path());
    EXPECT_TRUE(form->Get<forms::Image>("imgTitolo").Visible());
    EXPECT_EQ(Visible("Image1", kSlots), 0);
    EXPECT_FALSE(form->Get<forms::CommandButton>("cmdAvanti").Visible());
    EXPECT_FALSE(form->Get<forms::TextBox>("txtPunti").Visible());
    EXPECT_TRUE(form->Menu("mnuEasy").Checked());
    EXPECT_TRUE(form->Menu("mnuEasy").Enabled());
    EXPECT_FALSE(form->GetTimer("tmrTempo").Enabled());
    // Every device opened at the start; no tune plays before the first second.
    EXPECT_EQ(Sounds(SoundEvent::MusicOpened).size(), 7u);
    EXPECT_TRUE(Sounds(SoundEvent::MusicPlayed).empty());
    // The first tune is number 2, not number 1.
    Advance(1000);
    EXPECT_EQ(Sounds(SoundEvent::MusicPlayed), std::vector<std::string>{"2.DAT"});
    // While it plays nothing changes; once it has ended the next one starts.
    Advance(1000);
    EXPECT_EQ(Sounds(SoundEvent::MusicPlayed).size(), 1u);
    // The tune started at 1000 ms and is 3000 long, so it ends at 4000; the timer's next second,
    // at 5000, starts the following one.
    Advance(2000);
    ASSERT_TRUE(media_test::Eventually([] { return !Sounds(SoundEvent::MusicEnded).empty(); }));
    Advance(1000);
    EXPECT_EQ(Sounds(SoundEvent::MusicPlayed), (std::vector<std::string>{"2.DAT", "3.DAT"}));
    // Off: stopped, and on again the rotation goes on with the next tune.
    form->mnuMusic_Click(false);
    Advance(1000);
    EXPECT_TRUE(form->Menu("mnuMusicOff").Checked());
    // The one stop is that of 3.DAT, cut short. It is not taken up again: the rotation moves on to
    // 4.DAT.
    EXPECT_EQ(Sounds(SoundEvent::MusicStopped).size(), 1u);
    form->mnuMusic_Click(true);
    Advance(1000);
    EXPECT_EQ(Sounds(SoundEvent::MusicPlayed).back(), "4.DAT");
}

TEST_F(TwinfoldFormTest, ADealAndAPairByClicksWithAndWithoutSounds)
{
    Make(folder.path());
    NewGame();
    EXPECT_EQ(Visible("Image1", kSlots), kSlots);
    EXPECT_FALSE(form->Get<forms::Image>("imgTitolo").Visible());
    EXPECT_FALSE(form->Get<forms::Label>("lblStage1").Visible());
    EXPECT_EQ(form->Get<forms::Label>("lblStage1").Caption(), "STAGE 1");
    // A pack of 52 less the 20 cards dealt to the slots leaves 32.
    EXPECT_EQ(form->Get<forms::TextBox>("txtMazzo").Text(), "32");
    EXPECT_EQ(form->Get<forms::TextBox>("txtPunti").Text(), "0");
    EXPECT_FALSE(form->Menu("mnuEasy").Enabled());
    EXPECT_FALSE(form->Menu("mnuHard").Enabled());
    EXPECT_TRUE(form->GetTimer("tmrTempo").Enabled());
    const TwinfoldState& s = form->Rules().State();
    // The pictures' tags must mirror the cards in the rules' state, slot by slot.
    for (int k = 0; k < kSlots; ++k)
        EXPECT_EQ(form->Get<forms::Image>("Image1", k).Tag(),
                  std::to_string(s.Image1[static_cast<size_t>(k)].tag));

    // Slots 0 and 1 made a pair of equal ranks, then clicked.
    auto& board = form->Rules().State().Image1;
    board[1].tag = board[0].tag;
    board[6].tag = board[5].tag;
    // The tags were changed in the state directly, so the form has to be told to show them before
    // it is clicked.
    form->ShowState();
    auto click = [&](int k) {
        // The offset lands well inside a card of 71 by 96 pixels. Slot 6 is column 1, row 1, at
        // (88, 112), so the click goes to (118, 152).
        win::POINT p = layout::Coordinate(k);
        win::headless::Click(form->Hwnd(), p.x + 30, p.y + 40);
        Pump();
    };
    // The first click only selects; the pair is scored and removed by the second.
    click(0);
    EXPECT_TRUE(form->Get<forms::Shape>("shaSelezione").Visible());
    click(1);
    EXPECT_EQ(form->Get<forms::TextBox>("txtPunti").Text(), "2000");
    EXPECT_FALSE(form->Get<forms::Image>("Image1", 0).Visible());
    // Waves are logged as MusicPlayed just like tunes, so the two sounds are searched for instead
    // of comparing the whole list.
    auto waves = Sounds(SoundEvent::MusicPlayed);
    EXPECT_NE(std::find(waves.begin(), waves.end(), "9.DAT"), waves.end());
    EXPECT_NE(std::find(waves.begin(), waves.end(), "10.DAT"), waves.end());

    // Sounds off: the next pair is silent.
    form->mnuSounds_Click(false);
    // Cleared after the first pair, so that only the next two clicks can put anything in the log.
    win::media::ClearSoundLog();
    click(5);
    click(6);
    EXPECT_EQ(form->Get<forms::TextBox>("txtPunti").Text(), "4000");
    EXPECT_TRUE(Sounds(SoundEvent::MusicPlayed).empty());
}

TEST_F(TwinfoldFormTest, TheHighScoreFormShowsTheTableUntilExit)
{
    Make(folder.path());
    frmYourName& record = form->YourName();
    // The music timer stands in for the player: it presses "exit" once the form shows.
    form->GetTimer("tmrMusica").OnTimer = [&] {
        // The timer can fire before the form is up; it then does nothing and tries again on its
        // next turn.
        if (!record.Visible())
            return;
        auto& exit = record.Get<forms::CommandButton>("cmdYourName");
        win::headless::Click(record.Hwnd(), exit.Left() + 5, exit.Top() + 5);
    };
    {
        // The handler does not return until the form is closed, so the driver must move the clock
        // for the timer above to fire.
        ClockDriver driver;
        form->mnuHighScores_Click();
    }
    EXPECT_FALSE(record.Visible());
    EXPECT_EQ(record.Get<forms::Label>("lbl1").Caption(), "TORVANIK");
    EXPECT_EQ(record.Get<forms::Label>("Label1").Caption(), " 250000");
    EXPECT_EQ(record.Get<forms::Label>("Label5").Caption(), " 50000");
    char caption[32] = {};
    win::GetWindowText(record.Hwnd(), caption, sizeof caption);
    EXPECT_STREQ(caption, "RECORD:");
    win::RECT client;
    win::GetClientRect(record.Hwnd(), &client);
    // The client area must match layout::kRecordW and layout::kRecordH.
    EXPECT_EQ(client.right, 416);
    EXPECT_EQ(client.bottom, 337);
}

TEST_F(TwinfoldFormTest, InstructionsOpenTheHelpPageByItsPathWithoutAShell)
{
    // A space and a semicolon are characters a shell would split a command at, so the path arrives
    // whole only if it is passed on as it is.
    std::filesystem::path odd = folder.path() / "my games; x";
    std::filesystem::create_directories(odd);
    std::ofstream(odd / "Twinfold.HLP") << "<h1 id=\"Twinfold\">Twinfold</h1><p>Pairs.</p>";
    Make(odd);
    form->mnuInstructions_Click();
    ASSERT_NE(win::HelpWindow(), nullptr);
    bool opened = false, shell = false;
    for (const auto& e : win::detail::ReadAutomationLog(false)) {
        // The folder and the file name are looked for separately, so the check does not depend on
        // the separator between them.
        opened = opened || (e.kind == "help" && e.text.find("my games; x") != std::string::npos &&
                            e.text.find("Twinfold.HLP") != std::string::npos);
        shell = shell || e.kind == "shell";
    }
    EXPECT_TRUE(opened);
    EXPECT_FALSE(shell);
}

} // namespace
} // namespace twinfold
