// The request dialog against a real corvel-server child on the ecash connection, the
// layer's clock virtual: the polls at 5, 15 and 30 s with their sounds and texts, the
// outcome boxes and the balance, a lost link, a cancel, and a poll that blocks while a
// later one comes due and Escape is pressed.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "corvel/casino/CasinoSettings.h"
#include "corvel/casino/Resources.h"
#include "corvel/casino/ecash/CashierHooks.h"
#include "corvel/casino/ecash/EcashRequestDialog.h"
#include "corvel/casino/ecash/EcashState.h"
#include "corvel/casino/wire/SessionTexts.h"
#include "corvel/casino/wire/TextSlices.h"
#include "corvel/casino/wire/corvel_key_scheme.h"
#include "corvel/casino/wire/tests/TempDir.h"
#include "peers/common/testing/ServerProcess.h"
#include "platform/kernel/clock.h"
#include "platform/media/sound_log.h"
#include "platform/ui/message_box.h"
#include "platform/win/user.h"

using namespace corvel;

namespace {

// Moves the virtual clock on from another thread while the dialog runs, by what `step`
// says each round (0 holds it).
class ClockMover {
public:
    explicit ClockMover(std::function<uint64_t()> step = [] { return 20; }) : step_(std::move(step))
    {
        win::clock::SetVirtual(true);
        thread_ = std::thread([this] {
            while (!done_) {
                if (uint64_t ms = step_())
                    win::clock::Advance(ms);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~ClockMover()
    {
        done_ = true;
        thread_.join();
        win::clock::SetVirtual(false);
    }

private:
    std::function<uint64_t()> step_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

struct EcashPeer : ::testing::Test {
    corveltest::TempDir dir;
    std::string db = dir.File("corvel.db");
    std::string records = dir.File("VIRU.BMG");
    std::string received = dir.File("received.log");
    std::unique_ptr<peertest::ServerProcess> server;
    std::unique_ptr<MessageProcessor> connection;

    void Start(const std::string& script)
    {
        ASSERT_EQ(peertest::RunToEnd({CORVEL_SERVER, "add-user", "--db", db, "--name", "bob", "--password",
                                      "pw1", "--id", "1001", "--balance", "10000"}),
                  0);
        key_scheme::WriteInstalledRecordFile(records);
        CRecordFile(records).Create("bob", "1001", "", key_scheme::kDefaultNewUserKey, "");
        std::ofstream(dir.File("script")) << script;
        server = std::make_unique<peertest::ServerProcess>(
            std::vector<std::string>{CORVEL_SERVER, "--db", db, "--dispatcher", "0", "--casino", "0",
                                     "--gaming", "0", "--script", dir.File("script"), "--log", received});
        ASSERT_EQ(server->ports.size(), 5u);
        InstallCasinoResources(CasinoSettings{});
        connection = std::make_unique<MessageProcessor>("/NAME:bob /PATH:" + records);
        connection->Connect("127.0.0.1", server->ports["casino"]);
        ASSERT_EQ(connection->connected, 1);
        connection->SelectKey("login", 1);
        connection->Send("CONNECT 1001" + VersionText());
        connection->SelectKey("bob", 2);
        connection->Send("pw1");
        std::string ok;
        connection->Receive(ok);
        ASSERT_EQ(ok.substr(0, 3), "OK,");
        connection->recordFile->UpdateField("bob", ok.substr(3), 1);
        connection->SelectKey("bob", 1);
        Ecash().connection = connection.get();
        Ecash().balanceCents = 777;
        win::ui::ClearMessageBoxLog();
        win::media::ClearSoundLog();
    }
    void TearDown() override
    {
        Ecash().connection = nullptr;
        connection.reset();
    }
    // What the peer received, once it has read the "End Game." of the closing connection.
    std::string Received()
    {
        Ecash().connection = nullptr;
        connection.reset();
        std::string log;
        for (int tries = 0; tries < 500 && log.find("End Game.") == std::string::npos; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::ifstream in(received);
            log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return log;
    }
    // The times of a sound's plays after `start`.
    std::vector<int64_t> Plays(const std::string& name, uint64_t start)
    {
        std::vector<int64_t> times;
        for (const auto& e : win::media::SoundLog()) {
            const bool played = e.kind == win::media::SoundEvent::SoundStarted ||
                                e.kind == win::media::SoundEvent::SoundFailed;
            if (played && e.name.find(name) != std::string::npos)
                times.push_back(static_cast<int64_t>(e.timeMs - start));
        }
        return times;
    }
};

const std::string kDeposit = EcashRequest(111, {"2500", "1234"});

TEST_F(EcashPeer, WaitsTwiceThenApproves)
{
    Start("ecash HOW wait 2 Checking your card\n");
    EcashRequestDialog dialog(*connection, kDeposit);
    int code = 0;
    uint64_t start = 0;
    {
        ClockMover clock;
        start = win::clock::NowMs(); // the timers are set after this
        code = static_cast<int>(dialog.DoModal());
    }
    ASSERT_EQ(code, win::IDOK);
    EXPECT_EQ(dialog.polls, 3);
    EXPECT_EQ(dialog.progress, std::string(3, '\x1c'));
    EXPECT_EQ(TrimRight(dialog.status), "Checking your card"); // the wire's padding stays
    EXPECT_EQ(Plays("f93", start).size(), 1u);
    const auto waits = Plays("f94", start), approved = Plays("f111", start);
    ASSERT_EQ(waits.size(), 2u);
    ASSERT_EQ(approved.size(), 1u);
    EXPECT_GE(waits[0], 5000);
    EXPECT_LT(waits[0], 15000);
    EXPECT_GE(waits[1], 15000);
    EXPECT_LT(waits[1], 30000);
    EXPECT_GE(approved[0], 30000);
    EXPECT_LT(approved[0], 45000);

    EXPECT_EQ(ShowRequestOutcome(code, dialog.answer), dialog.answer);
    EXPECT_EQ(Ecash().balanceCents, 12500);
    const auto boxes = win::ui::MessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    const PollAnswer p = ReadPollAnswer(dialog.answer);
    EXPECT_EQ(boxes[0].caption, "Ecash operation result: APPROVED  REF# " + p.reference);
    EXPECT_FALSE(p.reference.empty());
    EXPECT_EQ(boxes[0].text, p.text);
    EXPECT_EQ(boxes[0].type & win::MB_ICONMASK, 0u);
    const std::string log = Received();
    EXPECT_NE(log.find("ecash MONE111"), std::string::npos) << log;
}

TEST_F(EcashPeer, RefusalLostLinkAndCancel)
{
    Start("");
    ClockMover clock;
    // More than the account holds: refused, the peer's balance stored.
    std::string answer = RunEcashRequest(EcashRequest(102, {"604218", "999999"}));
    EXPECT_EQ(answer.substr(0, 3), "NO,");
    EXPECT_EQ(Ecash().balanceCents, 10000);
    auto boxes = win::ui::MessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption.rfind("Ecash operation result: NOT  APPROVED  REF# ", 0), 0u)
        << boxes[0].caption;
    EXPECT_EQ(boxes[0].text, "Insufficient funds");
    EXPECT_EQ(boxes[0].type & win::MB_ICONMASK, win::MB_ICONERROR);
    EXPECT_FALSE(Ecash().Busy());
    win::ui::ClearMessageBoxLog();

    // A cancel before the first poll: MONE199, no box, the balance kept.
    EcashRequestDialog dialog(*connection, kDeposit);
    ASSERT_TRUE(dialog.Create(dialog.m_nIDTemplate));
    dialog.SendMessage(win::WM_COMMAND, win::IDCANCEL, 0);
    EXPECT_EQ(dialog.answer, "Cancelled by user");
    dialog.DestroyWindow();
    EXPECT_EQ(ShowRequestOutcome(EcashRequestDialog::kCancelled, dialog.answer), "Cancelled by user");
    EXPECT_TRUE(win::ui::MessageBoxLog().empty());
    EXPECT_EQ(Ecash().balanceCents, 10000);
    const std::string log = Received();
    EXPECT_NE(log.find("ecash MONE199"), std::string::npos) << log;
}

TEST_F(EcashPeer, ALostLinkKeepsTheBalance)
{
    Start("ecash HOW close\n");
    ClockMover clock;
    EXPECT_EQ(RunEcashRequest(kDeposit), "Connection lost");
    EXPECT_EQ(Ecash().balanceCents, 777);
    const auto boxes = win::ui::MessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Communication Error 1006-M0245");
    EXPECT_EQ(boxes[0].text.rfind("Your connection to Ecash server has been lost.", 0), 0u);
}

TEST_F(EcashPeer, APollThatWaitsSkipsTheNextAndHoldsEscape)
{
    Start("ecash HOW wait 9 hold on\necash HOW delay 3000\n");
    EcashRequestDialog dialog(*connection, kDeposit);
    // The clock runs to the first poll, then quickly on past 15 s while that poll waits;
    // then the cancel is posted and the clock stops until the dialog has ended.
    int stage = 0;
    ClockMover clock([&]() -> uint64_t {
        if (stage == 0 && dialog.polling)
            stage = 1;
        if (stage == 1 && dialog.skippedPolls >= 1) {
            stage = 2;
            win::PostMessage(dialog.GetSafeHwnd(), win::WM_COMMAND, win::IDCANCEL, 0);
        }
        return stage == 0 ? 20 : stage == 1 ? 100 : 0;
    });
    const int code = static_cast<int>(dialog.DoModal());
    EXPECT_EQ(code, EcashRequestDialog::kCancelled);
    EXPECT_EQ(dialog.polls, 1);
    EXPECT_GE(dialog.skippedPolls, 1);
    EXPECT_EQ(TrimRight(dialog.status), "hold on");
    EXPECT_EQ(dialog.answer, "Cancelled by user");
    const std::string log = Received();
    const size_t how = log.find("ecash HOW"), cancel = log.find("ecash MONE199");
    ASSERT_NE(cancel, std::string::npos) << log;
    EXPECT_LT(how, cancel);
    EXPECT_EQ(log.find("ecash HOW", how + 1), std::string::npos) << log;
}

} // namespace
