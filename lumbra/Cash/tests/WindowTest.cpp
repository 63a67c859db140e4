// The cashier window's view on a headless back buffer: the buttons found by their
// rectangles, the keys, the rows never drawn disabled, the explanation texts, the wait
// animation's rhythm and the message panel.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "lumbra/Cash/Window.h"
#include "lumbra/Cash/layout.h"
#include "platform/win/user.h"

namespace lumbra::cash {
namespace {

namespace L = layout;

// The sheet's pattern depends on the position, so a pixel in the buffer tells which part of the
// sheet was copied there. Boxes, sounds and close requests are recorded in members, where the
// tests read them back instead of having real effects.
class CashierWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(sheet.Create(L::kSheetW, L::kSheetH), 1);
        // Each index gets a different colour, since the first component falls as the second rises;
        // a search by colour therefore has distinct candidates.
        for (int i = 0; i < 256; ++i)
            sheet.SetColor(
                i, {static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i), static_cast<uint8_t>(i / 2), 0});
        // Every place of the sheet its own pattern; the glyph cells ink (1) on the key (2).
        for (int y = 0; y < L::kSheetH; ++y)
            for (int x = 0; x < L::kSheetW; ++x)
                *sheet.PixelAddress(x, y) = static_cast<uint8_t>(10 + (x * 7 + y * 13) % 240);
        // The pattern above uses the values 10 to 249, so the 1 and 2 written here cannot be
        // mistaken for it.
        for (const auto& g : L::kFont)
            for (int y = 0; y < L::kLineHeight; ++y)
                for (int x = 0; x < g.width; ++x)
                    *sheet.PixelAddress(g.x + x, g.y + y) = (x + y) % 3 == 0 ? 1 : 2;
        *sheet.PixelAddress(0, L::kGlyphRowY[0]) = 2;
        font = FontFromCells(L::kFont, L::kLineHeight);
        // Has to follow the painting of the glyph cells, because the key is read from the sheet's
        // own pixels.
        font.key = ReadFontKey(sheet, font);
        ASSERT_EQ(buffer.Create(nullptr, &sheet, L::kPictureW, L::kPictureH), 1);
        // A fresh copy for each test: the view keeps the buttons' changing flags in these rows.
        rows = L::kButtons;
        WindowOutside o;
        // Title and text are joined with a bar, so one comparison covers both and the order of the
        // boxes.
        o.box = [this](const char* text, const char* title) {
            boxes.push_back(std::string(title) + "|" + text);
        };
        o.playSound = [this](const char* file) { sounds.push_back(file); };
        o.postClose = [this] { ++closes; };
        view = std::make_unique<CashierWindowView>(cashier, rows, o);
        view->Attach(&buffer, &sheet, &font, *sheet.PixelAddress(0, 0));
        // The client is made with the view and the view is then given the client, so this link
        // back can only be set last.
        client = ClientInit(cashier, *view);
        view->SetClient(client.get());
    }

    int Front(int x, int y) const { return *buffer.Front().PixelAddress(x, y); }
    // Copies the colour indexes row by row; two areas of the same size are equal only if each
    // pixel is.
    std::vector<uint8_t> Area(const Dib& dib, int x, int y, int w, int h) const
    {
        std::vector<uint8_t> out;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                out.push_back(*dib.PixelAddress(x + i, y + j));
        return out;
    }
    // What the buffer's front should hold after `draw` on a fresh buffer.
    std::vector<uint8_t> Reference(const std::function<void(BackBuffer&)>& draw, int x, int y, int w, int h)
    {
        // The expected pixels come from plain BackBuffer calls on the same sheet, without the
        // view, so a difference points to what the view drew or where it drew it.
        BackBuffer ref;
        EXPECT_EQ(ref.Create(nullptr, &sheet, L::kPictureW, L::kPictureH), 1);
        draw(ref);
        return Area(ref.Front(), x, y, w, h);
    }
    // A key reaches the view through the mouse entry with its row already chosen. The -1 that
    // Click passes makes the view find the row from the point instead.
    void Press(int row) { view->OnTableMouse(0, 0, kPressLeft, 0, row); }
    void Click(int x, int y)
    {
        view->OnTableMouse(x, y, win::WM_LBUTTONDOWN, win::MK_LBUTTON, -1);
        view->OnTableMouse(x, y, win::WM_LBUTTONUP, 0, -1);
    }

    // Members are destroyed in reverse order, so the client and the view go before the sheet, font
    // and buffer whose addresses the view was given.
    Dib sheet;
    BitmapFont font;
    BackBuffer buffer;
    std::array<ButtonRow, L::kButtonRows> rows{};
    CashierState cashier;
    std::unique_ptr<CashierWindowView> view;
    std::unique_ptr<CashierClient> client;
    std::vector<std::string> boxes, sounds;
    int closes = 0;
};

TEST_F(CashierWindow, HitButtonTakesTheFirstEnabledRowWhoseRectangleHoldsThePointEdgesIncluded)
{
    for (int row : {kButtonViewLog, kButtonDeposit, kButtonConfirm, kButtonContinue})
        view->EnableButton(row);
    struct Case {
        int x, y, row;
    };
    // Edges count as inside: View log starts at (294, 187) and is 82 by 25, so (376, 212) still
    // hits and x = 377 misses. That leaves (380, 190) to Continue, which reaches to (387, 194).
    const Case cases[] = {
        {294, 187, kButtonViewLog},
        {294 + 82, 187 + 25, kButtonViewLog}, // both corners
        {293, 187, 0},
        {294 + 83, 200, 0},
        {38, 93, kButtonDeposit},
        {38 + 110, 93 + 80, kButtonDeposit},
        {150 + 50, 93 + 40, 0},     // withdrawal is not enabled
        {305, 170, kButtonConfirm}, // Confirm (6) comes before Continue (9) where they overlap
        {380, 190, kButtonContinue},
        {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view->HitButton(c.x, c.y), c.row) << c.x << "," << c.y;
    // Rows 0 and 1 have no area: even enabled, the corner finds nothing of theirs.
    view->EnableButton(1);
    // The result 0 doubles as "no button", which works because row 0 has no area and so cannot be
    // a real hit.
    EXPECT_EQ(view->HitButton(0, 0), 0);
}

TEST_F(CashierWindow, KeysActOnlyOnEnabledRowsAndSilentlyAClickPlaysTheButtonSound)
{
    cashier.mode = kModeOffline;
    // Confirm raises the flag of the kind chosen last, kFlagD for a deposit and kFlagW for a
    // withdrawal, so a kind is set before the first press.
    view->SelectTransferKind(kKindDeposit, 0);
    Press(kButtonConfirm); // disabled: nothing
    EXPECT_EQ(client->requestFlags[kFlagD], 0);
    view->EnableButton(kButtonConfirm);
    view->EnableButton(kButtonWithdraw);
    view->EnableButton(kButtonViewLog);
    Press(kButtonConfirm);
    EXPECT_EQ(client->requestFlags[kFlagD], 1);
    Press(kButtonWithdraw); // the choice moves
    Press(kButtonConfirm);
    EXPECT_EQ(client->requestFlags[kFlagW], 1);
    EXPECT_TRUE(sounds.empty()) << "keys play no sound";
    Press(kButtonViewLog);
    EXPECT_EQ(boxes, (std::vector<std::string>{"View log|" + std::string(kViewLogRefusal)}));
    EXPECT_EQ(client->requestFlags[kFlagV], 0) << "OFFLINE the log is refused";

    // Flags stay raised until cleared; without this the kFlagW left by the key would hide whether
    // the right button did anything.
    ClearKeyFlags(*client);
    view->OnTableMouse(300, 160, win::WM_RBUTTONDOWN, 0, -1);
    view->OnTableMouse(300, 160, win::WM_RBUTTONUP, 0, -1);
    EXPECT_EQ(client->requestFlags[kFlagW], 0) << "the right button does nothing";
    // (300, 160) belongs to Confirm alone, as Continue begins only at (305, 169).
    Click(300, 160);
    EXPECT_EQ(client->requestFlags[kFlagW], 1);
    EXPECT_EQ(sounds, (std::vector<std::string>{kButtonSound}));
    // Pressed, moved off and let go elsewhere: no action.
    ClearKeyFlags(*client);
    view->OnTableMouse(300, 160, win::WM_LBUTTONDOWN, win::MK_LBUTTON, -1);
    view->OnTableMouse(100, 20, win::WM_MOUSEMOVE, win::MK_LBUTTON, -1);
    view->OnTableMouse(100, 20, win::WM_LBUTTONUP, 0, -1);
    EXPECT_EQ(client->requestFlags[kFlagW], 0);
    // The press itself is dropped too, so nothing stays pending for a later release.
    EXPECT_EQ(view->PressedRow(), 0);
    // Leave posts the close.
    view->EnableButton(kButtonLeave);
    Press(kButtonLeave);
    EXPECT_EQ(closes, 1);
}

TEST_F(CashierWindow, ContinueIsNeverDrawnDisabledAndTheOthersFollowTheirFlags)
{
    buffer.Refresh(kRefreshSprites);
    // The bare background under Continue, taken before any button is drawn.
    const auto before = Area(buffer.Front(), 305, 169, 82, 25);
    view->DrawButtons(); // all disabled
    EXPECT_EQ(Area(buffer.Front(), 305, 169, 82, 25), before) << "the look at (210, 508) is never drawn";
    // The row is recorded as shown disabled although nothing was drawn, so this field does not
    // prove what is on the screen.
    EXPECT_EQ(rows[kButtonContinue][kBtnShown], kButtonDisabled);
    view->EnableButton(kButtonContinue);
    view->DrawButtons();
    // The same offset of (3, 3) on both sides: into the button at (305, 169) and into its enabled
    // look at (0, 620) of the sheet.
    EXPECT_EQ(Front(305 + 3, 169 + 3), *sheet.PixelAddress(0 + 3, 620 + 3)) << "the enabled look";
    view->ClearButtonFlags();
    view->DrawButtons();
    EXPECT_EQ(Front(305 + 3, 169 + 3), *sheet.PixelAddress(3, 623)) << "stays until the picture is restored";
    view->RestoreBackground();
    // The background picture lies at the same coordinates in sheet and buffer, so (308, 172) is
    // read from both.
    EXPECT_EQ(Front(305 + 3, 169 + 3), *sheet.PixelAddress(308, 172));
}

TEST_F(CashierWindow, TheExplanationTextFollowsTheKindAndTheMode)
{
    // These strings are drawn and compared pixel by pixel, so their spelling and line breaks must
    // match the view's own texts as they are.
    const struct {
        int32_t mode;
        int kind;
        const char* first;
    } cases[] = {
        {kModeOnline, kKindDeposit,
         "This will allow you to choose from\nseveral different ways of transfering\nmoney "
         "to your casino account.\n(Via creditcard, wire transfer, bank\ndrafts etc)."},
        {kModeOffline, kKindDeposit,
         "You are playing in local mode and\nthe deposited amount will be added\nto your "
         "local play-for-fun account.\n\nNo real money transfers will be made."},
        {kModeOnline, kKindWithdraw,
         "This will allow you to withdraw money\nfrom your casino account, and you "
         "can\nspecify how the money will be sent.\n(Via Wire transfer or bank draft).\n"},
        {kModeOffline, kKindWithdraw,
         "You are playing in local mode and\nthe withdrawn amount will be "
         "decresed\nfrom your local play-for-fun account.\n\nNo real money transfers "
         "will be made.\n"},
    };
    const L::Rect& a = L::kExplanationArea;
    for (const auto& c : cases) {
        cashier.mode = c.mode;
        view->SelectTransferKind(c.kind, 1);
        // kKindAsk only reads the choice; the area compared below still belongs to c.kind.
        EXPECT_EQ(view->SelectTransferKind(kKindAsk, 0), c.kind);
        // The reference draws on a clean picture, so a match also proves that the text of the
        // previous round was removed first.
        const auto want = Reference(
            [&](BackBuffer& b) {
                b.DrawText(&sheet, font, c.first, L::kExplanationText.x, L::kExplanationText.y,
                           font.key | kKeyFlag);
            },
            a.x, a.y, a.w, a.h);
        EXPECT_EQ(Area(buffer.Front(), a.x, a.y, a.w, a.h), want) << c.mode << " " << c.kind;
    }
}

TEST_F(CashierWindow, TheWaitAnimationStartsAfterSeventeenTicksAndStepsEveryFourth)
{
    // The second argument decides whether frames will run; the start with 0 further down draws
    // none.
    view->WaitAnimation(kWaitStart, 1);
    EXPECT_EQ(Front(10, 10), NearestBlack(sheet)) << "the wait screen's fill";
    // The panel's top at y = 49 comes from sheet row 388, so y = 60 is 11 rows down in both.
    EXPECT_EQ(Front(5, 60), *sheet.PixelAddress(5, 388 + 11)) << "the panel at (0, 49)";
    std::vector<int> drawnAt;
    // Up to tick 17 nothing is drawn, then each multiple of four draws a frame: 20 is the first,
    // and 32 ticks give four frames.
    for (int tick = 1; tick <= 32; ++tick) {
        const int before = view->FramesDrawn();
        view->WaitAnimation(kWaitTick, 0);
        if (view->FramesDrawn() != before)
            drawnAt.push_back(tick);
    }
    EXPECT_EQ(drawnAt, (std::vector<int>{20, 24, 28, 32}));
    // The frames lie side by side, 46 wide, at sheet row 549; the fourth has index 3 and starts at
    // x = 138.
    EXPECT_EQ(Front(321 + 5, 81 + 5), *sheet.PixelAddress(3 * 46 + 5, 549 + 5)) << "the fourth frame";
    view->WaitAnimation(kWaitStop, 0);
    // Screen row 86 is 37 below the panel's top, and 388 + 37 is 425, the same as 419 + 6. The
    // restored strip begins at row 80, one above the frame.
    EXPECT_EQ(Front(321 + 5, 81 + 5), *sheet.PixelAddress(321 + 5, 419 + 6));
    EXPECT_EQ(Front(321, 80 + 45), *sheet.PixelAddress(321, 419 + 45)) << "46 rows restored";
    // Forty ticks go well beyond the delay of 17, so an animation still running would have drawn
    // again.
    for (int tick = 0; tick < 40; ++tick)
        view->WaitAnimation(kWaitTick, 0);
    EXPECT_EQ(view->FramesDrawn(), 4) << "stopped";

    // The countdown: 0 at the start, 50 once a panel shows, one off per tick, never below 0.
    view->WaitAnimation(kWaitStart, 0);
    EXPECT_EQ(view->WaitAnimation(kWaitCountdown, 0), 0);
    view->ShowPanel("INFO", "text");
    EXPECT_EQ(view->WaitAnimation(kWaitCountdown, 0), kPanelCountdown);
    // 50 less 49 ticks leaves 1; of the two ticks after that, the second must find 0 and leave it
    // there.
    for (int i = 0; i < 49; ++i)
        view->WaitAnimation(kWaitTick, 0);
    EXPECT_EQ(view->WaitAnimation(kWaitCountdown, 0), 1);
    view->WaitAnimation(kWaitTick, 0);
    view->WaitAnimation(kWaitTick, 0);
    EXPECT_EQ(view->WaitAnimation(kWaitCountdown, 0), 0);
    EXPECT_EQ(view->FramesDrawn(), 4) << "a wait screen started inactive draws no frame";
    view->WaitAnimation(kWaitSetCountdown, 7);
    EXPECT_EQ(view->WaitAnimation(kWaitCountdown, 0), 7);
    EXPECT_EQ(view->WaitAnimation(9, 0), 1);
}

TEST_F(CashierWindow, ThePanelCentresItsTitleAndAWordWithoutABlankStaysOnOneLineClippedAtTheEdge)
{
    view->WaitAnimation(kWaitStart, 0);
    view->ShowPanel("TRANSFER INFORMATION", "short");
    const int width = BackBuffer::TextWidth(font, "TRANSFER INFORMATION");
    // Centred in a field 259 wide that begins at x = 25; an odd remainder is rounded towards the
    // left.
    const int x = 25 + (259 - width) / 2;
    const auto want = Reference(
        [&](BackBuffer& b) {
            // Sheet row 398 is 10 below the panel's first row, 388, just as 59 is 10 below 49.
            b.DrawBackground(25, 59, &sheet, 25, 398, 265, 130, kOpaque);
            b.DrawText(&sheet, font, "TRANSFER INFORMATION", x, 64, font.key | kKeyFlag);
        },
        25, 64, 265, 13);
    // Only 13 rows from y = 64 are compared, so the reference can leave out the text below the
    // title.
    EXPECT_EQ(Area(buffer.Front(), 25, 64, 265, 13), want);

    // Sixty characters and no blank: one line from (25, 59), cut at the buffer's edge.
    buffer.Refresh(kRefreshSprites);
    const std::string word(60, 'W');
    view->ShowPanel(nullptr, word.c_str());
    // Guards the test's own premise: a word that fits the 375 pixels right of x = 25 would not be
    // clipped at all.
    ASSERT_GT(BackBuffer::TextWidth(font, word.c_str()), 400 - 25);
    const auto line = Reference(
        [&](BackBuffer& b) {
            b.DrawBackground(0, 49, &sheet, 0, 388, 399, 160, kOpaque);
            b.DrawBackground(25, 59, &sheet, 25, 398, 265, 130, kOpaque);
            b.DrawText(&sheet, font, word.c_str(), 25, 59, font.key | kKeyFlag);
        },
        0, 49, 399, 160);
    EXPECT_EQ(Area(buffer.Front(), 0, 49, 399, 160), line) << "no second line";
    // The dirty rectangles have to be clipped like the pixels, or they would name places outside
    // the picture.
    for (const DirtyRect& r : buffer.Dirty()) {
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.w, 400);
        EXPECT_LE(r.y + r.h, 259);
    }
}

TEST_F(CashierWindow, UserAndBalanceStayInTheirFields)
{
    // Twenty-five characters put the cut to the test: the strip from x = 263 to 302, between name
    // and balance, must keep the sheet's pixels.
    cashier.account.SetName("a-very-long-player-name-x");
    view->ShowUserAndBalance(4000.0);
    const auto want =
        Reference([&](BackBuffer& b) { b.DrawText(&sheet, font, "$4000.00", 318, 60, font.key | kKeyFlag); },
                  318, 60, 80, 13);
    EXPECT_EQ(Area(buffer.Front(), 318, 60, 80, 13), want);
    EXPECT_EQ(Area(buffer.Front(), 263, 60, 40, 13), Area(sheet, 263, 60, 40, 13))
        << "the name ends at its field";
}

} // namespace
} // namespace lumbra::cash
