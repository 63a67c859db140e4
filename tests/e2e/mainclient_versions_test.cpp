// The version check through mainclient-screens versions: the question box clicked,
// dialog 131 fetching a signed upgrade from Debian's pyftpdlib (or the scripted
// responder where a transfer has to stall), the upgrade run, the update program started,
// and the lobby list the tool prints.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lumbra/framework/Dib.h"
#include "lumbra/mainclient/FtpDownload.h"
#include "lumbra/mainclient/layout.h"
#include "platform/kernel/process.h"
#include "tests/e2e/mainclient_fixture.h"
#include "tests/e2e/screen_checks.h"
#include "tests/e2e/upgrade_files.h"

namespace fs = std::filesystem;
namespace L = lumbra::mainclient::layout;
namespace M = lumbra::mainclient;

namespace {

// The title ends in a space, and Dialog() compares whole titles, so the space has to stay.
constexpr const char* kDialogTitle = "Downloading Lumbra Rududa upgrade ";

// Each test writes a server answer to a file, runs the tool on it, clicks the question boxes by
// their pictures and then reads what the run left: screens.result for the outcome, boxes.log for
// message boxes. No casino server takes part; only the FTP side is served.
class VersionsRoad : public e2e::MainClientFixture {
protected:
    void SetUp() override
    {
        // Files already under res are replaced; without overwrite_existing the copy would throw on
        // the first one it met.
        fs::copy(Dist("lumbra/res"), fs::path(Install()) / "res",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // Shows() compares captures with this sheet, so a failed load ends the test here rather
        // than as a question box that is never recognised.
        ASSERT_EQ(sheet.Load((fs::path(Install()) / "res" / "Data.bmp").c_str()), 1);
        AddModule("bj", "lumbra/update", "blackjack.exe");
        AddModule("cash", "lumbra/update", "cashier.exe");
        // A copy: the update program writes its log beside its own file.
        fs::copy_file(Dist("lumbra/update"), fs::path(Install()) / "update");
    }
    // The fragments passed in each end with "&", so they can be joined in any order behind the
    // fixed start. An ASSERT leaves only this function, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void StartVersions(const std::string& answer)
    {
        // The stream is a temporary, closed at the end of this statement, so the answer is
        // complete on disk before the tool starts.
        std::ofstream(fs::path(Install()) / "answer.txt") << "command=listmodules&answer=ok&" << answer;
        main = Start(SCREENS_TOOL, "versions answer.txt", win::SW_SHOWNORMAL, Install());
        clocks.push_back(main.pid);
        ASSERT_NE(WaitWindow("MainClientWindowClass"), nullptr);
    }
    std::string Result() const { return ReadText("screens.result"); }
    // The end is judged by a result file with text in it, not by the process, which may still be
    // running. A result left by an earlier run would satisfy this at once.
    bool Ended()
    {
        return Until([&] { return !Result().empty(); }, 30000);
    }
    // Gives the share of the sheet's rectangle `source` found in the capture with its top-left
    // corner at x, y; callers set their own threshold.
    double Shows(const win::Surface& shot, int x, int y, L::Rect source)
    {
        return e2e::SheetShare(shot, Origin(shot), sheet, source.x, source.y, source.w, source.h, x, y);
    }
    // Both buttons must show their normal look. A failed capture counts as not shown, so a wait
    // around this simply tries again.
    bool QuestionShown()
    {
        win::Surface shot;
        return Capture(shot) &&
               Shows(shot, L::kInfoYes.x, L::kInfoYes.y,
                     {L::kYesLooks.normal.x, L::kYesLooks.normal.y, L::kPushButtonW, L::kAcceptButtonH}) >
                   0.99 &&
               Shows(shot, L::kInfoNo.x, L::kInfoNo.y,
                     {L::kNoLooks.normal.x, L::kNoLooks.normal.y, L::kPushButtonW, L::kAcceptButtonH}) > 0.99;
    }
    // Answers the question box shown next.
    void Answer(bool yes)
    {
        ASSERT_TRUE(Until([&] { return QuestionShown(); }, 10000)) << ReadText("boxes.log");
        const L::Point at = yes ? L::kInfoYes : L::kInfoNo;
        ClickPicture(at.x + 40, at.y + 12);
    }
    // The result is a snapshot: texts that change later need another call. With no dialog open it
    // is an empty WindowInfo, whose control list callers can loop over without a check.
    win::desk::WindowInfo Dialog()
    {
        for (win::desk::WindowInfo& w : Auto().List(true))
            if (w.title == kDialogTitle)
                return w;
        return {};
    }
    // The dialog with its controls, once its status reads `status`.
    bool DialogShows(const std::string& status, win::desk::WindowInfo& out)
    {
        // `out` is replaced on every call, also when the answer is false.
        out = Dialog();
        for (const auto& c : out.controls)
            if (c.id == M::kDlgStatus && c.text == status)
                return true;
        return false;
    }

    lumbra::Dib sheet;
    e2e::UpgradeFiles upgrades{Folder()};
};

// Values are form-encoded, a plus standing for a space. Main client and cashier are listed at the
// versions installed, so neither raises a question.
const std::string kMain = "module=MAIN&fullname=Lumbra+Rududa&currentversion=1.12&requiredversion=1.12&";
const std::string kCash = "module=cash&fullname=Cashier&currentversion=1.0&requiredversion=1.0&";
// The installed 1.0 is below the current 1.1 but meets the required 1.0, so the upgrade is offered
// and may be declined.
const std::string kNewerBj = "module=bj&fullname=Black+Jack&currentversion=1.1&requiredversion=1.0&url=ftp://"
                             "127.0.0.1/pub/bj.bin&";

TEST_F(VersionsRoad, ANewerBlackJackFromPyftpdlibIsInstalledAndListed)
{
    upgrades.ModuleUpgrade("pub/bj.bin", "bj", "1.1");
    ASSERT_NO_FATAL_FAILURE(upgrades.StartPyftpdlib());
    ASSERT_NO_FATAL_FAILURE(StartVersions(kMain + kNewerBj + kCash));
    ASSERT_NO_FATAL_FAILURE(Answer(true));
    ASSERT_TRUE(Ended()) << ReadText("boxes.log");
    // The first line is the check's outcome, the rest the lobby list. Versions print as plain
    // numbers: 1.0 becomes 1, while the upgraded module shows 1.1.
    EXPECT_EQ(Result(), "1\nmodule bj 1.1\ncashier cash 1\n") << ReadText("boxes.log");
    EXPECT_EQ(ReadText("boxes.log"), "");
    // The line breaks on both sides pin the whole line, so a version such as 1.10 would not match.
    EXPECT_NE(ReadText("GAMES/bj/mod.inf").find("\r\nversion:1.1\r\n"), std::string::npos);
    // Nothing of the download is left, in the main client's folder or in upgrades.
    EXPECT_TRUE(fs::is_empty(fs::path(Install()) / "upgrades"));
    EXPECT_EQ(ReadText("dbg.txt").empty(), false);
}

// The cases share one installation. Each declines its upgrade, so Black Jack is still at 1.0 when
// the next begins.
TEST_F(VersionsRoad, DeclinedTooOldAndMainClientAnswers)
{
    struct Case {
        const char* name;
        std::string answer;
        // One entry for each question, in order. A question too many leaves the tool waiting until
        // Ended() gives up; one too few fails in Answer().
        std::vector<bool> answers;
        const char* result;
        const char* box; // a line of boxes.log, or null for none
    };
    // With 1.0 installed, a required 1.0 keeps the module and a required 1.1 drops it. In the last
    // case 1.12 is below the required 1.13, and the refusal ends the check with -1 before the
    // newer Black Jack, also listed, is asked about.
    const std::vector<Case> cases = {
        {"a newer module declined stays",
         kMain + kNewerBj + kCash,
         {false},
         "1\nmodule bj 1\ncashier cash 1\n",
         nullptr},
        {"a too-old module declined leaves the lobby",
         kMain +
             "module=bj&fullname=Black+Jack&currentversion=1.1&requiredversion=1.1&url=ftp://127.0.0.1/pub/"
             "bj.bin&" +
             kCash,
         {false},
         "1\ncashier cash 1\n",
         nullptr},
        {"the mandatory main-client upgrade declined",
         "module=MAIN&fullname=Lumbra+Rududa&currentversion=1.2&requiredversion=1.13&url=ftp://127.0.0.1/"
         "main.bin&" +
             kNewerBj,
         {false},
         "-1\n",
         "INFO\tThis is a too old version of the main client."},
    };
    ASSERT_NO_FATAL_FAILURE(upgrades.StartPyftpdlib());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An old result would make Ended() true at once, and old box lines would fail the check
        // for an empty log. Removing a file that does not exist is no error, so the first pass
        // needs no special case.
        fs::remove(fs::path(Install()) / "screens.result");
        fs::remove(fs::path(Install()) / "boxes.log");
        ASSERT_NO_FATAL_FAILURE(StartVersions(c.answer));
        for (bool yes : c.answers)
            ASSERT_NO_FATAL_FAILURE(Answer(yes));
        ASSERT_TRUE(Ended()) << ReadText("boxes.log");
        // Only the beginning is compared. That still proves a dropped module absent, since the
        // cashier must follow the outcome line directly.
        EXPECT_EQ(Result().substr(0, std::string(c.result).size()), c.result) << Result();
        if (c.box) {
            EXPECT_NE(ReadText("boxes.log").find(c.box), std::string::npos) << ReadText("boxes.log");
        } else {
            EXPECT_EQ(ReadText("boxes.log"), "");
        }
        // The program must be gone before the next pass, or WaitWindow could find its window
        // instead of the new one. WaitExit gives -1 while it runs.
        ASSERT_TRUE(Until([&] { return Desktop().WaitExit(main, 0) != -1; }, 5000));
    }
}

TEST_F(VersionsRoad, AMainClientUpgradeStartsTheUpdateProgram)
{
    upgrades.Signed("main.bin", "the next main client");
    ASSERT_NO_FATAL_FAILURE(upgrades.StartPyftpdlib());
    // The module name is in lower case here and in capitals elsewhere; both mean the main client.
    ASSERT_NO_FATAL_FAILURE(StartVersions("module=main&fullname=Lumbra+Rududa&currentversion=1.13&"
                                          "requiredversion=1.13&url=ftp://127.0.0.1/main.bin&"));
    ASSERT_NO_FATAL_FAILURE(Answer(true));
    ASSERT_TRUE(Ended()) << ReadText("boxes.log");
    EXPECT_EQ(Result().substr(0, 2), "2\n");
    // The update program saw the main client end.
    const std::string expected = "pid=" + std::to_string(main.pid) + " file=upgrades\\main.bin ended=1\n";
    // The entire log must equal this one line, so a log not yet complete only prolongs the wait,
    // and the pid ties it to this run.
    ASSERT_TRUE(Until([&] { return ReadText("update.log") == expected; }, 30000)) << ReadText("update.log");
    // Unlike a module upgrade, which leaves the folder empty, the fetched file stays here for the
    // update program.
    EXPECT_EQ(ReadText("upgrades/main.bin"), "the next main client");
}

TEST_F(VersionsRoad, TheDialogShowsTheTransferAndAbortEndsIt)
{
    // The doubled backslashes put a literal \r\n into the script for the responder to send, while
    // each single \n ends a script line. The data connection is opened before PORT is answered,
    // and only 2048 of the 50000 bytes announced are sent, so the transfer stalls with the dialog
    // open.
    const std::string script = "send 220 ready.\\r\\n\n"
                               "expect USER\nsend 331 Password required.\\r\\n\n"
                               "expect PASS\nsend 230 Logged in.\\r\\n\n"
                               "expect PWD\nsend 257 \"/\" is the current directory.\\r\\n\n"
                               "expect CWD\nsend 250 ok.\\r\\n\n"
                               "expect PORT\nconnect\nsend 200 Active data connection established.\\r\\n\n"
                               "expect TYPE\nsend 200 Type set to: Binary.\\r\\n\n"
                               "expect RETR\nsend 150 Opening BINARY mode (50000 bytes).\\r\\n\ndata 2048\n";
    std::ofstream(fs::path(Folder()) / "script.txt") << script;
    ASSERT_NO_FATAL_FAILURE(upgrades.StartResponder(Folder() + "/script.txt", Folder() + "/ftp.log"));
    ASSERT_NO_FATAL_FAILURE(StartVersions(kMain + kNewerBj + kCash));
    ASSERT_NO_FATAL_FAILURE(Answer(true));
    win::desk::WindowInfo dialog;
    ASSERT_TRUE(Until([&] { return DialogShows(" receiving update", dialog); }, 20000));
    ASSERT_TRUE(Until(
        [&] {
            // The dialog is read afresh on each try, and the snapshot that matched is the one the
            // checks below use. 2048 bytes are 2kb; 50000 / 1024 is 48.8, shown as 49kb.
            dialog = Dialog();
            for (const auto& c : dialog.controls)
                if (c.id == M::kDlgSize && c.text == "2kb of 49kb")
                    return true;
            return false;
        },
        20000));
    EXPECT_TRUE(dialog.visible);
    // Joining id and text checks that each text sits in its own control, not merely somewhere in
    // the dialog.
    std::vector<std::string> texts;
    for (const auto& c : dialog.controls)
        texts.push_back(std::to_string(c.id) + "=" + c.text);
    for (const char* expected : {"1036=127.0.0.1", "1033=/pub/bj.bin", "1031=Abort"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
    // The picture is kept in the test's folder for viewing; only its not being empty is checked.
    std::vector<uint8_t> png = Auto().Capture(dialog.hwnd);
    EXPECT_FALSE(png.empty());
    std::ofstream(fs::path(Folder()) / "dialog131.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    for (const auto& c : dialog.controls) {
        if (c.id == M::kDlgAbort) {
            ASSERT_TRUE(Drive([&](win::desk::Automation& a) {
                return a.Click(dialog.hwnd, (c.rect.left + c.rect.right) / 2,
                               (c.rect.top + c.rect.bottom) / 2);
            }));
        }
    }
    ASSERT_TRUE(Ended()) << ReadText("boxes.log");
    // Aborted: no box, nothing installed, the module stays (it is only behind).
    EXPECT_EQ(Result(), "1\nmodule bj 1\ncashier cash 1\n");
    EXPECT_EQ(ReadText("boxes.log"), "");
}

} // namespace
