// The entrance's zoom, the practice offer's layout, the progress bar's cells, the
// country and welcome texts, the backup's copy, the music player and the lobby's
// messages for the entrance codes.
#include <gtest/gtest.h>

#include <fstream>

#include "corvel/casino/Dialogs.h"
#include "corvel/casino/EntranceDialog.h"
#include "corvel/casino/InteriorDialog.h"
#include "corvel/casino/MidiPlayer.h"
#include "corvel/casino/Resources.h"
#include "corvel/casino/wire/tests/TempDir.h"

using namespace afx;
using namespace corvel;

namespace {

// Each step is a twentieth of the picture: step 19 shows 640 * 19 / 20 = 608 by 456 pixels. The
// rectangle stays centred across, give or take one pixel, while its top moves down faster than
// centring would: at step 7 it is 272, where the centre would give 156.
TEST(Zoom, SourceRectanglesCloseInAndSlideDown)
{
    const struct {
        int step, left, top, width, height;
    } rows[] = {
        {19, 15, 20, 608, 456},   {18, 31, 41, 576, 432},   {17, 47, 62, 544, 408},
        {16, 63, 83, 512, 384},   {15, 80, 105, 480, 360},  {14, 95, 125, 448, 336},
        {13, 112, 147, 416, 312}, {12, 127, 167, 384, 288}, {11, 144, 188, 352, 264},
        {10, 160, 210, 320, 240}, {9, 176, 231, 288, 216},  {8, 192, 252, 256, 192},
        {7, 207, 272, 224, 168},
    };
    for (auto r : rows) {
        layout::Rect s = ZoomSource(r.step, 640, 480);
        EXPECT_EQ(s.left, r.left) << r.step;
        EXPECT_EQ(s.top, r.top) << r.step;
        EXPECT_EQ(s.Width(), r.width) << r.step;
        EXPECT_EQ(s.Height(), r.height) << r.step;
        // The source must stay inside the 480 rows of the picture; at step 7 it ends at 272 + 168
        // = 440.
        EXPECT_LE(s.bottom, 480) << r.step;
    }
}

// The window is 16 wider and 330 higher than the background. The text starts 7 below the picture,
// is 275 high, and the buttons follow 10 below it.
TEST(PracticeOffer, LayoutFollowsTheBackground)
{
    OfferLayout a = PracticeOfferLayout(470, 110, 120, 120);
    EXPECT_EQ(a.window, CSize(486, 440));
    EXPECT_EQ(a.text, CRect(5, 117, 475, 392));
    EXPECT_EQ(a.learnX, 470 / 4 - 60 + 5);
    EXPECT_EQ(a.wagerX, 3 * 470 / 4 - 60 + 5);
    EXPECT_EQ(a.buttonY, 402);
    // The buttons now differ in width, which shows that each is centred by its own: 80 wide around
    // a quarter of 300 and 100 wide around three quarters, both moved right by the margin of 5.
    OfferLayout b = PracticeOfferLayout(300, 200, 80, 100);
    EXPECT_EQ(b.window, CSize(316, 530));
    EXPECT_EQ(b.text, CRect(5, 207, 305, 482));
    EXPECT_EQ(b.learnX, 75 - 40 + 5);
    EXPECT_EQ(b.wagerX, 225 - 50 + 5);
    EXPECT_EQ(b.buttonY, 492);
}

// The bar has 50 cells. Red rises over the first 25 and green falls over the rest, so cell 10 has
// red 10 * 255 / 25 = 102 and cell 40 has green 102.
TEST(Progress, CellsRunFromGreenToRedAndTheRestShowsTheDirection)
{
    ProgressBar bar;
    EXPECT_EQ(bar.CellColour(0), RGB(0, 255, 0));
    EXPECT_EQ(bar.CellColour(25), RGB(255, 255, 0));
    EXPECT_EQ(bar.CellColour(10), RGB(102, 255, 0));
    EXPECT_EQ(bar.CellColour(40), RGB(255, 102, 0));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap surface;
    surface.CreateCompatibleBitmap(&dc, 120, 20);
    CBitmap* old = dc.SelectObject(&surface);
    bar.position = 10;
    // Ten filled cells cover x 10 to 29, so x 30 is the first pixel of the rest, white while the
    // bar fills.
    bar.Paint(&dc, CRect(10, 5, 110, 15)); // 100 pixels: 2 per cell
    EXPECT_EQ(dc.GetPixel(10, 5), RGB(0, 255, 0));
    EXPECT_NE(dc.GetPixel(29, 10), RGB(255, 255, 255)); // cell 9 (the device's nearest colour)
    EXPECT_EQ(dc.GetPixel(30, 10), RGB(255, 255, 255));
    // With a negative step the rest is red instead. The pixel 109, 14 is the last one inside, as a
    // rectangle's right and bottom edges are excluded.
    bar.step = -1;
    bar.Paint(&dc, CRect(10, 5, 110, 15));
    EXPECT_EQ(dc.GetPixel(109, 14), RGB(255, 0, 0));
    // A bitmap cannot be deleted while it is selected into a device context, and surface is
    // destroyed before dc, so the old one goes back first.
    dc.SelectObject(old);

    ProgressBar b;
    std::vector<int> seen;
    for (int i = 0; i < 52; ++i) {
        b.Tick();
        seen.push_back(b.position);
    }
    // The 49th tick reaches 50 and the next one already steps back, so the full bar stands for a
    // single tick.
    EXPECT_EQ(seen[48], 50); // filled, turning
    EXPECT_EQ(seen[49], 49);
    EXPECT_EQ(b.step, -1);
}

// A country's name starts at the fifth character, after the code and two blanks, and is cut to 20
// characters. Lines too short to hold a name give no entry.
TEST(Texts, CountriesAndWelcomeInEitherLineEnd)
{
    EXPECT_EQ(
        CountryEntries("US  United States\r\nCA  Canada\nXX  A name longer than twenty characters\nZZ  Last"),
        (std::vector<std::string>{"United States", "Canada", "A name longer than t", "Last"}));
    EXPECT_EQ(CountryEntries(""), std::vector<std::string>{});
    EXPECT_EQ(CountryEntries("\n\r\nAB\n"), std::vector<std::string>{});
    // Every line leaves with \r\n, the last one too even if it had no end, but an empty text stays
    // empty. The 5000 characters below show that long lines are not cut or split.
    EXPECT_EQ(WelcomeText("one\r\ntwo\nthree"), "one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(WelcomeText(""), "");
    const std::string longLine(5000, 'x');
    EXPECT_EQ(WelcomeText(longLine), longLine + "\r\n");
}

TEST(Backup, ACopyReplacesTheTargetWholeOrNotAtAll)
{
    corveltest::TempDir dir;
    // The unnamed streams close at the end of their statements, so both files are fully written
    // before the copy reads them.
    std::ofstream(dir.File("local")) << "records";
    std::ofstream(dir.File("floppy")) << "saved";
    EXPECT_TRUE(ReplaceFile(dir.File("local"), dir.File("floppy")));
    std::ifstream in(dir.File("floppy"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "records");
    // The copy is readable and writable by its owner alone.
    EXPECT_EQ(std::filesystem::status(dir.File("floppy")).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // A missing source or an unwritable target keeps the target as it was.
    EXPECT_FALSE(ReplaceFile(dir.File("none"), dir.File("floppy")));
    EXPECT_FALSE(ReplaceFile(dir.File("floppy"), dir.File("no-such-folder/x")));
    std::ifstream again(dir.File("floppy"));
    std::string kept((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "records");
    // The failed copies must not leave a half-made file beside the target either.
    EXPECT_FALSE(std::filesystem::exists(dir.File("floppy.new")));
}

// Loading fails quietly: the state is 1 and the file name is empty. Play still returns 0 and moves
// the state to 3, so callers need no check of their own.
TEST(Music, AMissingFileLeavesItSilent)
{
    MidiPlayer player("no-such-dir\\interior.mid");
    EXPECT_EQ(player.state, 1);
    EXPECT_TRUE(player.fileName.empty());
    EXPECT_EQ(player.Play(), 0);
    EXPECT_EQ(player.state, 3);
    // The slot does nothing once emptied.
    MusicSlot slot;
    slot.Set(std::make_unique<MidiPlayer>("none.mid"));
    slot.Clear();
    slot.Stop();
    slot.Restart();
    EXPECT_TRUE(slot.Empty());
}

// Codes 4, 5, 7 and 8 bring up a message, each with its own reference; the others show none, and
// for those the remaining outputs are not looked at.
TEST(Lobby, MessagesForTheEntranceCodes)
{
    InstallCasinoResources(CasinoSettings{});
    const struct {
        int code;
        bool shown;
        const char* start;
        UINT caption;
        const char* ref;
    } rows[] = {
        {1, false, "", 0, ""},
        {2, false, "", 0, ""},
        {3, false, "", 0, ""},
        {4, true, "Server did not recognize your user name. If the problem persits",
         res::kStrCommunicationError, " 1008-M0742"},
        {5, true, "Cannot connect to the Server.", res::kStrCommunicationError, " 1008-M0748"},
        {6, false, "", 0, ""},
        {7, true, "Invalid password", res::kStrCommunicationError, " 1009-M0755"},
        {8, true, "Your connection to the Server has been lost.", res::kStrInternalError, " 1001-M0760"},
    };
    for (auto r : rows) {
        CString text;
        UINT caption = 0, icon = 0;
        const char* ref = "";
        EXPECT_EQ(InteriorDialog::EntranceMessage(r.code, text, caption, ref, icon), r.shown) << r.code;
        if (!r.shown)
            continue;
        // rfind with position 0 matches only at the very start, so the row needs to give just the
        // beginning of the text.
        EXPECT_EQ(std::string(static_cast<const char*>(text)).rfind(r.start, 0), 0u) << r.code;
        EXPECT_EQ(caption, r.caption);
        EXPECT_STREQ(ref, r.ref);
    }
}

} // namespace
