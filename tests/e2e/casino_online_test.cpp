// The casino online against the servers' stand-in: the first-time road through the
// registration to the lobby, sign-ins with wrong and right passwords, the refusals and
// failures of each server and the closes in mid-call, the bug report, the backup.
#include <filesystem>
#include <fstream>

#include "platform/win/user_constants.h"
#include "tests/e2e/casino_fixture.h"

using namespace win;

namespace {

using e2e::kHostFound;
using e2e::kLogin;
constexpr const char* kForm = "Registration form"; // string 294 over the template's caption
constexpr const char* kCredentials = "User Name and Password Registration";

// InLobby looks at the log once, while Ended and Boxed poll until they hold or their time runs
// out. A test that expects the lobby therefore wraps InLobby in UntilDone, and one that expects no
// lobby first waits for Ended, so that a late lobby cannot slip past the check.
class CasinoOnline : public e2e::CasinoFixture {
protected:
    bool InLobby() { return Logged("music", "wav\\interior.mid"); }
    // Waits for the last window to go, which is not the end of the process: the program can run on
    // for a moment afterwards.
    bool Ended()
    {
        return UntilDone([&] { return Auto().List(false).empty(); }, 8000);
    }
    // Searches the log of message boxes rather than the windows on screen, so a box that has
    // already been answered still counts.
    bool Boxed(const std::string& text, uint64_t ms = 8000)
    {
        return UntilDone([&] { return Logged("msgbox", text); }, ms);
    }
    // Alt+F4: the window's close.
    bool CloseWindow(const std::string& window)
    {
        const win::HWND w = Auto().Resolve(window);
        // A window that cannot be resolved gives false here, before any key is sent.
        return w && WhileRunning([&](win::desk::Automation& a) {
                   bool d = a.Key(w, win::desk::KeyAction::Down, VK_MENU);
                   bool p = a.Key(w, win::desk::KeyAction::Press, VK_F4);
                   a.Key(w, win::desk::KeyAction::Up, VK_MENU); // the window may be gone by now
                   // A quick close leaves the press's key-up without its window.
                   return d && (p || a.Resolve(window) == nullptr);
               });
    }
};

TEST_F(CasinoOnline, AFirstTimePlayerRegistersAndReachesTheLobby)
{
    std::ofstream(Folder() + "/terms.txt") << "The terms of play.";
    // The installed TERMS.TXT: its size is asked about, and the server's terms replace it.
    const auto installed = std::filesystem::file_size(corvel + "/TERMS.TXT");
    // The scripted CHECKMAIL answer is what brings up the "New mail" window awaited after the
    // lobby opens.
    StartPeer({"casino CHECKMAIL answer A bonus is waiting for you."}, {"--terms", Folder() + "/terms.txt"});
    StartCasino("");
    ASSERT_TRUE(Shown(kHostFound, 8000));
    EXPECT_TRUE(UntilDone([&] { return Logged("sound", "voices\\f106.wav"); }, 3000));
    ASSERT_TRUE(Press(kHostFound, VK_RETURN));
    // The installed file has no user: the help for new players and the form at once.
    ASSERT_TRUE(Shown(kForm));
    EXPECT_TRUE(Logged("help", "casino.hlp"));
    EXPECT_TRUE(Logged("help", "131"));
    // The fields are addressed by control id, and the id is streamed into the assertion so that a
    // failure names the field that could not be filled.
    for (auto [id, text] : std::vector<std::pair<int, std::string>>{{1024, "Bob"},
                                                                    {1025, "Smith"},
                                                                    {1026, "11/01/63"},
                                                                    {1028, "1 Main Street"},
                                                                    {1014, "Springfield"},
                                                                    {1015, "IL"},
                                                                    {1016, "62701"},
                                                                    {1021, "bob@example.com"},
                                                                    {1019, "416-555-1234"}})
        ASSERT_TRUE(Field(kForm, id, text)) << id;
    ASSERT_TRUE(ClickControl(kForm, 1));
    ASSERT_TRUE(Shown(kCredentials));
    ASSERT_TRUE(Field(kCredentials, 1008, "bob"));
    ASSERT_TRUE(Field(kCredentials, 1011, "pw1"));
    ASSERT_TRUE(Field(kCredentials, 1012, "pw1"));
    ASSERT_TRUE(ClickControl(kCredentials, 1));
    ASSERT_TRUE(Shown("User Information")) << Scene();
    ASSERT_TRUE(ClickControl("User Information", 1166));                                 // Skip
    // The offer is recognised by its number of controls, and the wait keeps the next click from
    // coming before its buttons exist.
    ASSERT_TRUE(UntilDone([&] { return Window("", true).controls.size() >= 3; }, 8000)); // the offer
    ASSERT_TRUE(ClickControl("", 1032));                                                 // Play to wager
    ASSERT_TRUE(UntilDone([&] { return InLobby(); }, 15000)) << LogOf("msgbox");
    EXPECT_TRUE(Logged("sound", "voices\\f86.wav"));
    EXPECT_TRUE(Shown("New mail", 3000));
    EXPECT_TRUE(Logged("sound", "voices\\f107.wav"));

    // Read only after the lobby and the mail window have appeared, so the calls checked below have
    // already been made.
    const std::string log = PeerLog();
    EXPECT_NE(log.find("casino REGISTER bob Bob Smith"), std::string::npos) << log;
    EXPECT_NE(log.find("casino <password>"), std::string::npos);
    // The number sent is the size of the file as it was before the start: an installed TERMS.TXT
    // of 1200 bytes would have to give "casino GETTERMS 1200". Measuring it here would give the
    // size of the replacement instead.
    EXPECT_NE(log.find("casino GETTERMS " + std::to_string(installed)), std::string::npos) << log;
    EXPECT_NE(log.find("casino CHECKMAIL"), std::string::npos);
    EXPECT_NE(log.find(" 2.20 32-bit TEST"), std::string::npos);
    // The log shows the password call as "<password>", and the typed text must not turn up in any
    // other line either.
    EXPECT_EQ(log.find("pw1"), std::string::npos);
    std::ifstream terms(corvel + "/TERMS.TXT");
    // The extra parentheses around the first iterator keep this a variable definition; without
    // them it would declare a function.
    std::string text((std::istreambuf_iterator<char>(terms)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "The terms of play.");
    auto records = Records("VIRU.BMG");
    // Two records come installed and the registration appends the third. This must be an ASSERT,
    // because records[2] is read next.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].key, "bob");
    EXPECT_FALSE(records[2].userId.empty());
    EXPECT_FALSE(records[2].field3.empty()); // the session material of the password answer
}

TEST_F(CasinoOnline, AWrongPasswordThenTheRightOne)
{
    // AddUser runs first, and its result becomes the id in ann's local record, so the name is
    // known on this computer and the sign-in does not lead to the registration.
    AddLocalUser("ann", AddUser("ann", "right"));
    StartPeer();
    StartCasino("");
    ASSERT_TRUE(ThroughTheDoor());
    ASSERT_TRUE(SignIn("ann", "wrong"));
    // The refusal has to be on record before the second attempt, which then goes through in the
    // same run: one wrong password does not end the program.
    ASSERT_TRUE(Boxed("Invalid password"));
    EXPECT_TRUE(Logged("msgbox", "Server Message 4009-M0520"));
    ASSERT_TRUE(SignIn("ann", "right"));
    EXPECT_TRUE(UntilDone([&] { return InLobby(); }, 15000)) << Scene();
}

TEST_F(CasinoOnline, ThreeRefusalsEndTheProgram)
{
    AddLocalUser("ann", AddUser("ann", "right"));
    StartPeer();
    StartCasino("");
    ASSERT_TRUE(ThroughTheDoor());
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(SignIn("ann", "no" + std::to_string(i))) << i;
        // Each round waits for its login window to go; otherwise the next SignIn could type into
        // the dialog that is still closing.
        ASSERT_TRUE(UntilDone([&] { return !Window(kLogin).visible; }, 5000));
    }
    EXPECT_TRUE(Boxed("Communication Error 1009-M0755"));
    EXPECT_TRUE(Ended());
    EXPECT_FALSE(InLobby());
}

TEST_F(CasinoOnline, ARefusedRegistrationShowsItsReason)
{
    StartPeer({"casino REGISTER answer ABORT Name taken"});
    StartCasino("");
    ASSERT_TRUE(ThroughTheDoor());
    ASSERT_TRUE(Shown(kForm));
    // This form is filled differently from the first-time player's: 1015 stays empty, the postal
    // code has letters, and the phone number goes into 1020 without dashes instead of into 1019.
    // It must still be accepted, since the refusal is to come from the server.
    for (auto [id, text] : std::vector<std::pair<int, std::string>>{{1024, "Eve"},
                                                                    {1025, "Doe"},
                                                                    {1026, "02/03/70"},
                                                                    {1028, "2 Elm Road"},
                                                                    {1014, "Toronto"},
                                                                    {1016, "M5V2T6"},
                                                                    {1021, "eve@example.com"},
                                                                    {1020, "4165550000"}})
        ASSERT_TRUE(Field(kForm, id, text)) << id;
    ASSERT_TRUE(ClickControl(kForm, 1));
    ASSERT_TRUE(Shown(kCredentials));
    ASSERT_TRUE(Field(kCredentials, 1008, "eve"));
    ASSERT_TRUE(Field(kCredentials, 1011, "pw"));
    ASSERT_TRUE(Field(kCredentials, 1012, "pw"));
    ASSERT_TRUE(ClickControl(kCredentials, 1));
    EXPECT_TRUE(Boxed("Name taken")) << Scene();
    EXPECT_TRUE(Logged("msgbox", "Registration Message 4005-M0406"));
    EXPECT_TRUE(Ended());
    // Only the two installed records remain: a refused registration must not leave a local record
    // for eve.
    EXPECT_EQ(Records("VIRU.BMG").size(), 2u);
}

TEST_F(CasinoOnline, TheDispatchersRefusalIsShownAndNoLobbyOpens)
{
    // The star matches whatever the dispatcher is asked, so the refusal comes before the casino
    // server plays a part.
    StartPeer({"dispatcher * answer ABORT Closed for maintenance"});
    StartCasino("");
    EXPECT_TRUE(Boxed("Closed for maintenance"));
    EXPECT_TRUE(Logged("msgbox", "Server Message 4010-M0598"));
    EXPECT_TRUE(Ended());
    EXPECT_FALSE(InLobby());
}

TEST_F(CasinoOnline, NoDispatcherGivesTheConnectionMessage)
{
    StartPeer();
    // The peer is started just to learn a port number that was free to use; once it has stopped,
    // nothing should be listening there and the connection fails.
    const int unused = peer->ports["dispatcher"];
    peer->Stop();
    WriteIni({"DispatcherAddress=127.0.0.1", "DispatcherPort=" + std::to_string(unused)});
    StartCasino("");
    EXPECT_TRUE(Boxed("Cannot connect to the Server."));
    EXPECT_TRUE(Logged("msgbox", "Communication Error 1008-M0748"));
    EXPECT_TRUE(Ended());
}

TEST_F(CasinoOnline, NoCasinoServerLeavesOnlyTheClose)
{
    // The dispatcher itself succeeds but sends the casino to port 1 on this machine, where no
    // server is expected, so it is the second connection that fails.
    StartPeer({"dispatcher * answer OK,127.0.0.1,1"});
    StartCasino("");
    ASSERT_TRUE(Shown("Problems connecting to Corvel Rududa Server."));
    ASSERT_TRUE(ClickControl("Problems connecting to Corvel Rududa Server.", 1));
    ASSERT_TRUE(Shown("Corvel Rududa: Sorry, cannot establish connection to the remote host."));
    // The door does nothing now; the close ends the program.
    ASSERT_TRUE(Press("Corvel Rududa: Sorry, cannot establish connection to the remote host.", VK_RETURN));
    Advance(1000);
    EXPECT_FALSE(Window(kLogin).visible);
    ASSERT_TRUE(CloseWindow("Corvel Rududa: Sorry, cannot establish connection to the remote host."));
    EXPECT_TRUE(Ended());
}

TEST_F(CasinoOnline, ACloseWhileTheDispatcherIsSilentCancelsTheCall)
{
    StartPeer({"dispatcher * delay 4000"});
    StartCasino("");
    // The title slides in while the dispatcher's call blocks: once it has moved, the call
    // is under way.
    std::string title;
    // The title starts as "Corvel Rududa:" followed by at least 47 spaces, and the spaces shrink
    // as the text slides in. With 46 left the long search string no longer matches, which shows
    // that the title has moved. The rfind at position 0 is a prefix test.
    ASSERT_TRUE(UntilDone(
        [&] {
            for (const auto& w : Auto().List(false))
                if (w.visible && w.title.rfind("Corvel Rududa:", 0) == 0 &&
                    w.title.find("Corvel Rududa:" + std::string(47, ' ')) == std::string::npos) {
                    // The title changes while it slides, so the one just seen is kept for
                    // CloseWindow to look up.
                    title = w.title;
                    return true;
                }
            return false;
        },
        5000));
    ASSERT_TRUE(CloseWindow(title));
    // The window stays; the cancelled read ends the entrance with the connection message.
    EXPECT_TRUE(Boxed("Cannot connect to the Server."));
    EXPECT_TRUE(Ended());
}

TEST_F(CasinoOnline, ACloseDuringThePasswordIsALostConnection)
{
    AddLocalUser("ann", AddUser("ann", "right"));
    StartPeer({"casino * delay 4000"});
    StartCasino("");
    ASSERT_TRUE(ThroughTheDoor());
    ASSERT_TRUE(SignIn("ann", "right"));
    // The close must fall inside the 4000 ms delay. Once the peer has logged the password call,
    // the casino is waiting for the answer.
    ASSERT_TRUE(UntilDone([&] { return PeerLog().find("casino <password>") != std::string::npos; }, 5000));
    ASSERT_TRUE(CloseWindow(kHostFound));
    // The sound comes just before the box; a fast machine may have ended the program (and
    // its log) by the time the test looks.
    bool gone = false;
    EXPECT_TRUE(UntilDone(
        [&] {
            gone = !Auto().Log(main.pid, false);
            return gone || Logged("sound", "voices\\f110.wav");
        },
        8000));
    EXPECT_TRUE(Boxed("Internal Error 1001-M0760"));
    EXPECT_TRUE(Ended());
}

TEST_F(CasinoOnline, RestoringTheInstalledFileMakesTheNextRoadAFirstOne)
{
    AddLocalUser("ann", AddUser("ann", "right"));
    // The practice file stands in as the backup under the online file's name, because ann has been
    // added to the online file and the backup must not contain her.
    std::filesystem::copy_file(corvel + "/VIRU.LMG", floppyA + "/viru.bmg"); // the two installed records
    StartPeer();
    StartCasino("");
    ASSERT_TRUE(Shown(kHostFound, 8000));
    const win::HWND entrance = Auto().Resolve(kHostFound);
    // The point is the middle of the key button: 8 + 26 = 34 and 418 + 26 = 444.
    ASSERT_TRUE(WhileRunning([&](win::desk::Automation& a) { return a.Click(entrance, 34, 444); }));
    ASSERT_TRUE(Shown("User Information"));
    ASSERT_TRUE(ClickControl("User Information", 1150)); // Emergency Recovery, drive A
    ASSERT_TRUE(Boxed("User information successfully restored to your computer")) << Scene();
    EXPECT_TRUE(Logged("msgbox", "Insert your disk into  A  drive"));
    // The restore replaces the file instead of merging into it: the three records with ann's
    // become two, and with no user left the door leads straight to the form.
    EXPECT_EQ(Records("VIRU.BMG").size(), 2u);
    ASSERT_TRUE(Press(kHostFound, VK_RETURN));
    EXPECT_TRUE(Shown(kForm)) << Scene();
    EXPECT_TRUE(Logged("help", "131"));
}

TEST_F(CasinoOnline, ABugReportReachesTheServer)
{
    StartPeer();
    StartCasino("");
    ASSERT_TRUE(Shown(kHostFound, 8000));
    // The report board of the entrance.
    const win::HWND entrance = Auto().Resolve(kHostFound);
    ASSERT_TRUE(WhileRunning([&](win::desk::Automation& a) { return a.Click(entrance, 500, 400); }));
    ASSERT_TRUE(Shown("BUG/SUGGESTION  Report Form"));
    // Sent without touching a field, so the line checked below carries the form's initial choices.
    ASSERT_TRUE(ClickControl("BUG/SUGGESTION  Report Form", 1069));
    ASSERT_TRUE(UntilDone([&] { return PeerLog().find("casino GAMMA ") != std::string::npos; }, 8000));
    const std::string log = PeerLog();
    const std::string line = log.substr(log.find("casino GAMMA "));
    // The peer log writes a tab as the four characters \x09, hence the doubled backslashes;
    // "\\x098 Mb" is such a tab followed by "8 Mb".
    EXPECT_EQ(
        line.rfind("casino GAMMA 0000000000\\x09Suggestion (it can be done better)\\x09Connection\\x09Win95"
                   "\\x09Pentium\\x098 Mb\\x094xSpeed\\x09",
                   0),
        0u)
        << line;
    // The text taken from the log runs to its end, so it is cut at the first newline to keep later
    // calls out of the count.
    std::string first = line.substr(0, line.find('\n'));
    size_t tabs = 0;
    for (size_t at = first.find("\\x09"); at != std::string::npos; at = first.find("\\x09", at + 1))
        ++tabs;
    // Seven of the thirteen tabs are in the prefix checked above; the other six belong to the rest
    // of the report.
    EXPECT_EQ(tabs, 13u);
}

} // namespace
