// The main client's login, password-change and user windows through mainclient-screens
// with the generated sheet, driven as a player would: typing, TAB, Enter and clicks; the
// record each prints (passwords as their lengths) and the panels against the sheet.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "lumbra/framework/Dib.h"
#include "lumbra/mainclient/layout.h"
#include "platform/win/user_constants.h"
#include "tests/e2e/mainclient_fixture.h"
#include "tests/e2e/screen_checks.h"

namespace fs = std::filesystem;
namespace L = lumbra::mainclient::layout;

namespace {

using win::desk::KeyAction;

class FormsRoad : public e2e::MainClientFixture {
protected:
    void SetUp() override
    {
        fs::copy(Dist("lumbra/res"), fs::path(Install()) / "res",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        ASSERT_EQ(sheet.Load((fs::path(Install()) / "res" / "Data.bmp").c_str()), 1);
    }
    void StartScreen(const std::string& args)
    {
        main = Start(SCREENS_TOOL, args, win::SW_SHOWNORMAL, Install());
        clocks.push_back(main.pid);
        ASSERT_NE(WaitWindow("MainClientWindowClass"), nullptr);
    }
    // The tool's output: the run's result, then the record's lines.
    std::string Output() const { return ReadText("screens.result"); }
    bool Ended()
    {
        return Until([&] { return !Output().empty(); }, 20000);
    }
    std::string BoxLog() const { return ReadText("boxes.log"); }

    double Shows(const win::Surface& shot, int x, int y, L::Rect source)
    {
        return e2e::SheetShare(shot, Origin(shot), sheet, source.x, source.y, source.w, source.h, x, y);
    }
    // A part of the panel's picture that no control covers.
    bool PanelShown(L::Point at, L::Rect panel, int dx, int dy)
    {
        win::Surface shot;
        return Capture(shot) &&
               Shows(shot, at.x + dx, at.y + dy, {panel.x + dx, panel.y + dy, 30, 30}) > 0.99;
    }
    bool Click(int x, int y) { return ClickPicture(x, y); }
    bool Type(const std::string& text)
    {
        const win::HWND w = MainWindow();
        return Drive([&](win::desk::Automation& a) { return a.Type(w, text); });
    }
    bool Key(win::UINT vk, KeyAction action = KeyAction::Press)
    {
        const win::HWND w = MainWindow();
        return Drive([&](win::desk::Automation& a) { return a.Key(w, action, vk); });
    }

    lumbra::Dib sheet;
};

TEST_F(FormsRoad, LoginTakesTheNameAndPasswordOnEnter)
{
    ASSERT_NO_FATAL_FAILURE(StartScreen("login"));
    ASSERT_TRUE(Until([&] { return PanelShown(L::kConnectPanelAt, L::kConnectPanel, 20, 110); }, 10000))
        << BoxLog();
    win::Surface shot;
    ASSERT_TRUE(Capture(shot));
    // The fields' frames: dark above and left, light below and right, black inside.
    const win::POINT o = Origin(shot);
    // Each grey as the palette's nearest entry: within a few steps of it.
    auto grey = [&](int x, int y, int level) {
        const uint32_t c = shot.Row(o.y + y)[o.x + x];
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((c >> shift) & 0xFF) - level) > 8)
                return false;
        return true;
    };
    EXPECT_TRUE(grey(320 - 5, 205 - 2, 96));
    EXPECT_TRUE(grey(320 + 170 + 5, 206, 160));
    EXPECT_TRUE(grey(330, 210, 0));
    // The main window has the keys: a key-up of Enter alone does nothing.
    ASSERT_TRUE(Key(win::VK_RETURN, KeyAction::Up));
    Advance(200);
    EXPECT_EQ(Output(), "");
    ASSERT_TRUE(Click(330, 210));
    ASSERT_TRUE(Type("player"));
    ASSERT_TRUE(Key(win::VK_TAB));
    Advance(100);
    ASSERT_TRUE(Type("secret"));
    // TAB goes round: back in the name field, then on to the password again.
    ASSERT_TRUE(Key(win::VK_TAB));
    Advance(100);
    ASSERT_TRUE(Type("1"));
    ASSERT_TRUE(Key(win::VK_TAB));
    Advance(100);
    ASSERT_TRUE(Key(win::VK_RETURN));
    ASSERT_TRUE(Ended()) << BoxLog();
    EXPECT_EQ(Output(), "1\nrecord 2\nlogin=player1\npassword=6 characters\n");
    EXPECT_EQ(BoxLog().find("secret"), std::string::npos);
}

TEST_F(FormsRoad, NewUserCopiesNothingAndAbortGivesOne)
{
    for (const auto& [button, record] : {std::pair{330, "3"}, std::pair{420, "1"}}) {
        fs::remove(fs::path(Install()) / "screens.result");
        ASSERT_NO_FATAL_FAILURE(StartScreen("login"));
        ASSERT_TRUE(Until([&] { return PanelShown(L::kConnectPanelAt, L::kConnectPanel, 20, 110); }, 10000));
        ASSERT_TRUE(Click(330, 210));
        ASSERT_TRUE(Type("someone"));
        // The last click may end the program before its answer comes back: the result tells.
        Click(button + 40, 285 + 13);
        ASSERT_TRUE(Ended());
        EXPECT_EQ(Output(), std::string("1\nrecord ") + record + "\nlogin=\npassword=0 characters\n");
        ASSERT_TRUE(Until([&] { return Desktop().WaitExit(main, 0) != -1; }, 5000));
    }
}

TEST_F(FormsRoad, APasswordChangeStaysOpenAfterARefusalAndIsAcceptedOnceRight)
{
    ASSERT_NO_FATAL_FAILURE(StartScreen("password Secret1 abcdefg"));
    ASSERT_TRUE(Until([&] { return PanelShown(L::kConnectPanelAt, L::kConnectPanel, 20, 110); }, 10000))
        << BoxLog();
    ASSERT_TRUE(Click(253 + 40, 284 + 13));
    ASSERT_TRUE(
        Until([&] { return BoxLog().find("You must confirm your password") != std::string::npos; }, 3000));
    Advance(200);
    EXPECT_EQ(Output(), "");
    ASSERT_TRUE(Click(380, 235));
    ASSERT_TRUE(Type("abcdefg"));
    ASSERT_TRUE(Click(380, 260));
    ASSERT_TRUE(Type("Secret1"));
    // The last click may end the program before its answer comes back: the result tells.
    Click(253 + 40, 284 + 13);
    ASSERT_TRUE(Ended()) << BoxLog();
    EXPECT_EQ(Output(), "1\nrecord 4\nnew=7 characters\nconfirm=7 characters\nold=7 characters\n");
}

TEST_F(FormsRoad, ANewUserRegistersWithALongCountryName)
{
    ASSERT_NO_FATAL_FAILURE(StartScreen("newuser"));
    ASSERT_TRUE(Until([&] { return PanelShown(L::kUserPanelAt, L::kUserPanel, 20, 60); }, 10000)) << BoxLog();
    const std::pair<int, const char*> typed[] = {
        {55, "newplayer"},   {80, "longpass1"},      {105, "longpass1"}, {140, "nicky"},
        {175, "Ann Player"}, {200, "1 Main Street"}, {275, "71000"},     {300, "Sarajevo"}};
    for (const auto& [y, text] : typed) {
        ASSERT_TRUE(Click(330, y + 5));
        ASSERT_TRUE(Type(text));
    }
    // The country list: a letter picks the next name that begins with it; the eleventh
    // "B" of the sorted list is "Bosnia and Herzegovina".
    ASSERT_TRUE(Click(330, 355));
    ASSERT_TRUE(Type(std::string(11, 'B')));
    ASSERT_TRUE(Key(win::VK_RETURN));
    // The last click may end the program before its answer comes back: the result tells.
    Click(248 + 40, 433 + 13);
    ASSERT_TRUE(Ended()) << BoxLog();
    EXPECT_EQ(Output(), "1\nrecord 4\nlogin=newplayer\nnickname=nicky\npassword=9 characters\n"
                        "confirm=9 characters\npin=\nname=Ann Player\naddress1=1 Main Street\naddress2=\n"
                        "address3=\nzipcode=71000\ntown=Sarajevo\nstate=\ncountry=Bosnia and Herzegovina\n"
                        "phone=\nemail=\n")
        << BoxLog();
}

TEST_F(FormsRoad, UserInformationShowsTheNoticeFirstAndKeepsThePin)
{
    std::ofstream(fs::path(Install()) / "user.txt")
        << "login=player\npassword=Secret12\npin=123456789\nnickname=nick\nname=Ann Player\n"
           "address1=1 Main Street\nzipcode=12345\ntown=Town\ncountry=Switzerland\n";
    ASSERT_NO_FATAL_FAILURE(StartScreen("userinfo user.txt"));
    ASSERT_TRUE(Until([&] { return PanelShown(L::kUserPanelAt, L::kUserPanel, 20, 60); }, 10000)) << BoxLog();
    EXPECT_EQ(BoxLog().rfind("Important information\tIMPORTANT!", 0), 0u) << BoxLog();
    ASSERT_TRUE(Click(330, 110));
    ASSERT_TRUE(Type("000"));
    // The last click may end the program before its answer comes back: the result tells.
    Click(248 + 40, 433 + 13);
    ASSERT_TRUE(Ended()) << BoxLog();
    const std::string out = Output();
    EXPECT_NE(out.find("record 4\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\npin=123456789\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\ncountry=Switzerland\n"), std::string::npos) << out;
}

} // namespace
