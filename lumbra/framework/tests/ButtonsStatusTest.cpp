/*
 * Checks button drawing and the status line by reading pixels back from a real buffer drawn from a
 * generated sheet. Buttons changes flags in a table of rows and draws a row when its look differs
 * from the one recorded as shown. StatusLine draws through the same buffer and uses Buttons to
 * know whether the mouse rests on an enabled row and which chips to enable. Its timing is counted
 * in calls to StatusLineTick, so the tests step it by hand.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/Buttons.h"
#include "lumbra/framework/StatusLine.h"
#include "lumbra/framework/tests/PictureFixture.h"
#include "platform/win/user.h"

namespace {

using namespace lumbra;
using fw_test::SheetPixel;

// The sheet pixel value that keyed buttons leave undrawn.
constexpr int kKey = 33;

// The buffer is created from the sheet before the buttons are attached to it. Row 0 is an empty
// row that stands for no button, row 1 a hot spot, rows 2 and 3 an opaque and a keyed picture, and
// rows 4 to 10 the chip and game buttons.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        font = fw_test::MakeFont();
        fw_test::MakeSheet(sheet, font);
        ASSERT_EQ(buffer.Create(nullptr, &sheet, 640, 480), 1);
        // Empties the dirty list that Create filled, so the tests can count the rectangles their
        // own drawing adds.
        buffer.Refresh(kRefreshSprites);
        rows = {
            ButtonRow{},
            ButtonRow{kButtonHotSpot, 0, 0, -1, -1, -1, -1, -1, -1, 20, 20, 1, 0, 0},
            PictureButton(kButtonOpaque, 100, 100, 300, 0, 30, 10),
            // Keyed, with no disabled look: the table shows through when disabled.
            ButtonRow{kButtonKeyed, 200, 100, -1, -1, 400, 0, 430, 0, 30, 10, 0, 0, kButtonNeverShown},
        };
        for (int i = 4; i <= 10; ++i)
            rows.push_back(PictureButton(kButtonOpaque, 10 * i, 300, 500, 0, 8, 8));
        // Buttons works on these rows themselves, not on a copy: the tests change them and read
        // its results there. They are all pushed first, since growing the vector can move its
        // storage.
        buttons.SetTable(rows);
        buttons.Attach(&buffer, &sheet);
        buttons.SetSpriteKey(kKey);
    }
    int Back(int x, int y) const { return *buffer.Background().PixelAddress(x, y); }

    BitmapFont font;
    Dib sheet;
    BackBuffer buffer;
    std::vector<ButtonRow> rows;
    Buttons buttons;
};

TEST_F(ScreenTest, DrawButtonDrawsEachLookOnceAndErasesMissingLooks)
{
    // The looks of a PictureButton lie side by side in the sheet. The enabled one is a button's
    // width to the right of the first, here at 300 + 30 = 330.
    buttons.DrawButton(&sheet, 2, kButtonEnabled);
    EXPECT_EQ(Back(100, 100), SheetPixel(330, 0));
    EXPECT_EQ(rows[2][kBtnShown], kButtonEnabled);
    const size_t dirty = buffer.Dirty().size();
    buttons.DrawButton(&sheet, 2, kButtonEnabled);
    EXPECT_EQ(buffer.Dirty().size(), dirty) << "the state already shown draws nothing";
    // A new source point needs the shown state reset to take effect.
    rows[2][kBtnEnabledX] = 0;
    buttons.DrawButton(&sheet, 2, kButtonEnabled);
    EXPECT_EQ(Back(100, 100), SheetPixel(330, 0));
    rows[2][kBtnShown] = kButtonNeverShown;
    buttons.DrawButton(&sheet, 2, kButtonEnabled);
    EXPECT_EQ(Back(100, 100), SheetPixel(0, 0));

    // Keyed look: sheet pixels of the key colour leave the table.
    *sheet.PixelAddress(401, 0) = kKey;
    // Sheet column 401 now holds the key, so buffer column 201 keeps the table while its neighbour
    // 200 is painted.
    buttons.DrawButton(&sheet, 3, kButtonEnabled);
    EXPECT_EQ(Back(200, 100), SheetPixel(400, 0));
    EXPECT_EQ(Back(201, 100), SheetPixel(201, 100));
    // This row has -1 as its disabled source, so drawing that look erases the button back to the
    // table picture.
    buttons.DrawButton(&sheet, 3, kButtonDisabled);
    EXPECT_EQ(Back(200, 100), SheetPixel(200, 100));

    const size_t before = buffer.Dirty().size();
    buttons.DrawButton(&sheet, 1, kButtonPressed); // a hot spot is never drawn
    buttons.DrawButton(&sheet, buttons.Rows(), kButtonEnabled);
    buttons.DrawButton(&sheet, -1, kButtonEnabled);
    EXPECT_EQ(buffer.Dirty().size(), before);
    EXPECT_EQ(rows[1][kBtnShown], 0);
}

TEST_F(ScreenTest, FlagsChangeLooksOnlyAtTheNextDraw)
{
    buttons.EnableButton(buttons.Rows()); // one past the table: ignored
    buttons.EnableButton(-1);
    for (int i = 4; i <= 10; ++i)
        buttons.EnableButton(i);
    buttons.DisableChipButtons();
    for (int i = 4; i <= 8; ++i)
        EXPECT_EQ(rows[static_cast<size_t>(i)][kBtnEnabled], 0) << i;
    EXPECT_EQ(rows[9][kBtnEnabled], 1);
    EXPECT_EQ(rows[9][kBtnShown], kButtonNeverShown);
    // Until this call the flags had changed but the shown state had not. Row 9 sits at x 90 and
    // takes its enabled look from 500 + 8 = 508.
    buttons.DrawButtons();
    EXPECT_EQ(rows[9][kBtnShown], kButtonEnabled);
    EXPECT_EQ(rows[4][kBtnShown], kButtonDisabled);
    EXPECT_EQ(Back(90, 300), SheetPixel(508, 0));
    buttons.DisableGameButtons();
    EXPECT_EQ(rows[9][kBtnEnabled], 0);
    EXPECT_EQ(rows[10][kBtnEnabled], 0);
    EXPECT_EQ(rows[2][kBtnEnabled], 0);
    // The hot spot is left enabled when the game buttons are turned off.
    EXPECT_EQ(rows[1][kBtnEnabled], 1);
}

TEST_F(ScreenTest, TheHandCursorShowsOnlyOverAnEnabledButton)
{
    win::HCURSOR hand = win::LoadCursor(nullptr, win::IDC_HAND);
    win::HCURSOR arrow = win::LoadCursor(nullptr, win::IDC_ARROW);
    // With equal handles the checks below could not tell the two cursors apart.
    ASSERT_NE(hand, arrow);
    buttons.SetHandCursor(hand);
    buttons.SetRowUnderMouse(1);
    buttons.SetButtonCursor();
    EXPECT_EQ(win::GetCursor(), hand);
    buttons.SetRowUnderMouse(2);
    buttons.SetButtonCursor();
    EXPECT_EQ(win::GetCursor(), arrow);
    // A row outside the table counts as no button and gives the arrow.
    buttons.SetRowUnderMouse(99);
    buttons.SetButtonCursor();
    EXPECT_EQ(win::GetCursor(), arrow);
}

class StatusTest : public ScreenTest {
protected:
    // The status line's text as drawn: glyph by glyph from the first ink column.
    bool LineShows(const std::string& text, int x = 6) const
    {
        int pen = x;
        for (char c : text) {
            const FontGlyph& g = font.Glyph(c);
            if (c != ' ' && Back(pen, 467) != fw_test::kInk)
                return false;
            pen += g.width + 1;
        }
        return true;
    }
    // Compares the same pixel row with the table picture, from the text's first column up to 99.
    bool LineClear() const
    {
        for (int x = 6; x < 100; ++x)
            if (Back(x, 467) != SheetPixel(x, 467))
                return false;
        return true;
    }
};

TEST_F(StatusTest, AHoverTextStaysFifteenFramesAndTheStickyMessageReturnsAfterFifty)
{
    StatusLine status(buffer, &sheet, font, buttons);
    status.SetStatusMsg("Place your bets");
    rows[9][kBtnEnabled] = 1;
    buttons.SetRowUnderMouse(9);
    status.PrintStatusMsg("%s", "Deal the cards");
    EXPECT_STREQ(status.Line(), "Deal the cards");
    // While the mouse is on an enabled button the text does not age, however many frames pass.
    for (int i = 0; i < 100; ++i)
        status.StatusLineTick();
    EXPECT_TRUE(LineShows("Deal the cards"));
    // Row 0 means the mouse has left. The count starts here: 15 ticks keep the text and the 16th
    // clears it.
    buttons.SetRowUnderMouse(0);
    for (int i = 0; i < 15; ++i)
        status.StatusLineTick();
    EXPECT_TRUE(LineShows("Deal the cards")) << "still there 14 frames after";
    status.StatusLineTick();
    EXPECT_TRUE(LineClear());
    EXPECT_TRUE(status.ShowAgain());
    // Makes 34 more ticks, 15 + 1 + 34 = 50 in all, and the line is still empty. The 51st brings
    // the sticky message back.
    for (int i = 16; i < 50; ++i)
        status.StatusLineTick();
    EXPECT_TRUE(LineClear());
    status.StatusLineTick();
    EXPECT_STREQ(status.Line(), "Place your bets");
    EXPECT_TRUE(LineShows("Place your bets"));
    EXPECT_FALSE(status.ShowAgain());
}

TEST_F(StatusTest, OutsideTextIsNeverAFormatAndLongTextIsReplaced)
{
    StatusLine status(buffer, &sheet, font, buttons);
    // Passed as an argument, this is copied as it stands. As a format, its %s and %n would reach
    // for arguments that were not given.
    const char* fromServer = "100% %s %n";
    status.PrintStatusMsg("%s", fromServer);
    EXPECT_STREQ(status.Line(), fromServer);
    // 280 characters is the longest line accepted; one more and the whole text is replaced, not
    // cut. The sticky message is cut instead, at 299.
    status.PrintStatusMsg("%s", std::string(281, 'x').c_str());
    EXPECT_STREQ(status.Line(), "PrintStatusMsg: String to long");
    status.PrintStatusMsg("%s", std::string(280, 'x').c_str());
    EXPECT_EQ(std::string(status.Line()).size(), 280u);
    status.SetStatusMsg("%s", std::string(400, 'y').c_str());
    EXPECT_EQ(std::string(status.Sticky()).size(), 299u);

    std::string client;
    // The 2 adds two blanks behind the formatted text. The result goes both to the caller's string
    // and to the kept message, which PrintStatusMsg without arguments then shows.
    status.SetClientStatusMsg(client, 2, "Win %d%%", 5);
    EXPECT_EQ(client, "Win 5%  ");
    status.PrintStatusMsg();
    EXPECT_STREQ(status.Line(), "Win 5%  ") << "a % in the kept text is shown, not read again";
}

TEST_F(StatusTest, ClippedTextBlanksOddCharactersAndStopsAtTheWidth)
{
    StatusLine status(buffer, &sheet, font, buttons);
    status.DrawClippedText(10, 200, 1000, "A_[b");
    const int blank = font.Glyph(' ').width + 1;
    const int a = font.Glyph('A').width + 1;
    EXPECT_EQ(Back(10, 200), fw_test::kInk);
    EXPECT_EQ(Back(10 + a, 200), SheetPixel(10 + a, 200)) << "_ is a blank";
    // Both '_' and '[' advance by a blank's width, so the b starts two blanks after the A.
    EXPECT_EQ(Back(10 + a + 2 * blank, 200), fw_test::kInk);
    // Wider than the width: cut before the first character that does not fit.
    buffer.Refresh(kRefreshSprites);
    // One pixel short of holding the blank after the A, so only the A is drawn and the dirty
    // rectangle is exactly its advance wide.
    status.DrawClippedText(10, 220, a + blank - 1, "A b");
    ASSERT_FALSE(buffer.Dirty().empty());
    EXPECT_EQ(buffer.Dirty().back().w, a);
}

TEST_F(StatusTest, ShowMoneyEnablesTheChipsTheAmountCovers)
{
    StatusLine status(buffer, &sheet, font, buttons);
    status.ShowMoney(30.0, true);
    // An amount of 30 covers the first three chip rows, 4 to 6, and not rows 7 and 8.
    const int want[] = {1, 1, 1, 0, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rows[static_cast<size_t>(4 + i)][kBtnEnabled], want[i]) << i;
    // ShowMoney also draws the chips; EnableButton alone would have left the shown state as it
    // was.
    EXPECT_EQ(rows[6][kBtnShown], kButtonEnabled);
    EXPECT_EQ(Back(18, 434), fw_test::kInk) << "the $ sign";
    // With false, even an amount that covers more chips leaves all five disabled.
    status.ShowMoney(1000.0, false);
    for (int i = 4; i <= 8; ++i)
        EXPECT_EQ(rows[static_cast<size_t>(i)][kBtnEnabled], 0);
}

TEST_F(StatusTest, ModeTextAtTheRightEnd)
{
    StatusLine status(buffer, &sheet, font, buttons);
    status.PrintModeMsg("OFFLINE");
    // The mode shares the status line's pixel row but starts at column 590.
    EXPECT_TRUE(LineShows("OFFLINE", 590));
}

} // namespace
