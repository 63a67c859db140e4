// The lobby online against the servers' stand-in: the GO texts it receives, the command
// line of an allowed start (the password on it, never in the game's arguments), sports
// betting on the casino server without a GO, the update offer and its download, and a
// GO whose connection closes or whose answer is held back.
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "corvel/casino/casino_layout.h"
#include "platform/ui/ui_constants.h"
#include "platform/win/user_constants.h"
#include "tests/e2e/casino_lobby.h"

using namespace win;
namespace L = corvel::layout;

namespace {

constexpr const char* kLobby = "Corvel Rududa";
constexpr const char* kOffer = "Server Notification";

class CasinoLobbyOnline : public e2e::CasinoLobbyFixture {
protected:
    // bob (password pw7) signed in with the peer listing `kinds` and answering by `script`.
    bool OnlineLobby(const std::vector<std::string>& script, const std::string& kinds)
    {
        AddLocalUser("bob", AddUser("bob", "pw7"));
        StartPeer(script, {"--kinds", kinds});
        StartCasino("");
        return ThroughTheDoor() && SignIn("bob", "pw7") &&
               UntilDone([&] { return Logged("music", "wav\\interior.mid"); }, 15000);
    }
    bool PeerGot(const std::string& text, uint64_t ms = 8000)
    {
        return UntilDone([&] { return PeerLog().find(text) != std::string::npos; }, ms);
    }
    bool Boxed(const std::string& text, uint64_t ms = 8000)
    {
        return UntilDone([&] { return Logged("msgbox", text); }, ms);
    }
    std::string ControlText(const std::string& window, int id)
    {
        for (const auto& c : Window(window, true).controls)
            if (c.id == id)
                return c.text;
        return "<none>";
    }
    bool ControlEnabled(const std::string& window, int id)
    {
        for (const auto& c : Window(window, true).controls)
            if (c.id == id)
                return c.enabled;
        return false;
    }
    bool Ended()
    {
        return UntilDone([&] { return Auto().List(false).empty(); }, 8000);
    }
    // The close button in the top right corner.
    bool CloseButton() { return ClickAt(L::kCloseButton.x + 20, L::kCloseButton.y + 12); }
};

// "<yyyymmdd> <size>" of a file as the GO text gives them: its local date and its size.
std::string DateAndSize(const std::string& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return "<missing>";
    std::tm local{};
    ::localtime_r(&st.st_mtime, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d %lld", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, static_cast<long long>(st.st_size));
    return text;
}

TEST_F(CasinoLobbyOnline, AnAllowedStartCarriesTheSessionAndKeepsThePasswordOutOfTheArguments)
{
    ASSERT_TRUE(OnlineLobby({}, "1,3")) << Scene();
    // Online: the plate's frame 1 and the sign's frame 0.
    win::Surface shot;
    ASSERT_TRUE(UntilDone([&] { return Capture(shot) && Pixel(shot, 320, 300) != 0; }, 5000));
    const int plateX = (L::kInterior.width - L::kModePlate.width) / 2, plateY = 16 - L::kModePlate.height / 2;
    EXPECT_EQ(ShownFrame(shot, L::kModePlateBitmap, 2, true, plateX, plateY), 1);
    EXPECT_EQ(ShownFrame(shot, L::kModeSignBitmap, 2, false, L::kModeSign.x, L::kModeSign.y), 0);

    // Slots' program is missing: the server hears "0 0", allows it, and the start that
    // cannot run leaves the lobby free without a word.
    ASSERT_TRUE(GamesDoor());
    ASSERT_TRUE(ClickAt(100, RowY(1, 2)));
    ASSERT_TRUE(PeerGot("gaming GO 3 0 0")) << PeerLog();
    Advance(1500);
    EXPECT_FALSE(Logged("msgbox", "not finished")) << LogOf("msgbox");

    // The roulette table: its file's date and size, and the line with two blanks.
    ASSERT_TRUE(GamesDoor());
    ASSERT_TRUE(ClickAt(100, RowY(0, 2)));
    ASSERT_TRUE(PeerGot("gaming GO 1 " + DateAndSize(corvel + "/vetrel"))) << PeerLog();
    ASSERT_TRUE(StubStarted()) << Scene();
    const std::string log = StubLog();
    EXPECT_NE(log.find("line=vetrel.exe /NAME:bob /PORT:" + std::to_string(peer->ports["table"]) +
                       "  /IPADR:127.0.0.1 /PASS:pw7 /PATH:C:\\CORVEL\\VIRU.BMG\n"),
              std::string::npos)
        << log;
    // The arguments, which every local user can read, hold the program alone.
    EXPECT_EQ(StubArgs(), std::vector<std::string>{corvel + "/vetrel"}) << log;
    EXPECT_EQ(PeerLog().find("pw7"), std::string::npos);
}

TEST_F(CasinoLobbyOnline, SportsBettingStartsWithoutAGoOnTheCasinoServer)
{
    InstallStub("csports");
    std::ofstream(stubExit) << "end"; // the stand-in reports and ends at once
    ASSERT_TRUE(OnlineLobby({}, "1,6")) << Scene();
    ASSERT_TRUE(GamesDoor());
    ASSERT_TRUE(ClickAt(100, RowY(1, 2)));
    ASSERT_TRUE(StubStarted()) << Scene();
    EXPECT_NE(StubLog().find("line=csports.exe /NAME:bob /PORT:" + std::to_string(peer->ports["casino"]) +
                             "  /IPADR:127.0.0.1 /PASS:pw7 /PATH:C:\\CORVEL\\VIRU.BMG\n"),
              std::string::npos)
        << StubLog();
    EXPECT_EQ(PeerLog().find("gaming GO"), std::string::npos) << PeerLog();
}

TEST_F(CasinoLobbyOnline, ARefusalShowsTheOfferAndOnlyAWebAddressDownloads)
{
    ASSERT_TRUE(
        OnlineLobby({"gaming GO\\x201 offer ABORT Update<URL https://example.invalid/dl><Comment now>",
                     "gaming GO\\x203 offer ABORT Update<URL dl/new><Comment now>"},
                    "1,3"))
        << Scene();
    ASSERT_TRUE(GamesDoor());
    ASSERT_TRUE(ClickAt(100, RowY(0, 2)));
    ASSERT_TRUE(Shown(kOffer)) << Scene();
    EXPECT_EQ(ControlText(kOffer, 1167), "Updatenow");
    EXPECT_EQ(ControlText(kOffer, 1170), "https://example.invalid/dl");
    EXPECT_EQ(ControlText(kOffer, 1169), "");
    EXPECT_EQ(ControlText(kOffer, 1172), "");
    ASSERT_TRUE(ControlEnabled(kOffer, 1168));
    ASSERT_TRUE(ClickControl(kOffer, 1168)); // "Download now!"
    EXPECT_TRUE(UntilDone([&] { return Logged("shell", "open|https://example.invalid/dl"); }, 5000))
        << LogOf("shell");
    ASSERT_TRUE(UntilDone([&] { return !Window(kOffer).visible; }, 5000));

    // An address that is not a web address shows, and the button stays off.
    ASSERT_TRUE(GamesDoor());
    ASSERT_TRUE(ClickAt(100, RowY(1, 2)));
    ASSERT_TRUE(Shown(kOffer)) << Scene();
    EXPECT_EQ(ControlText(kOffer, 1170), "dl/new");
    EXPECT_FALSE(ControlEnabled(kOffer, 1168));
    ASSERT_TRUE(ClickControl(kOffer, IDCANCEL));
    ASSERT_TRUE(UntilDone([&] { return !Window(kOffer).visible; }, 5000));
    EXPECT_EQ(Count(LogOf("shell"), "open|"), 1u);
    EXPECT_FALSE(std::filesystem::exists(stubLog));
}

TEST_F(CasinoLobbyOnline, AConnectionClosedDuringTheGoEndsAllStarts)
{
    ASSERT_TRUE(OnlineLobby({"gaming GO close"}, "1,3")) << Scene();
    ASSERT_TRUE(GamesDoor());
    ASSERT_TRUE(ClickAt(100, RowY(0, 2)));
    ASSERT_TRUE(Boxed("Communication Error 1009-M1063: Roulette")) << Scene();
    EXPECT_TRUE(Logged("msgbox", "Your connection to the Server has been lost."));
    EXPECT_TRUE(Logged("sound", "voices\\f110.wav"));
    // The lobby stays taken: the next click names the game that never ran.
    ASSERT_TRUE(GamesDoor());
    ASSERT_TRUE(ClickAt(100, RowY(1, 2)));
    EXPECT_TRUE(Boxed("Game Roulette is not finished yet")) << LogOf("msgbox");
    EXPECT_EQ(Count(PeerLog(), "gaming GO"), 1u) << PeerLog();
    EXPECT_FALSE(std::filesystem::exists(stubLog));
}

TEST_F(CasinoLobbyOnline, WhileAGoWaitsOnlyTheCloseIsHeardAndItCancelsFirst)
{
    ASSERT_TRUE(OnlineLobby({"gaming GO delay 60000"}, "1,3")) << Scene();
    ASSERT_TRUE(GamesDoor());
    ASSERT_TRUE(ClickAt(100, RowY(0, 2)));
    ASSERT_TRUE(PeerGot("gaming GO 1 ")) << PeerLog();
    // A second row and the cashier door do nothing while the answer is held back.
    ASSERT_TRUE(ClickAt(100, RowY(1, 2)));
    ASSERT_TRUE(ClickAt(175 + 70, 452));
    Advance(1500); // past the busy second
    ASSERT_TRUE(ClickAt(100, RowY(1, 2)));
    Advance(500);
    EXPECT_EQ(Count(PeerLog(), "gaming GO"), 1u) << PeerLog();
    EXPECT_FALSE(Logged("msgbox", "not finished"));
    EXPECT_FALSE(Logged("msgbox", "1009-M1063"));
    for (const auto& w : Auto().List(false))
        EXPECT_TRUE(!w.visible || w.title == kLobby) << w.title;
    // The first close cancels the call and is refused; the GO then fails as a lost line.
    ASSERT_TRUE(CloseButton());
    ASSERT_TRUE(Boxed("Communication Error 1009-M1063: Roulette")) << Scene();
    EXPECT_TRUE(Window(kLobby).visible);
    // The second one ends the program.
    ASSERT_TRUE(CloseButton());
    EXPECT_TRUE(Ended());
    EXPECT_FALSE(std::filesystem::exists(stubLog));
}

} // namespace
