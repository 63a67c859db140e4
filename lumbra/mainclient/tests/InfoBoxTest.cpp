// The info boxes in the main client itself (set up in a folder with the generated sheet):
// their results, the close box ignored, the text with and without a heading, and the
// picture under a box unchanged after it; the protocol error's text.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lumbra/framework/MainClientNames.h"
#include "lumbra/mainclient/MainClient.h"
#include "lumbra/mainclient/Report.h"
#include "lumbra/mainclient/tests/TempFolder.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "platform/win/window_tree.h"

namespace lumbra::mainclient {
namespace {

namespace fs = std::filesystem;
namespace L = layout;
using namespace win;

// Each entry is "caption|text" from a box call that reached the hook, so an empty list shows that
// no such box came up.
std::vector<std::string> boxes;

int RecordBox(HWND, const char* text, const char* caption, UINT)
{
    boxes.push_back(std::string(caption) + "|" + text);
    return kIdOk;
}

// A window whose posted message, dispatched by the box's own loop, looks at the box.
std::string seenText;
// The WM_USER message must be posted before a box is opened. The box's own loop then dispatches it
// while the box is still a child of the main window, whose handle travels in lParam.
LRESULT ProbeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_USER) {
        // Zeroed first, so seenText becomes empty when the main window has no child at that
        // moment.
        char text[512] = {};
        if (HWND box = GetWindow(reinterpret_cast<HWND>(lParam), GW_CHILD))
            SendMessage(box, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        seenText = text;
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class InfoBoxTest : public testing::TempFolderTest {
protected:
    void SetUp() override
    {
        // The base class goes first because the lines below build their paths from dir.
        TempFolderTest::SetUp();
        ::setenv("WIN_WINDIR", (dir / "windows").c_str(), 1);
        fs::copy(fs::path(CASINO_DIST_DIR) / "lumbra" / "res", dir / "res", fs::copy_options::recursive);
        app = std::make_unique<MainClient>();
        ASSERT_EQ(app->Start(nullptr, SW_SHOWNORMAL), 1);
        // The hook is set only after Start and the list is emptied, so a test sees just the boxes
        // of its own calls.
        SetBoxFunction(RecordBox);
        boxes.clear();
        WNDCLASS wc;
        wc.lpfnWndProc = ProbeProc;
        wc.lpszClassName = "InfoBoxProbe";
        RegisterClass(&wc);
        // A popup without a parent is not a child of the main window, so GW_CHILD in ProbeProc
        // cannot find the probe itself in place of the box.
        probe =
            CreateWindowEx(0, "InfoBoxProbe", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        RECT client{};
        GetClientRect(app->Window(), &client);
        // The picture stands centred in the client area: a client 200 pixels wider than the
        // picture gives origin.x 100. PostClick adds this to turn picture points into client
        // points.
        origin = {(client.right - kPictureW) / 2, (client.bottom - kPictureH) / 2};
    }
    void TearDown() override
    {
        // A window class can't be unregistered while one of its windows exists, so the probe goes
        // before its class, and the client before its own.
        DestroyWindow(probe);
        UnregisterClass("InfoBoxProbe", nullptr);
        app->EndProgram();
        app.reset();
        UnregisterClass(MainClientWindowClass, nullptr);
        SetBoxFunction(nullptr);
        ::unsetenv("WIN_WINDIR");
        TempFolderTest::TearDown();
    }

    // A click on a picture point, waiting in the queue for the box's loop.
    void PostClick(int x, int y)
    {
        // MAKELPARAM packs x into the low word and y into the high word. The messages are posted,
        // not sent, because the box that has to handle them is not open yet.
        const LPARAM at = MAKELPARAM(static_cast<WORD>(origin.x + x), static_cast<WORD>(origin.y + y));
        PostMessage(app->Window(), WM_MOUSEMOVE, 0, at);
        PostMessage(app->Window(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessage(app->Window(), WM_LBUTTONUP, 0, at);
    }
    // Copies the front buffer row by row through PixelAddress, so the result does not depend on
    // how the rows are laid out in memory. One byte stands for one pixel.
    std::vector<uint8_t> Picture()
    {
        const Dib& front = app->Buffer().Front();
        std::vector<uint8_t> out;
        for (int y = 0; y < kPictureH; ++y) {
            const uint8_t* row = front.PixelAddress(0, y);
            out.insert(out.end(), row, row + kPictureW);
        }
        return out;
    }

    std::unique_ptr<MainClient> app;
    HWND probe = nullptr;
    POINT origin{0, 0};
};

TEST_F(InfoBoxTest, EachButtonGivesItsIdAndThePictureComesBack)
{
    // question picks ShowQuestionBox over ShowAcceptBox; result is the value that box must return
    // for a click on button.
    struct Case {
        bool question;
        L::Point button;
        int result;
    };
    const Case cases[] = {{false, L::kInfoAccept, 14},
                          {false, L::kInfoDecline, 13},
                          {true, L::kInfoYes, 42},
                          {true, L::kInfoNo, 43}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // Taken anew in each round, before the box is opened, as the state that closing it must
        // bring back.
        const std::vector<uint8_t> before = Picture();
        // The close box first: the box ignores it and asks nothing.
        PostMessage(app->Window(), WM_CLOSE, 0, 0);
        // Ten pixels in from the button's point in both directions, so the click lands on the
        // button and not on its edge.
        PostClick(c.button.x + 10, c.button.y + 10);
        const int result =
            c.question ? app->ShowQuestionBox("Upgrade now?") : app->ShowAcceptBox("terms", "");
        EXPECT_EQ(result, c.result);
        // The text after << is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        EXPECT_TRUE(Picture() == before) << "the picture under the box is the same after it";
        // Had the WM_CLOSE reached its usual handling after the box, the main window would be gone
        // by now.
        EXPECT_TRUE(IsWindow(app->Window()));
    }
}

TEST_F(InfoBoxTest, TheHeadingStandsAboveTheTextAfterAnEmptyLine)
{
    // Each "\n" of the text is expected back as "\r\n", and a heading is followed by two line
    // ends, which makes the empty line. Without a heading the text starts at once.
    for (const auto& [heading, want] : std::vector<std::pair<const char*, std::string>>{
             {"", "line one\r\nline two"}, {"LICENCE", "LICENCE\r\n\r\nline one\r\nline two"}}) {
        // Emptied so that a probe message that never ran can't pass with the text of the round
        // before.
        seenText.clear();
        // Posted ahead of the click: the queue keeps its order, so the text is read before the
        // click on Accept closes the box.
        PostMessage(probe, WM_USER, 0, reinterpret_cast<LPARAM>(app->Window()));
        PostClick(L::kInfoAccept.x + 10, L::kInfoAccept.y + 10);
        EXPECT_EQ(app->ShowAcceptBox("line one\nline two", heading), 14);
        EXPECT_EQ(seenText, want);
    }
}

TEST_F(InfoBoxTest, TheConnectPanelGrowsADotEverySixtyTicksAfter120UpToTheNineteenth)
{
    app->PrepareConnectWindow();
    const Dib& front = app->Buffer().Front();
    // The dot row's pixels, dot n's two columns at x 330 + 4 n, before any tick.
    auto column = [&](int n) {
        std::vector<uint8_t> pixels;
        for (int y = L::kConnectFirstDot.y; y < L::kConnectFirstDot.y + L::kFontLineHeight; ++y)
            for (int dx = 0; dx < 2; ++dx)
                pixels.push_back(*front.PixelAddress(L::kConnectFirstDot.x + 4 * n + dx, y));
        return pixels;
    };
    // Dots 0 and 20 to 25 are recorded too, so that the last loop can show that nothing is drawn
    // on either side of the row.
    std::vector<std::vector<uint8_t>> before;
    for (int n = 0; n <= 25; ++n)
        before.push_back(column(n));
    std::vector<int> dotTicks;
    int last = 0;
    for (int tick = 0; tick <= 2000; ++tick) {
        // Checked before the call, which shows that the count starts at 0 and that each call adds
        // exactly one.
        EXPECT_EQ(app->Connect().tickCount, tick);
        app->AnimateConnectWindow();
        // Notes the tick at which the count changes. The count itself may go on past nineteen; the
        // pixels at the end show where drawing stops.
        if (app->Connect().dotCount != last) {
            last = app->Connect().dotCount;
            dotTicks.push_back(tick);
        }
    }
    // An assertion that ends the test here, since index 18 is read below.
    ASSERT_GE(dotTicks.size(), 19u);
    EXPECT_EQ(dotTicks.front(), 180);
    // Dot n comes at tick 120 + 60 n: the first at 180, the nineteenth at 120 + 1140 = 1260.
    EXPECT_EQ(dotTicks[18], 1260);
    // Dots 1 to 19 are drawn, none before them or after.
    for (int n = 0; n <= 25; ++n)
        EXPECT_EQ(column(n) != before[static_cast<std::size_t>(n)], n >= 1 && n <= 19) << "dot " << n;
}

TEST_F(InfoBoxTest, EveryLongCountryReadsBackWholeFromTheUserWindow)
{
    UserRecord& record = app->User();
    app->ResetUserRecord(record);
    ASSERT_EQ(app->BuildUserWindow(record, kNewUserMode), 1);
    // The longest of these has 53 characters; a shorter field in the record or in the control
    // would cut it and fail the comparison.
    for (const char* name :
         {"Bosnia and Herzegovina", "Central African Republic", "Democratic Republic of Congo",
          "Serbia and Montenegro, Federal Republic of Yugoslavia",
          "Macedonia, The Former Yugoslav Republic of", "Micronesia, Federated States of",
          "Saint Vincent and The Grenadines", "Sao Tome and Principe"}) {
        // Control 28 is the country list. The choice is made in the control and reaches the record
        // only through ReadUserFields.
        app->UserControls().PopupSelect(28, name);
        app->ReadUserFields(record);
        EXPECT_STREQ(record.Country(), name);
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    app->CloseUserWindow();
}

TEST_F(InfoBoxTest, AMissingFieldIsNamedAndTheOthersAreStillRead)
{
    UserRecord& record = app->User();
    app->ResetUserRecord(record);
    // Set by hand because this test fills the control set directly and never calls
    // BuildUserWindow.
    record.windowMode = kNewUserMode;
    ControlSet& set = app->UserControls();
    // Every field of the new-user form but the e-mail address (30).
    const std::pair<int, const char*> fields[] = {
        {17, "login"}, {20, "nick"}, {18, "password"}, {19, "confirm"}, {21, "name"}, {22, "a1"},
        {23, "a2"},    {24, "a3"},   {25, "12345"},    {26, "town"},    {27, "ST"},   {29, "555"}};
    // The fields share one position and size, as only their ids and texts matter to the reading.
    for (const auto& [id, text] : fields)
        ASSERT_EQ(set.AddInputField(id, text, 320, 55, 170, 61, 0, "", -1), 1);
    ASSERT_EQ(set.AddPopupList(28, 315, 350, 180, 130, 54, 0, "COUNTRY"), 1);
    set.PopupAddItem(28, "Switzerland");
    set.PopupSelect(28, "Switzerland");
    // An old value is put in first, so the empty string below shows that a failed read clears the
    // field and does not leave what was there.
    record.SetEmail("old@example");
    app->ReadUserFields(record);
    // One missing control gives exactly one box, and the fields after it, such as the phone (29),
    // are still read.
    EXPECT_EQ(boxes, std::vector<std::string>{"INFO|Can't get email data"});
    EXPECT_STREQ(record.Email(), "");
    EXPECT_STREQ(record.Login(), "login");
    EXPECT_STREQ(record.Confirm(), "confirm");
    EXPECT_STREQ(record.State(), "ST");
    EXPECT_STREQ(record.Country(), "Switzerland");
    EXPECT_STREQ(record.Phone(), "555");
    set.Clear();
}

TEST(ProtocolErrorText, TheServerLineOnlyWithItsTextAndCutTo299)
{
    MessageChannel channel;
    ASSERT_EQ(channel.Init(), 1);
    const std::string long1000(1000, 'e');
    ASSERT_EQ(channel.Receive(("command=ping&answer=error&ERRORMSG=" + long1000).c_str()), 1);
    ASSERT_EQ(channel.Poll(), 1);
    const std::string cut = ProtocolErrorText("WAITPING: Sent ping, the answer back wasn't ok", channel);
    // The CLIENT line takes 8 + 46 characters and "\nSERVER: " another 9, so 236 of the 1000 e's
    // fit before the cut at 299.
    EXPECT_EQ(cut.size(), 299u);
    EXPECT_EQ(cut.rfind("CLIENT: WAITPING: Sent ping, the answer back wasn't ok\nSERVER: eee", 0), 0u);
    channel.ReleasePacket();

    ASSERT_EQ(channel.Receive("command=pong&answer=ok"), 1);
    ASSERT_EQ(channel.Poll(), 1);
    // This packet carries no ERRORMSG at all, so the text ends after the CLIENT line, without a
    // line end.
    EXPECT_EQ(ProtocolErrorText("WAITPING: Sent ping, didn't receive ping back", channel),
              "CLIENT: WAITPING: Sent ping, didn't receive ping back");
    channel.ReleasePacket();
    ASSERT_EQ(channel.Receive("command=ping&answer=error&errormsg="), 1);
    ASSERT_EQ(channel.Poll(), 1);
    EXPECT_EQ(ProtocolErrorText("x", channel), "CLIENT: x") << "an empty ERRORMSG gives no SERVER line";
}

} // namespace
} // namespace lumbra::mainclient
