// The server session in the main client itself, its server channel joined to a scripted
// answerer: every failure of the protocol table, the values of the answers, the notes
// and the drop of an unfinished game, and what LOGIN says of the machine.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/MainClientNames.h"
#include "lumbra/mainclient/MainClient.h"
#include "lumbra/mainclient/Report.h"
#include "lumbra/mainclient/ServerSession.h"
#include "lumbra/mainclient/tests/TempFolder.h"
#include "platform/kernel/files.h"
#include "platform/ui/ui_constants.h"
#include "platform/win/desktop.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace lumbra::mainclient {
namespace {

namespace fs = std::filesystem;

// Drives the session of a real MainClient by hand, one SessionStep at a time, while a second
// MessageChannel joined to its server channel plays the server. Run starts from a given state,
// records the requests that arrive, and feeds back the packet scripted in answers under the
// request's command word. Message boxes go through RecordBox into boxes, so the tests judge a run
// by that list, the session's state, the mode and the requests. These globals and the fixture's
// recorded lists keep their contents from one Run to the next, so a test clears what it compares
// before it starts another.
std::vector<std::string> boxes;
// Given back by RecordBox for the "Confirm Abort" box. It keeps the last value set, so a test that
// needs a certain answer sets it before the step.
int confirmAnswer = win::IDYES;

// Returns at once, so no test waits for a user. Caption and text are joined as "caption|text",
// which lets one string comparison check both.
int RecordBox(win::HWND, const char* text, const char* caption, win::UINT)
{
    boxes.push_back(std::string(caption) + "|" + text);
    // The abort question needs a yes or a no; other boxes are simply acknowledged.
    return std::string(caption) == "Confirm Abort" ? confirmAnswer : kIdOk;
}

// A window whose posted message, dispatched by the dialog's own loop, presses Escape (as
// the dialog's cancel) and then the button in wParam on the unfinished-game dialog.
bool dialogFound = false;
// Runs inside SessionStep, while the dialog's modal loop is dispatching messages. Messages other
// than WM_USER get the default handling.
win::LRESULT DialogProbe(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg != win::WM_USER)
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    // "#32770" is the standard Windows class of dialog boxes; the title picks out the right one.
    const win::HWND dialog = win::FindWindow("#32770", "Unfinished Game Detected");
    // Without this flag a step that opened no dialog could not be told from one whose dialog was
    // answered.
    dialogFound = dialog != nullptr;
    if (dialog) {
        // SendMessage returns after the message has been handled, so the cancel is dealt with
        // before the button arrives. The states the test expects are those of the button, so the
        // cancel must not decide the dialog.
        win::SendMessage(dialog, win::WM_COMMAND, win::IDCANCEL, 0);
        win::SendMessage(dialog, win::WM_COMMAND, wParam, 0);
    }
    return 0;
}

// One started client per test, in its own folder, with Black Jack as the only installed game
// (choice 0) and no cashier module.
class SessionTest : public testing::TempFolderTest {
protected:
    void SetUp() override
    {
        // Comes first because the lines below build their paths from dir.
        TempFolderTest::SetUp();
        ::setenv("WIN_WINDIR", (dir / "windows").c_str(), 1);
        // The client runs with the temporary folder as its current folder, so its resources are
        // copied there.
        fs::copy(fs::path(CASINO_DIST_DIR) / "lumbra" / "res", dir / "res", fs::copy_options::recursive);
        // The idstring BlackJack is the name that the server's module tags are matched against.
        WriteFile("GAMES/bj/mod.inf",
                  "name:Black Jack\r\nloadstring:Loading\r\nversion:1.0\r\nexefile:bj.exe\r\n"
                  "id:1\r\nidstring:BlackJack\r\n");
        // The scan finds the file, but "x" is no runnable program. The test of a failing module
        // start depends on that.
        WriteFile("GAMES/bj/bj.exe", "x");
        app = std::make_unique<MainClient>();
        ASSERT_EQ(app->Start(nullptr, win::SW_SHOWNORMAL), 1);
        // Set after Start, so boxes shown by the start itself are not recorded.
        SetBoxFunction(RecordBox);
        ScanModules(app->Modules());
        // Drops what the scan may have reported, so a test begins with an empty list.
        boxes.clear();
        app->Link().serverMode = ONLINE;
        ASSERT_EQ(Channel().Init(), 1);
        ASSERT_EQ(answerer.Init(), 1);
        // Carries the client's requests to the answerer. The answers do not come back this way:
        // Run hands them to Channel().Receive.
        JoinChannels(Channel(), answerer);
    }
    void TearDown() override
    {
        // The client is closed and destroyed while the box function is still in place, so a box
        // shown on the way out cannot stop the test run.
        app->EndProgram();
        app.reset();
        // Windows refuses to unregister a class that still has windows, so this follows the
        // client's end. It leaves the class name free for the next test's Start.
        win::UnregisterClass(MainClientWindowClass, nullptr);
        SetBoxFunction(nullptr);
        ::unsetenv("WIN_WINDIR");
        // Comes last because it deletes the folder the client was working in.
        TempFolderTest::TearDown();
    }

    MessageChannel& Channel() { return app->Link().ServerChannel(); }
    ServerSession& Session() { return app->Session(); }

    // The session from `first` until `stop` holds (at most 500 steps); each request is
    // kept as its text and answered with the packet its command word has in `answers`.
    void Run(int first, const std::function<bool()>& stop)
    {
        // Set again for each run, since an earlier one may have left QUITTING or WAITUSER.
        app->Link().mode = MAINCOMMUNICATE;
        Session().SetState(first);
        // stop is asked before each step, so it can also change answers between two requests.
        // Running out of steps is no failure here; the callers check the state they wanted.
        for (int i = 0; i < 500 && !stop(); ++i) {
            // A step need not send anything. Then Poll finds no packet and the loop goes on to the
            // next step.
            Session().SessionStep(Channel());
            if (!answerer.Poll())
                continue;
            // Kept before the packet is released. A packet that has no text form is recorded as an
            // empty string.
            requests.push_back(answerer.In().ToText().value_or(""));
            // Tags are searched for from the current place onwards, so the search for the command
            // has to begin at the first tag.
            answerer.Rewind();
            // A missing or empty command becomes "", and the copy stays valid when the packet is
            // released below.
            const std::string command =
                answerer.FindTag("command") && answerer.TagValue() ? answerer.TagValue() : "";
            answerer.ReleasePacket();
            commands.push_back(command);
            // The lookup regards case: RUNMODULE, sent from state 42, and runmodule, sent from
            // state 57, are different keys. A request without a scripted answer stays unanswered.
            if (const auto it = answers.find(command); it != answers.end()) {
                // A failed ASSERT leaves Run but not the test that called it.
                ASSERT_EQ(Channel().Receive(it->second.c_str()), 1);
            }
        }
    }
    bool Ended() const { return app->Session().state == kSessionEnded; }
    bool InLobby() const { return app->Session().state == kSessionInLobby; }

    std::unique_ptr<MainClient> app;
    MessageChannel answerer;
    // Keyed by the command word exactly as the client sends it.
    std::map<std::string, std::string> answers;
    // requests and commands grow together, so the same index in both means the same request.
    std::vector<std::string> requests;
    std::vector<std::string> commands;
};

// Each row starts in the state that sends the request and expects one box, the ended state and the
// QUITTING mode.
TEST_F(SessionTest, EveryWrongAnswerEndsTheProgramWithItsText)
{
    // The state to start in, the command it sends, the faulty answer, and the box text that
    // follows "CLIENT: ".
    struct Cell {
        int first;
        const char* command;
        const char* answer;
        const char* text;
    };
    // The session checks the command word first, then the answer, then the tags it needs, so a row
    // fails at the check whose text it expects. The command word is compared without regard to
    // case: runmodule answers RUNMODULE at state 42 and is refused there just for its answer.
    const Cell cells[] = {
        {10, "newuser", "command=newuserx&answer=ok",
         "WAITNEWUSERANSWER: Invalid answerstring: wanted NEWUSER"},
        {14, "listmodules", "command=modules&answer=ok",
         "WAITLISTMODULES: Invalid answerstring: wanted LISTMODULES"},
        {14, "listmodules", "command=listmodules&answer=failed", "WAITLISTMODULES: Answer != ok"},
        {17, "GETLICENSE", "command=LICENSE&answer=ok",
         "WAITLICENSE: Invalid answerstring: wanted GETLICENSE"},
        {17, "GETLICENSE", "command=GETLICENSE&answer=no", "WAITLICENSE: Answer != ok"},
        {17, "GETLICENSE", "command=GETLICENSE&answer=ok&licence=x", "WAITLICENSE: Can't find tag LICENSE"},
        {23, "GETUSER", "command=GETUSER&answer=failed", "WAITUSERINFO: Answer != ok"},
        {26, "UPDATEUSER", "command=UPDATE&answer=ok",
         "WAITUPDATEUSER: Invalid answerstring: wanted UPDATEUSER"},
        {26, "UPDATEUSER", "command=UPDATEUSER&answer=failed", "WAITUPDATEUSER: answer != ok"},
        {34, "LOGIN", "command=LOGON&answer=ok", "WAITLOGINANSWER: Invalid answerstring: wanted LOGIN"},
        {37, "getaccountsum", "command=accountsum&answer=ok",
         "WAITGETACCOUNTSUMANSWER: Invalid answerstring: wanted getaccountsum"},
        {37, "getaccountsum", "command=getaccountsum&answer=failed", "WAITGETACCOUNTSUMANSWER: Answer != ok"},
        // The answer before the command is not found: not ok.
        {37, "getaccountsum", "answer=ok&command=getaccountsum&accountsum=1",
         "WAITGETACCOUNTSUMANSWER: Answer != ok"},
        {37, "getaccountsum", "command=getaccountsum&answer=ok&sum=1",
         "WAITGETACCOUNTSUMANSWER: Can't find tag accountsum"},
        {37, "getaccountsum", "command=getaccountsum&answer=ok&accountsum=",
         "WAITGETACCOUNTSUMANSWER: Can't get account sum (data doesn't exists)"},
        {37, "getaccountsum", "command=getaccountsum&answer=ok&accountsum=lots",
         "WAITGETACCOUNTSUMANSWER: Can't get account sum (can't parse number)"},
        // The sum before the answer is not found either.
        {37, "getaccountsum", "command=getaccountsum&accountsum=5&answer=ok",
         "WAITGETACCOUNTSUMANSWER: Can't find tag accountsum"},
        {42, "RUNMODULE", "command=CONNECTCLIENTANSWER&answer=ok",
         "WAITCONNECTCLIENTANSWER: Invalid answerstring: wanted CONNECTCLIENTANSWER"},
        {42, "RUNMODULE", "command=runmodule&answer=failed", "WAITCONNECTCLIENTANSWER: Answer != ok"},
        {51, "getsavedgamename", "command=savedgame&answer=ok",
         "WAITEXISTINGGAMEANSWER: The command is not getsavedgamename"},
        {51, "getsavedgamename", "command=getsavedgamename&answer=failed",
         "WAITEXISTINGGAMEANSWER: answer != ok"},
        {54, "removesavedgame", "command=remove&answer=ok",
         "WAITREMOVEGAMEANSWER: The command is not removesavedgame"},
        {54, "removesavedgame", "command=removesavedgame&answer=failed",
         "WAITREMOVEGAMEANSWER: Answer != ok"},
        {57, "runmodule", "command=run&answer=ok", "WAITRUNREMOVEGAMEANSWER: The command is not runmodule"},
        {57, "runmodule", "command=runmodule&answer=failed", "WAITRUNREMOVEGAMEANSWER: Answer != ok"},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.answer);
        boxes.clear();
        // Replaces the whole map. A state that sent some other command would get no answer, and
        // the row would fail with the state it was stuck in.
        answers = {{c.command, c.answer}};
        // State 42 starts from a chosen module, and 0 is the one in the list.
        Session().SetChoice(0);
        Run(c.first, [&] { return Ended(); });
        EXPECT_TRUE(Ended()) << Session().state;
        EXPECT_EQ(app->Mode(), QUITTING);
        // Comparing the whole list also proves that no second box was shown.
        EXPECT_EQ(boxes, std::vector<std::string>{std::string("ERROR|CLIENT: ") + c.text});
        // A refused answer may still be held when the session ends; it is released so that the
        // next row starts with a free channel.
        if (Channel().IsHolding())
            Channel().ReleasePacket();
    }
    // The server's text follows on a line of its own, and the box holds 299 characters.
    boxes.clear();
    answers = {{"getaccountsum", "command=getaccountsum&answer=failed&ERRORMSG=" + std::string(1000, 'e')}};
    Run(37, [&] { return Ended(); });
    ASSERT_EQ(boxes.size(), 1u);
    // The caption and bar take 6 characters, so the entry has 6 + 299 = 305. The text before the
    // server's part takes 54 of the 299, which leaves room for 245 of the 1000 letters.
    EXPECT_EQ(boxes[0].size(), std::string("ERROR|").size() + 299);
    // rfind with position 0 can match just at the start, so a result of 0 means "begins with".
    EXPECT_EQ(boxes[0].rfind("ERROR|CLIENT: WAITGETACCOUNTSUMANSWER: Answer != ok\nSERVER: eee", 0), 0u);
}

TEST_F(SessionTest, TheBalanceAndTheUnfinishedGameLeadToTheLobby)
{
    // An ok to getsavedgamename without a module tag means that there is no unfinished game.
    answers = {{"getaccountsum", "command=getaccountsum&answer=ok&accountsum=12.5"},
               {"getsavedgamename", "command=getsavedgamename&answer=ok"}};
    Run(37, [&] { return InLobby(); });
    ASSERT_TRUE(InLobby());
    EXPECT_DOUBLE_EQ(app->Link().account.GetBalance(), 12.5);
    EXPECT_EQ(app->Mode(), WAITUSER);
    // -1 is the value for no chosen module.
    EXPECT_EQ(Session().choice, -1);
    // The balance is asked for before the saved game.
    EXPECT_EQ(commands, (std::vector<std::string>{"getaccountsum", "getsavedgamename"}));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(SessionTest, AModuleNotInstalledIsNotedAndDroppedByItsWholeName)
{
    // "blackjack" differs from the installed BlackJack in case alone and still counts as not
    // installed. The name of 60 letters shows that a long one is neither cut in the note's path
    // nor in the requests.
    for (const std::string& module : {std::string("blackjack"), std::string(60, 'M')}) {
        SCOPED_TRACE(module);
        boxes.clear();
        requests.clear();
        commands.clear();
        bool first = true;
        answers = {{"getaccountsum", "command=getaccountsum&answer=ok&accountsum=3"},
                   {"removesavedgame", "command=removesavedgame&answer=ok"},
                   {"runmodule", "command=RUNMODULE&answer=ok"}};
        // The saved game is reported once; the second look finds none.
        answers["getsavedgamename"] = "command=getsavedgamename&answer=ok&module=" + module;
        // The first look is answered in the same pass that adds its command, so the next call of
        // this function sees one command and swaps the answer in time for the second look.
        Run(51, [&] {
            if (first && commands.size() == 1) {
                first = false;
                answers["getsavedgamename"] = "command=getsavedgamename&answer=ok";
            }
            return InLobby();
        });
        ASSERT_TRUE(InLobby());
        ASSERT_EQ(boxes.size(), 1u);
        // Just the beginning of the text is compared.
        EXPECT_EQ(
            boxes[0].rfind("Unfinished Game Detected|NOTE\nAn unexpected error occured during your last "
                           "visit at the casino cousing the program to exit abnormally.\nHowever, the game "
                           "does not exists on this computer (or your version is too old).\nThe game will be "
                           "aborted and your bettings will be lost.",
                           0),
            0u);
        // After the note the saved game is removed, runmodule is sent for the same module, and the
        // balance and the saved game are asked for again. That second look is why the answer had
        // to change: the old one would start the round anew.
        EXPECT_EQ(commands, (std::vector<std::string>{"getsavedgamename", "removesavedgame", "runmodule",
                                                      "getaccountsum", "getsavedgamename"}));
        EXPECT_EQ(requests[1], "command=removesavedgame&module=" + module);
        EXPECT_EQ(requests[2], "command=runmodule&module=" + module);
        // The second, empty look does not clear the name.
        EXPECT_EQ(Session().savedGameModule, module);
    }
}

TEST_F(SessionTest, TheFakeModuleNoteOnlyWhenItFollowsTheModule)
{
    app->Login().SetLogin("tester");
    app->Login().SetPassword("secret1");
    const std::string note =
        "INFO|NOTE\nAn unexpected error occured during your last visit at the casino cousing "
        "the program to exit abnormally.\nHowever, no betted amount was drawn from your "
        "casino account.";
    // fakemodule is searched for from the module tag onwards, so in the second answer it has
    // already been passed and no note appears.
    for (const auto& [answer, shown] : std::vector<std::pair<std::string, bool>>{
             {"command=LOGIN&answer=ok&module=BlackJack&fakemodule=BlackJack", true},
             {"command=LOGIN&answer=ok&fakemodule=BlackJack&module=BlackJack", false},
             {"command=LOGIN&answer=ok", false}}) {
        SCOPED_TRACE(answer);
        boxes.clear();
        answers = {{"LOGIN", answer}};
        // 38 is reached with and without the note: the note does not change the way the session
        // takes.
        Run(34, [&] { return Session().state == 38; });
        EXPECT_EQ(Session().state, 38);
        EXPECT_EQ(boxes, shown ? std::vector<std::string>{note} : std::vector<std::string>{});
        // The run stops in the middle of the protocol, so the channel is emptied before the next
        // LOGIN.
        Channel().Reset();
    }
}

TEST_F(SessionTest, LoginSaysWhatTheMachineIsAndARefusalShowsOnlyItsOwnText)
{
    app->Login().SetLogin("tester");
    app->Login().SetPassword("secret1");
    // Marks that the answer has been swapped, so this is done once.
    int logins = 0;
    answers = {{"LOGIN", "command=LOGIN&answer=failed&ERRORMSG=" + std::string(400, 'x')}};
    // The login window stands in for itself here: the refusal goes back to LOGIN.
    Session().returnState = kSessionLoginDone;
    // The first refusal leads back to LOGIN, and the second request then gets the short text.
    Run(34, [&] {
        if (logins == 0 && commands.size() == 1) {
            logins = 1;
            answers["LOGIN"] = "command=LOGIN&answer=failed&ERRORMSG=Wrong+login+name+or+password";
        }
        // The state alone would already hold after the first refusal, and two commands alone would
        // hold before the second answer is read. Together with the released packet they mean that
        // the second refusal is finished.
        return commands.size() == 2 && !Channel().IsHolding() && Session().state == kSessionLoginDone;
    });
    ASSERT_EQ(boxes.size(), 2u);
    // A refused login shows the server's text without the CLIENT and SERVER prefixes and cuts it
    // at 300 characters, one more than the box of the protocol errors.
    EXPECT_EQ(boxes[0], "ERROR|" + std::string(300, 'x'));
    // The plus signs of the packet come out as spaces.
    EXPECT_EQ(boxes[1], "ERROR|Wrong login name or password");
    ASSERT_FALSE(requests.empty());
    // Compared, never printed: the request carries the password.
    EXPECT_EQ(requests[0].rfind("command=LOGIN&USER=tester&PASSWORD=secret1&OS=WIN+NT&Proc=5&Res=", 0), 0u);
    // The resolution value ends with a line feed, which stands just before the Mem tag in the
    // request.
    EXPECT_NE(requests[0].find("\n&Mem=67"), std::string::npos);
    // Without ERRORMSG the box says so.
    boxes.clear();
    answers = {{"LOGIN", "command=LOGIN&answer=failed"}};
    // A refusal goes on to returnState, so this run ends instead of asking for the login again.
    Session().returnState = kSessionEnded;
    Run(34, [&] { return Ended(); });
    EXPECT_EQ(boxes, std::vector<std::string>{"ERROR|Unknown error"});
}

TEST_F(SessionTest, AWrongUserAnswerIsReleasedAndTheLobbyFollows)
{
    // The answer to GETUSER looks like a valid balance answer. The sums 9 and 7 differ so that the
    // test can tell which packet was read.
    answers = {{"GETUSER", "command=getaccountsum&answer=ok&accountsum=9"},
               {"getaccountsum", "command=getaccountsum&answer=ok&accountsum=7"},
               {"getsavedgamename", "command=getsavedgamename&answer=ok"}};
    Run(23, [&] { return InLobby(); });
    ASSERT_TRUE(InLobby());
    // Despite its caption this box does not end the program; the session goes on to the balance.
    EXPECT_EQ(boxes,
              std::vector<std::string>{"FATAL ERROR|WAITUSERINFO: Invalid answerstring: wanted GETUSER"});
    // 7 shows that the stray packet with 9 was dropped and not taken as the answer to
    // getaccountsum.
    EXPECT_DOUBLE_EQ(app->Link().account.GetBalance(), 7);
    // A missing field is named and the window is not opened.
    boxes.clear();
    commands.clear();
    // Has the user's other fields and leaves out just the email.
    answers["GETUSER"] = "command=GETUSER&answer=ok&pin=1&name=N&address1=a&address2=b&address3=c&zipcode=1"
                         "&town=t&state=s&country=Chad&phone=1&nickname=n";
    Run(23, [&] { return InLobby(); });
    ASSERT_TRUE(InLobby());
    EXPECT_EQ(boxes, std::vector<std::string>{"ERROR|GetUserInfo: Can't get users email"});
    // No UPDATEUSER appears, since without a window there is nothing to send back.
    EXPECT_EQ(commands, (std::vector<std::string>{"GETUSER", "getaccountsum", "getsavedgamename"}));
}

TEST_F(SessionTest, RefusedModuleTargetsShowTheirBoxAndAskForTheBalance)
{
    // -3 asks for the cashier, which is not installed here. 5 lies past the end of the one-game
    // list, and -4 is a negative choice that is not the cashier.
    for (const auto& [choice, box] : std::vector<std::pair<int, std::string>>{
             {-3,
              "INFO|Unable to start the cashier module, your current cashier module may be to old\nERROR: "
              "INITCONNECTCLIENT: Can't find cashier module"},
             {5, "ERROR|INITCONNECTCLIENT: wanted game doesn't exists in gamelist"},
             {-4, "ERROR|INITCONNECTCLIENT: wanted game doesn't exists in gamelist"}}) {
        boxes.clear();
        Session().SetChoice(choice);
        // Stops on reaching the balance state, before a step there can send getaccountsum.
        Run(42, [&] { return Session().state == kSessionAccountSum; });
        EXPECT_EQ(boxes, std::vector<std::string>{box});
    }
    // The choice is refused on the client's side, so no RUNMODULE went out in the three runs.
    EXPECT_TRUE(requests.empty());
}

TEST(SessionValues, LoginMachineAndLicenceFile)
{
    SystemInfo info;
    info.platform = kPlatformWindowsNT;
    info.processorLevel = 5;
    // 64 * 1024 * 1024 is 67108864 bytes. Divided by a million and cut to a whole number this
    // gives the 67 expected below.
    info.totalMemory = 64 * 1024 * 1024;
    info.screenWidth = 1024;
    info.screenHeight = 768;
    info.bitsPerPixel = 8;
    LoginMachine m = DescribeMachine(info);
    EXPECT_EQ(m.os, "WIN NT");
    EXPECT_EQ(m.proc, "5");
    // The line feed belongs to the value.
    EXPECT_EQ(m.res, "1024x768x8\n");
    EXPECT_EQ(m.mem, "67");
    info.platform = kPlatformWin32s;
    m = DescribeMachine(info);
    EXPECT_EQ(m.os, "WIN 3.x");
    // The level is still 5 here, but it is not reported for this platform.
    EXPECT_EQ(m.proc, "Unknown");
    info.platform = 7;
    // -1 comes out as 65535, its low 16 bits read as an unsigned number.
    info.screenWidth = -1;
    info.screenHeight = -1;
    info.bitsPerPixel = -1;
    m = DescribeMachine(info);
    EXPECT_EQ(m.os, "Unknown");
    EXPECT_EQ(m.res, "65535x65535x65535\n");
}

TEST_F(SessionTest, AModuleThatCannotStartEndsTheProgramAndTheNextStartIsNormal)
{
    // Choice 0 is found in the list but its program file cannot run; -3 has no cashier module to
    // start. Both end the program, with a text of their own.
    for (const auto& [choice, text] :
         std::vector<std::pair<int, std::string>>{{0, "STARTUPCLIENT: Can't start up the specified game"},
                                                  {-3, "STARTUPCLIENT: Can't start up cashier module"}}) {
        boxes.clear();
        Session().SetChoice(choice);
        // 0 is the value for a restoring start, as the dialog's Continue sets it. The failed start
        // must put it back to 10, or the next module would be started restoring too.
        Session().showCommand = 0;
        Run(kSessionStartModule, [&] { return Ended(); });
        // The start's own box comes first.
        ASSERT_FALSE(boxes.empty());
        // The earlier box comes from the start itself, and its text is not fixed here.
        EXPECT_EQ(boxes.back(), "FATAL ERROR|" + text);
        EXPECT_EQ(app->Mode(), QUITTING);
        EXPECT_EQ(Session().showCommand, 10);
        EXPECT_EQ(Session().choice, -1);
    }
}

// The dialog is modal, so its button has to be pressed from within the step that shows it. The
// probe window does this.
TEST_F(SessionTest, TheUnfinishedGameDialogContinuesOrAbortsAfterAYes)
{
    win::WNDCLASS wc;
    wc.lpfnWndProc = DialogProbe;
    wc.lpszClassName = "UnfinishedProbe";
    win::RegisterClass(&wc);
    // It exists to receive one posted message and is not shown.
    const win::HWND probe = win::CreateWindowEx(0, "UnfinishedProbe", "", win::WS_POPUP, 0, 0, 1, 1, nullptr,
                                                nullptr, nullptr, nullptr);
    Session().SetChoice(0);
    app->Link().mode = MAINCOMMUNICATE;
    // Abort, then No: the dialog again; Abort, then Yes: the game is dropped.
    for (const int answer : {win::IDNO, win::IDYES}) {
        boxes.clear();
        dialogFound = false;
        confirmAnswer = answer;
        // Set again for each round, so the Yes round does not depend on where the No round ended.
        Session().SetState(kSessionUnfinished);
        // Posted before the step, because SessionStep does not return while the dialog is open.
        // The message waits in the queue until the dialog's loop takes it.
        win::PostMessage(probe, win::WM_USER, kAbortGameId, 0);
        Session().SessionStep(Channel());
        EXPECT_TRUE(dialogFound);
        // One question for two presses: the Escape that came before Abort asked nothing.
        EXPECT_EQ(boxes, std::vector<std::string>{"Confirm Abort|WARNING: Are you sure you want to abort the "
                                                  "unfinished game and loose your bettings?"});
        // After No the state is unchanged, so the next step would show the dialog again.
        EXPECT_EQ(Session().state, answer == win::IDYES ? kSessionRemoveSaved : kSessionUnfinished);
    }
    // Continue: the lobby, and the module is started restoring.
    boxes.clear();
    Session().SetState(kSessionUnfinished);
    win::PostMessage(probe, win::WM_USER, kContinueGameId, 0);
    Session().SessionStep(Channel());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Session().state, kSessionInLobby);
    EXPECT_EQ(Session().showCommand, 0);
    // The choice is kept for the start of the unfinished game.
    EXPECT_EQ(Session().choice, 0);
    // The window goes first, since its class cannot be unregistered while it exists.
    win::DestroyWindow(probe);
    win::UnregisterClass("UnfinishedProbe", nullptr);
}

// Needs the folder but no client.
class LicenceFile : public testing::TempFolderTest {};

TEST_F(LicenceFile, ReplacedOnlyByAWholeText)
{
    WriteFile("licence.txt", "old terms");
    // Both the old licence and the left-over temporary file are read-only, so the store has to get
    // past the attribute on each.
    win::SetFileAttributes("licence.txt", win::FILE_ATTRIBUTE_READONLY);
    WriteFile("licence.tmp", "left over");
    win::SetFileAttributes("licence.tmp", win::FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(StoreLicenceText("new terms\r\n"), 1);
    EXPECT_EQ(ReadFile("licence.txt"), "new terms\r\n");
    // The temporary file does not remain after a successful store.
    EXPECT_FALSE(fs::exists(dir / "licence.tmp"));
    // A null text is refused before the stored licence is touched.
    EXPECT_EQ(StoreLicenceText(nullptr), 0);
    EXPECT_EQ(ReadFile("licence.txt"), "new terms\r\n");
}

} // namespace
} // namespace lumbra::mainclient
