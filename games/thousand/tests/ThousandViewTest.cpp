// The 1000 window on the headless backend: its frame and view, the drawing primitives
// compared pixel by pixel with the generated bitmaps, and the hover under injected
// mouse moves.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "assets/tests/TestTools.h"
#include "games/thousand/App.h"
#include "games/thousand/Resources.h"
#include "games/thousand/View.h"
#include "games/thousand/thousand_layout.h"
#include "platform/backend/headless/headless.h"
#include "platform/kernel/automation_log.h"
#include "platform/media/sound_log.h"
#include "platform/ui/message_box.h"

#ifndef THOUSAND_DIR
#error "THOUSAND_DIR names the program's folder of the run-time tree"
#endif

namespace thousand {
namespace {

using namespace afx;
namespace fs = std::filesystem;
namespace L = layout;
namespace P = layout::pic;

// Each test runs a real application object whose frame and view the fixture creates, then either
// injects mouse input or draws through a WindowSurface, and reads the result back as a snapshot.
// The expected pixels come from the bitmap files in the program's own resource folder. Input and
// repaints take effect when the message queue is drained, so the mouse helpers pump before they
// return. Drawing tests flood the client with magenta first, so a pixel that was not drawn can be
// told from one that was. Screen points are given as client or window pixels, the latter 2 larger
// in both directions.
constexpr uint32_t kMagenta = 0xFF00FFu;

using Picture = assets::test::Pixels;

// The view's background brush (the window colour) as the screen holds it.
uint32_t Background()
{
    const COLORREF c = GetSysColor(COLOR_WINDOW);
    // COLORREF keeps red in its low byte while the snapshot keeps it in bits 16 to 23, so the
    // channels change places: RGB(255, 0, 0), stored as 0x0000FF, becomes 0xFF0000.
    return static_cast<uint32_t>(GetRValue(c)) << 16 | static_cast<uint32_t>(GetGValue(c)) << 8 |
           GetBValue(c);
}

// A width of 0 counts as a failed read and gives nullopt, so a test can assert on the picture
// before it compares pixels.
std::optional<Picture> ReadPicture(int id)
{
    Picture p = assets::test::ReadBmp24(
        assets::test::ReadFile(fs::path(THOUSAND_DIR) / kResourceFolder / BitmapFile(id)));
    if (p.w == 0)
        return std::nullopt;
    return p;
}

// Drains the queue without waiting and returns once it is empty. The null window handle takes in
// the messages of the whole thread, so frame, view and paint messages are all delivered here.
void Pump()
{
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

class TestApp : public CWinApp {
public:
    // As the layer's WinMain names them for the program 1000.
    TestApp() : CWinApp("1000") { m_pszProfileName = "1000.INI"; }
};

// Runs one application per test. The resource table is declared before the app and so is destroyed
// after it. The frame and view pointers are borrowed from the app and must not be used once
// TearDown has destroyed the main window.
struct ThousandView : ::testing::Test {
    void SetUp() override
    {
        table = MakeResourceTable(fs::path(THOUSAND_DIR).append(kResourceFolder).string());
        // The table has to be in place before the window exists, because bitmaps are looked up
        // through whichever table is set at the time they are loaded.
        SetResourceTable(&table);
        app.AddDocTemplate(MakeDocTemplate());
        // A command line left as constructed asks for a new document, and that is what creates the
        // frame and the view.
        CCommandLineInfo info;
        ASSERT_TRUE(app.ProcessShellCommand(info));
        // Delivers the messages queued during creation, the first paint among them, before a test
        // looks at the screen.
        Pump();
        frame = dynamic_cast<CFrameWnd*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        view = dynamic_cast<CMy1000View*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        // The folder carries the test's name, so tests of this fixture do not see each other's
        // saved games.
        dir =
            fs::temp_directory_path() /
            ("thousand-view-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A folder left by an interrupted run could hold a 1000.sav, which would light the Load
        // entry where the menu test expects it dark.
        fs::remove_all(dir);
        fs::create_directories(dir);
        view->Game().SetSavePath((dir / "1000.sav").string());
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion in SetUp, when there may be no main window
        // yet.
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
        Pump();
        MSG m;
        // Takes out just WM_QUIT and drops it, so that no quit message stays in the thread's queue
        // for the next test.
        while (PeekMessage(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        fs::remove_all(dir);
    }

    // Rows and columns of the snapshot are client pixels of the view. Nothing is pumped here, so a
    // repaint still pending is not in it.
    Surface Shot() { return headless::Snapshot(view->m_hWnd); }
    // The whole client in one colour.
    void Fill(uint32_t rgb)
    {
        // Drawing through a client DC invalidates nothing, so the colour stays until something
        // draws over it. Do not pump a pending paint between a fill and the snapshot that relies
        // on it.
        CClientDC dc(view);
        dc.FillSolidRect(0, 0, L::kClientWidth, L::kClientHeight,
                         RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
    }
    // Pixels of the picture that differ from the screen at client point (x, y); a
    // transparent picture (white background) compares only its ink.
    static int Mismatches(const Surface& s, const Picture& p, int x, int y, int w = -1,
                          bool transparent = false, uint32_t background = kMagenta)
    {
        int bad = 0;
        // A negative w compares the full width; otherwise just the first w columns count, such as
        // 30 for a card whose rest lies under its neighbour. The compared part must lie inside the
        // snapshot, as no bounds are checked.
        for (int j = 0; j < p.h; ++j)
            for (int i = 0; i < (w < 0 ? p.w : w); ++i) {
                uint32_t want = p.At(i, j);
                // White in a transparent picture must show what was there before, so a glyph drawn
                // with an opaque white cell counts as a mismatch.
                if (transparent && want == 0xFFFFFFu)
                    want = background;
                // The top byte of a screen pixel is no part of the colour and is masked off.
                if ((s.Row(y + j)[x + i] & 0xFFFFFFu) != want)
                    ++bad;
            }
        return bad;
    }
    // The glyph bitmaps of a number in order, 11 pixels apart, from window point (x, y).
    int NumberMismatches(const Surface& s, const std::vector<int>& ids, int x, int y)
    {
        // Expects the number to stand on magenta. An unreadable glyph gives -1, which cannot pass
        // for the 0 of a perfect match.
        int bad = 0;
        for (size_t i = 0; i < ids.size(); ++i) {
            auto glyph = ReadPicture(ids[i]);
            if (!glyph)
                return -1;
            // Cells are 13 pixels wide but 11 apart, so the comparison stops at 11 columns, before
            // the next glyph's cell begins. From window x 300 the glyphs start at client x 298,
            // 309 and 320.
            bad += Mismatches(s, *glyph, x - 2 + L::kDigitAdvance * static_cast<int>(i), y - 2,
                              L::kDigitAdvance, true);
        }
        return bad;
    }
    void MoveTo(WindowPoint p)
    {
        // Tests name window points, as the hover areas do, while the backend expects client
        // points.
        ClientPoint c = p.ToClient();
        headless::MouseMoveClient(view->m_hWnd, c.x, c.y);
        Pump();
    }
    void ClickAt(WindowPoint p)
    {
        ClientPoint c = p.ToClient();
        headless::Click(view->m_hWnd, c.x, c.y);
        Pump();
    }
    // A reference to the live state, so a test can set up a position directly as well as read it.
    GameState& g() { return view->Game().State(); }

    win::ResourceTable table;
    TestApp app;
    CFrameWnd* frame = nullptr;
    CMy1000View* view = nullptr;
    fs::path dir;
};

TEST_F(ThousandView, TheFrameIsCaptionlessCentredAndItsViewIsTheTablesSize)
{
    CRect r, client;
    frame->GetWindowRect(&r);
    EXPECT_EQ(r.Width(), 650);
    EXPECT_EQ(r.Height(), 519);
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 650) / 2);
    // The top is derived from 525 although the frame is 519 high: on a screen 768 pixels high it
    // is 121, where 519 would give 124.
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 525) / 2);
    // WS_CAPTION is made of WS_BORDER and WS_DLGFRAME. The border bit is masked out because the
    // frame may keep its thin border.
    EXPECT_FALSE(frame->GetStyle() & (WS_CAPTION & ~WS_BORDER));
    EXPECT_TRUE(frame->GetStyle() & WS_SYSMENU);
    EXPECT_EQ(frame->GetMenu(), nullptr);
    view->GetClientRect(&client);
    EXPECT_EQ(client.Width(), L::kClientWidth);
    EXPECT_EQ(client.Height(), L::kClientHeight);
    // The title on the screen from the first paint, and the client beyond the pictures
    // (its right 4 and bottom 33 pixels) in the view's background.
    auto title = ReadPicture(L::PictureResource(P::Title));
    ASSERT_TRUE(title);
    Surface s = Shot();
    EXPECT_EQ(Mismatches(s, *title, 0, 0), 0);
    const uint32_t background = Background();
    // The title fills x 0 to 639 and y 0 to 479, so these points take the first pixels beyond it
    // and the far edges of the 644 x 513 client.
    for (auto [x, y] : {std::pair{640, 0}, {643, 479}, {643, 512}, {0, 480}, {639, 512}, {320, 500}})
        EXPECT_EQ(s.Row(y)[x] & 0xFFFFFFu, background) << x << "," << y;
}

TEST_F(ThousandView, PicturesCardsAndHandsLandWhereTheirCoordinatesSay)
{
    auto tablePic = ReadPicture(L::PictureResource(P::Table));
    ASSERT_TRUE(tablePic);
    DigitLists digits;
    WindowSurface surface(*view, digits);
    Fill(kMagenta);
    // A size of -1 by -1 draws the whole picture; the two magenta checks below show that it ends
    // at 640 x 480.
    surface.DrawPicture(0, 0, -1, -1, 0, 0, P::Table);
    Surface s = Shot();
    EXPECT_EQ(Mismatches(s, *tablePic, 0, 0), 0);
    EXPECT_EQ(s.Row(480)[0] & 0xFFFFFFu, kMagenta);
    EXPECT_EQ(s.Row(0)[640] & 0xFFFFFFu, kMagenta);

    // A clearing copy: the part of the source at the same point.
    Fill(kMagenta);
    // A 20 x 10 part at (100, 50) ends at (119, 59), so column 120 and row 60 must stay untouched.
    surface.DrawPicture(100, 50, 20, 10, 100, 50, P::Table);
    s = Shot();
    EXPECT_EQ(s.Row(50)[100] & 0xFFFFFFu, tablePic->At(100, 50));
    EXPECT_EQ(s.Row(59)[119] & 0xFFFFFFu, tablePic->At(119, 59));
    EXPECT_EQ(s.Row(60)[100] & 0xFFFFFFu, kMagenta);
    EXPECT_EQ(s.Row(50)[120] & 0xFFFFFFu, kMagenta);
    // The prompt strip reaches 3 rows below the table: cleared whole, those rows are the
    // view's background.
    Fill(kMagenta);
    const L::Box& strip = L::kPromptBox;
    // The strip covers rows 453 to 482, and the table picture ends at row 479. Rows 480 to 482
    // therefore have no source pixels, yet must not keep the magenta.
    surface.DrawPicture(strip.x, strip.y, strip.w, strip.h, strip.x, strip.y, P::Table);
    s = Shot();
    const uint32_t background = Background();
    EXPECT_EQ(s.Row(479)[strip.x] & 0xFFFFFFu, tablePic->At(strip.x, 479));
    for (int y = L::kScreenHeight; y < strip.y + strip.h; ++y)
        for (int x : {strip.x, strip.x + strip.w - 1})
            EXPECT_EQ(s.Row(y)[x] & 0xFFFFFFu, background) << x << "," << y;
    // Row 483 and column 612 are the first ones outside the strip.
    EXPECT_EQ(s.Row(strip.y + strip.h)[strip.x] & 0xFFFFFFu, kMagenta);
    EXPECT_EQ(s.Row(480)[strip.x + strip.w] & 0xFFFFFFu, kMagenta);

    // A card at window (200, 357) is at client (198, 355); a strip is its left part.
    auto ace = ReadPicture(L::kCardFaceResource[5]);
    auto back = ReadPicture(L::kCardBackResource);
    ASSERT_TRUE(ace && back);
    Fill(kMagenta);
    // The second argument selects the side: 0 gives the face of card 5, and 2 gives the back
    // whatever the card index.
    surface.DrawCard(5, 0, 200, 357, L::kCardWidth);
    surface.DrawCard(0, 2, 400, 100, L::kCardStripWidth);
    s = Shot();
    EXPECT_EQ(Mismatches(s, *ace, 198, 355), 0);
    EXPECT_EQ(Mismatches(s, *back, 398, 98, L::kCardStripWidth), 0);
    // Client column 428 is the first one beyond the 30-pixel strip and shows that the card was cut
    // there.
    EXPECT_EQ(s.Row(98)[398 + L::kCardStripWidth] & 0xFFFFFFu, kMagenta);

    // A hand of ten spans window x 200 to 543.
    Fill(kMagenta);
    std::vector<int> ten{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    surface.DrawHand(kHuman, 1, ten, 0);
    s = Shot();
    // Row 400 crosses the human's cards, which cover client rows 355 to 452, so its outermost
    // non-magenta pixels mark the ends of the hand.
    int left = L::kClientWidth, right = -1;
    for (int x = 0; x < L::kClientWidth; ++x)
        if ((s.Row(400)[x] & 0xFFFFFFu) != kMagenta) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    EXPECT_EQ(left + 2, 200);
    // The tenth card starts at window x 200 + 9 * 30 = 470 and is 73 wide, so its last pixel is
    // client x 540. Adding 2 converts to window pixels and 1 more gives the exclusive edge, 543.
    EXPECT_EQ(right + 3, 543);
    auto last = ReadPicture(L::kCardFaceResource[9]);
    EXPECT_EQ(Mismatches(s, *last, 198 + 9 * 30, 355), 0);
    // Player 2's hand face down shows at most seven cards.
    Fill(kMagenta);
    surface.DrawHand(2, 1, ten, 0);
    s = Shot();
    int right2 = -1;
    for (int x = 0; x < L::kClientWidth; ++x)
        if ((s.Row(60)[x] & 0xFFFFFFu) != kMagenta)
            right2 = x;
    // Seven cards 25 apart put the last one at window x 416 + 150 = 566 and the right edge at 639.
    // Ten cards would reach 714, beyond the client.
    EXPECT_EQ(right2 + 3, 416 + 6 * 25 + L::kCardWidth);
}

TEST_F(ThousandView, NumbersAreGlyphsElevenPixelsApart)
{
    const auto& sd = L::kScoreDigitResource;
    const auto& dd = L::kDealDigitResource;
    struct Case {
        int value;
        bool deal;
        std::vector<int> glyphs;
    };
    // From 1000 upwards the display stays at 1000, built from the two special glyphs 13 and 12, so
    // 1230 looks the same. -1000 uses the ordinary digits behind the minus glyph. The deal digits
    // have no glyphs for a thousand, so deal number 1000 takes them from the score list.
    const std::vector<Case> cases{
        {0, false, {sd[0]}},
        {-60, false, {sd[10], sd[6], sd[0]}},
        {1230, false, {sd[13], sd[12], sd[12], sd[12]}},
        {-1000, false, {sd[10], sd[1], sd[0], sd[0], sd[0]}},
        {105, true, {dd[1], dd[0], dd[5]}},
        {1000, true, {sd[13], sd[12], sd[12], sd[12]}},
    };
    DigitLists digits;
    WindowSurface surface(*view, digits);
    for (const Case& c : cases) {
        Fill(kMagenta);
        if (c.deal)
            surface.DrawDealNumber(c.value, 300, 200);
        else
            surface.DrawNumber(c.value, 300, 200);
        Surface s = Shot();
        EXPECT_EQ(NumberMismatches(s, c.glyphs, 300, 200), 0) << c.value;
        // The first column after the last 13-pixel cell. For 105 it is 298 + 33 + 2 = 333, and a
        // stray fourth glyph would put its ink from 331 on.
        int after = 298 + L::kDigitAdvance * static_cast<int>(c.glyphs.size()) + 2;
        for (int y = 198; y < 218; ++y)
            EXPECT_EQ(s.Row(y)[after] & 0xFFFFFFu, kMagenta) << c.value;
    }

    // The score sheet: picture 7, then the cells at the x each one gives.
    Fill(kMagenta);
    ScoreSheet sheet;
    sheet.pictureX = L::kScoreSheetAt.x;
    sheet.pictureY = L::kScoreSheetAt.y;
    ScoreSheetRow row;
    row.y = L::kScoreFirstRowY;
    // 120 falls in the band of totals from 100 up, so its first glyph goes to x 224. The sheet
    // draws a cell at the x it is given, so choosing the band is up to whoever fills the row.
    row.cells = {ScoreCell{ScoreCell::Total, 120, L::kScoreColumns[0].hundredUp},
                 ScoreCell{ScoreCell::Dash, 0, L::kScoreColumns[1].dash},
                 ScoreCell{ScoreCell::SurrenderSign, 0, L::kScoreColumns[2].dash}};
    sheet.rows.push_back(row);
    surface.ShowScoreSheet(sheet);
    Surface s = Shot();
    auto sheetPic = ReadPicture(L::PictureResource(P::ScoreSheet));
    ASSERT_TRUE(sheetPic);
    // Takes client points and shifts them by the sheet's own position to reach the picture's
    // pixel.
    auto sheetAt = [&](int x, int y) { return sheetPic->At(x - L::kScoreSheetAt.x, y - L::kScoreSheetAt.y); };
    // The cells over the sheet: compare each glyph with the sheet as background.
    auto cell = [&](int id, int wx, int wy) {
        auto glyph = ReadPicture(id);
        int bad = 0;
        for (int j = 0; j < glyph->h; ++j)
            for (int i = 0; i < glyph->w; ++i) {
                // White glyph pixels must let the sheet's own pixel through, which a fixed
                // background colour could not check.
                uint32_t want =
                    glyph->At(i, j) == 0xFFFFFFu ? sheetAt(wx - 2 + i, wy - 2 + j) : glyph->At(i, j);
                if ((s.Row(wy - 2 + j)[wx - 2 + i] & 0xFFFFFFu) != want)
                    ++bad;
            }
        return bad;
    };
    // The glyphs 1 and 2 of the total 120 are compared at x 224 and 235; its final 0 is not looked
    // at.
    EXPECT_EQ(cell(sd[1], L::kScoreColumns[0].hundredUp, row.y), 0);
    EXPECT_EQ(cell(sd[2], L::kScoreColumns[0].hundredUp + 11, row.y), 0);
    EXPECT_EQ(cell(sd[10], L::kScoreColumns[1].dash, row.y), 0);
    EXPECT_EQ(cell(sd[11], L::kScoreColumns[2].dash, row.y), 0);
}

TEST_F(ThousandView, AMissingDigitBitmapLeavesAnEmptyCellAndTheOthersInPlace)
{
    // A copy in which one digit points to a file that does not exist, so the fixture's own table
    // stays intact.
    win::ResourceTable broken = table;
    for (auto& b : broken.bitmaps)
        if (b.id == L::kScoreDigitResource[3])
            b.file = "no-such-digit.bmp";
    SetResourceTable(&broken);
    DigitLists digits;
    // The digit images are loaded while DigitLists is constructed, so the broken table is needed
    // for that one line and the good one goes back at once.
    SetResourceTable(&table);
    // The failed image must still take up its index. If the list closed up to 13 images, 9 and the
    // minus sign would show their neighbours' glyphs.
    ASSERT_EQ(digits.score.GetImageCount(), 14);
    WindowSurface surface(*view, digits);
    Fill(kMagenta);
    surface.DrawNumber(3, 300, 200);
    surface.DrawNumber(9, 340, 200);
    surface.DrawNumber(-1, 380, 200);
    Surface s = Shot();
    for (int y = 198; y < 218; ++y)
        for (int x = 298; x < 298 + L::kDigitWidth; ++x)
            EXPECT_EQ(s.Row(y)[x] & 0xFFFFFFu, kMagenta);
    EXPECT_EQ(NumberMismatches(s, {L::kScoreDigitResource[9]}, 340, 200), 0);
    EXPECT_EQ(NumberMismatches(s, {L::kScoreDigitResource[10], L::kScoreDigitResource[1]}, 380, 200), 0);
}

TEST_F(ThousandView, MenuEntriesLightUnderTheCursorAsTheyAreOffered)
{
    // (600, 300) lies outside all five menu areas, so it serves both to leave the title and as the
    // resting place of the cursor.
    ClickAt({600, 300});
    ASSERT_EQ(g().phase, Menu);
    auto newLit = ReadPicture(L::PictureResource(P::MenuNewLit));
    auto newNormal = ReadPicture(L::PictureResource(P::MenuNew));
    ASSERT_TRUE(newLit && newNormal);
    const L::MenuEntry& entry = L::kMenu[3];
    // Two opposite corners of the New entry's inclusive area and a point within. The cursor
    // returns to rest before each, so every point has to light the entry anew.
    for (WindowPoint p : {WindowPoint{366, 144}, WindowPoint{398, 243}, WindowPoint{380, 200}}) {
        MoveTo({600, 300});
        EXPECT_EQ(Mismatches(Shot(), *newNormal, entry.at.x, entry.at.y), 0);
        MoveTo(p);
        EXPECT_EQ(Mismatches(Shot(), *newLit, entry.at.x, entry.at.y), 0) << p.x << "," << p.y;
    }
    // One pixel left of the area here and one row below it further down; both must leave the entry
    // dark.
    MoveTo({365, 144});
    EXPECT_EQ(Mismatches(Shot(), *newNormal, entry.at.x, entry.at.y), 0);
    MoveTo({380, 244});
    EXPECT_EQ(Mismatches(Shot(), *newNormal, entry.at.x, entry.at.y), 0);

    // Load only while the file is there; Save and Return only in a game.
    auto lit = [&](size_t i) {
        const L::MenuEntry& e = L::kMenu[i];
        auto pic = ReadPicture(L::PictureResource(e.lit));
        // Aims at the middle of the entry's area, (262, 169) for Load, and then moves away so that
        // the next entry starts from a dark menu.
        MoveTo({(e.area.x0 + e.area.x1) / 2, (e.area.y0 + e.area.y1) / 2});
        bool on = Mismatches(Shot(), *pic, e.at.x, e.at.y) == 0;
        MoveTo({600, 300});
        return on;
    };
    EXPECT_FALSE(lit(1));
    EXPECT_FALSE(lit(2));
    EXPECT_FALSE(lit(4));
    EXPECT_TRUE(lit(0));
    // The length is given because the text contains zero bytes, which would otherwise end it
    // early. The temporary stream closes with the statement, so the file is complete before the
    // next hover, which has to notice it while the menu is already open.
    std::ofstream(dir / "1000.sav", std::ios::binary) << std::string("\x02\x05\x00\x00\x00\x00\x00", 7);
    EXPECT_TRUE(lit(1));
    EXPECT_EQ(CursorResourceId(GetCursor()), L::kCursorNormalResource);
}

TEST_F(ThousandView, TheCardUnderTheCursorIsLitAndTakesTheCardCursor)
{
    // The human to play the first trick's lead with the seven hearts-and-diamonds cards.
    GameState& s = g();
    // Cards 0 to 6 go to the human, 7 to 13 to player 1, 14 to 20 to player 2, and the last three
    // to the talon.
    for (int c = 0; c < kCardCount; ++c)
        s.cardState[static_cast<size_t>(c)] = c < 7 ? kHuman : c < 14 ? 1 : c < 21 ? 2 : kTalon;
    s.phase = HumanPlays;
    s.gameStarted = 1;
    s.leader = kHuman;
    s.declarer = kHuman;
    s.trickCount = 1;
    // Writing to the state paints nothing, so the view is told to redraw before the hover is
    // tried.
    view->Invalidate();
    Pump();
    auto lit0 = ReadPicture(L::kCardLitResource[0]);
    auto normal0 = ReadPicture(L::kCardFaceResource[0]);
    auto lit1 = ReadPicture(L::kCardLitResource[1]);
    ASSERT_TRUE(lit0 && normal0 && lit1);
    MoveTo({210, 400});
    EXPECT_EQ(CursorResourceId(GetCursor()), L::kCursorCardResource);
    // Just the first 30 columns can be compared, since the second card covers the rest.
    EXPECT_EQ(Mismatches(Shot(), *lit0, 198, 355, L::kCardStripWidth), 0);
    // Client x 238 lies in the second card's column, 228 to 257. The first card must go back to
    // its normal face as the second lights up.
    MoveTo({240, 400});
    EXPECT_EQ(CursorResourceId(GetCursor()), L::kCursorCardResource);
    Surface shot = Shot();
    EXPECT_EQ(Mismatches(shot, *normal0, 198, 355, L::kCardStripWidth), 0);
    EXPECT_EQ(Mismatches(shot, *lit1, 228, 355, L::kCardStripWidth), 0);
    MoveTo({600, 300});
    EXPECT_EQ(CursorResourceId(GetCursor()), L::kCursorNormalResource);
    // The 2-pixel edge and points outside: the rules decide, nothing breaks.
    MoveTo({0, 0});
    ClickAt({1, 1});
    EXPECT_EQ(g().phase, HumanPlays);
}

TEST_F(ThousandView, NotesAreBoxesCuesAreWavesAndTheAboutPageIsAWebAddressOnly)
{
    setenv("WIN_MSGBOX", "first", 1);
    setenv("WIN_WINDIR", dir.c_str(), 1);
    win::ui::ClearMessageBoxLog();
    win::media::ClearSoundLog();
    // Called for its effect: reading with true consumes the entries, so those from start-up do not
    // reach the checks below.
    win::detail::ReadAutomationLog(true);
    DigitLists digits;
    WindowSurface surface(*view, digits);
    for (Note n : {Note::LoadRefused, Note::SaveRefused, Note::SaveFailed})
        surface.ShowNote(n);
    auto boxes = win::ui::MessageBoxLog();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "The saved game cannot be read.");
    EXPECT_EQ(boxes[1].text, "This game cannot be saved.");
    EXPECT_EQ(boxes[2].text, "The game could not be saved.");
    for (const auto& b : boxes)
        EXPECT_EQ(b.caption, "1000");

    // Cue 1 is WAVE resource 489, cue 9 is 502; the opening's sound plays nothing.
    surface.PlayCue(1);
    surface.PlayCue(9);
    surface.PlayOpeningSound();
    // Cues run from 1 to 9, so 10 has no resource and must start nothing.
    surface.PlayCue(10);
    std::vector<std::string> started;
    for (const auto& e : win::media::SoundLog())
        if (e.kind == win::media::SoundEvent::SoundStarted)
            started.push_back(e.name);
    EXPECT_EQ(started, (std::vector<std::string>{"resource #489", "resource #502"}));

    // The page of the setting opens only as a web address.
    auto shell = [] {
        // Returns the shell entries written since the previous read, so each check sees just the
        // call before it.
        std::vector<std::string> out;
        for (const auto& e : win::detail::ReadAutomationLog(true))
            if (e.kind == "shell")
                out.push_back(e.text);
        return out;
    };
    // With nothing written to the profile yet, the default address is used.
    surface.OpenAboutPage();
    EXPECT_EQ(shell(), std::vector<std::string>{std::string("open|") + kAboutDefault});
    // A file address, a path, a program name and a web address containing a blank. None may reach
    // the shell, and the default page is not opened in their place.
    for (const char* bad : {"file:///etc/passwd", "/bin/sh", "notepad.exe", "https://x.test/ a"}) {
        app.WriteProfileString(kAboutSection, kAboutEntry, bad);
        surface.OpenAboutPage();
        EXPECT_TRUE(shell().empty()) << bad;
    }
    app.WriteProfileString(kAboutSection, kAboutEntry, "http://thousand.test/rules");
    surface.OpenAboutPage();
    EXPECT_EQ(shell(), std::vector<std::string>{"open|http://thousand.test/rules"});
    // Environment variables belong to the process and would otherwise carry over into later tests.
    unsetenv("WIN_MSGBOX");
    unsetenv("WIN_WINDIR");
}

TEST_F(ThousandView, EveryClickIsAStepEvenAQuickSecondOne)
{
    ClickAt({600, 300});
    ASSERT_EQ(g().phase, Menu);
    // About and straight back to the menu: two clicks at one point in a moment.
    L::Pos about{(L::kMenu[0].area.x0 + L::kMenu[0].area.x1) / 2,
                 (L::kMenu[0].area.y0 + L::kMenu[0].area.y1) / 2};
    ClickAt({about.x, about.y});
    EXPECT_EQ(g().phase, AboutScreen);
    // Windows can report a quick second press at one point as a double click, which must still
    // count as a step. The point, (190, 205), is outside the About page's link, so the click leads
    // back to the menu.
    ClickAt({about.x, about.y});
    EXPECT_EQ(g().phase, Menu);
}

TEST_F(ThousandView, ARepaintWithoutAClickNeverAdvancesTheGame)
{
    ClickAt({600, 300});
    ASSERT_EQ(g().phase, Menu);
    ClickAt({380, 200}); // New
    ASSERT_EQ(g().gameStarted, 1);
    int phase = g().phase;
    // Both values are copies, so a change made by a repaint would show up against them.
    std::array<int32_t, kCardCount> cards = g().cardState;
    for (int i = 0; i < 3; ++i) {
        view->Invalidate();
        Pump();
        // Restoring a minimised window brings a repaint by another way than Invalidate.
        frame->ShowWindow(SW_MINIMIZE);
        frame->ShowWindow(SW_RESTORE);
        Pump();
    }
    EXPECT_EQ(g().phase, phase);
    EXPECT_EQ(g().cardState, cards);
    // The repaint drew the table, not the title.
    auto tablePic = ReadPicture(L::PictureResource(P::Table));
    Surface s = Shot();
    // This point is clear of the three hands, so the table picture itself shows there.
    EXPECT_EQ(s.Row(300)[630] & 0xFFFFFFu, tablePic->At(630, 300));
}

} // namespace
} // namespace thousand
