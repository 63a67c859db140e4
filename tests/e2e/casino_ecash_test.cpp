// The Ecash window in practice mode from the lobby's cashier door: the practice notice,
// a purchase through the waiting dialog booked on the record file's account (the amount
// cut to the balance), the balance summary and the statement practice mode cannot give,
// and Escape closing the window.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/gdi/screenshot.h"
#include "platform/win/user_constants.h"
#include "tests/e2e/casino_lobby.h"

using namespace win;

namespace {

constexpr const char* kEcash = "Corvel Ecash";
constexpr const char* kPractice = "Practice mode Registration";

class CasinoEcash : public e2e::CasinoLobbyFixture {
protected:
    bool ReachLobby(const std::string& name)
    {
        return Shown("Corvel Rududa: Practice mode", 5000) &&
               Press("Corvel Rududa: Practice mode", VK_RETURN) && Shown("Corvel Rududa Login") &&
               ClickControl("Corvel Rududa Login", 1075) && Shown(kPractice) && TypeInto(kPractice, name) &&
               Press(kPractice, VK_RETURN) &&
               UntilDone([&] { return Logged("music", "wav\\interior.mid"); }, 10000);
    }
    // A click on the Ecash window's face, in its client's pixels.
    bool EcashClick(int x, int y)
    {
        const HWND w = Auto().Resolve(kEcash);
        return w && WhileRunning([&](desk::Automation& a) {
                   return a.Mouse(w, desk::MouseAction::Move, x, y) &&
                          a.Mouse(w, desk::MouseAction::Click, x, y);
               });
    }
};

TEST_F(CasinoEcash, PracticePurchaseSummaryAndStatement)
{
    StartCasino();
    ASSERT_TRUE(ReachLobby("bob")) << Scene();
    ASSERT_TRUE(ClickAt(175 + 70, 452));
    ASSERT_TRUE(Shown(kEcash)) << Scene();
    EXPECT_TRUE(Logged("msgbox", "Ecash Message 2008-M1003\tEcash is operating in Practice Mode."))
        << Scene();
    desk::WindowInfo window = Window(kEcash);
    EXPECT_TRUE(window.visible);

    // 600.00 on a balance of 500.00: the request carries 50000 cents.
    ASSERT_TRUE(EcashClick(186 + 18, 186 + 18));
    ASSERT_TRUE(Shown("Ecash Purchase")) << Scene();
    ASSERT_TRUE(ClickControl("Ecash Purchase", 1077));
    ASSERT_TRUE(TypeInto("Ecash Purchase", "600"));
    ASSERT_TRUE(Press("Ecash Purchase", VK_RETURN));
    ASSERT_TRUE(Shown("Process ECASH operation request")) << Scene();
    EXPECT_TRUE(UntilDone([&] { return Logged("sound", "voices\\f93.wav"); }, 2000));
    Advance(6000);
    ASSERT_TRUE(UntilDone([&] { return Logged("msgbox", "Ecash operation result: APPROVED  REF# "); }, 10000))
        << Scene();
    EXPECT_TRUE(Logged("sound", "voices\\f111.wav"));
    ASSERT_TRUE(UntilDone([&] { return !Window("Ecash Purchase").visible; }, 5000)) << Scene();
    auto records = Records("VIRU.LMG");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].field1, "0");

    // The summary shows the practice balance; its statement is refused in practice mode.
    ASSERT_TRUE(EcashClick(97 + 18, 232 + 18));
    ASSERT_TRUE(Shown("Balance summary")) << Scene();
    ASSERT_TRUE(ClickControl("Balance summary", 1031));
    ASSERT_TRUE(UntilDone(
        [&] {
            return Logged("msgbox", "Ecash Message 2009-M0999\tUnable to produce statement in Practice mode");
        },
        5000))
        << Scene();
    EXPECT_FALSE(Window("Ecash Statement").visible);

    ASSERT_TRUE(Press(kEcash, VK_ESCAPE));
    ASSERT_TRUE(UntilDone([&] { return !Window(kEcash).visible; }, 5000)) << Scene();
    EXPECT_TRUE(Window("Corvel Rududa").visible);
}

} // namespace

namespace {

// The account state of MONE195: 17 zero bytes, the withdrawal limit, the statement state
// and the message flag, escaped for the peer's script.
std::string AccountState(int statementState, bool message)
{
    std::string zeros;
    for (int i = 0; i < 17; ++i)
        zeros += "\\x00";
    return zeros + "     50000\\x0" + std::to_string(statementState) + (message ? "\\x01" : "\\x00");
}

class CasinoEcashOnline : public e2e::CasinoLobbyFixture {
protected:
    bool Shot(const std::string& window, const std::string& file)
    {
        const HWND w = Auto().Resolve(window);
        std::vector<uint8_t> png;
        if (!w || !WhileRunning([&](desk::Automation& a) {
                png = a.Capture(w);
                return !png.empty();
            }))
            return false;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return true;
    }
    bool Grab(const std::string& window, Surface& out)
    {
        const HWND w = Auto().Resolve(window);
        std::vector<uint8_t> png;
        return w && WhileRunning([&](desk::Automation& a) {
                   png = a.Capture(w);
                   return !png.empty();
               }) &&
               LoadPng(png, out);
    }
    bool EcashClick(int x, int y)
    {
        const HWND w = Auto().Resolve("Corvel Ecash");
        return w && WhileRunning([&](desk::Automation& a) {
                   return a.Mouse(w, desk::MouseAction::Move, x, y) &&
                          a.Mouse(w, desk::MouseAction::Click, x, y);
               });
    }
    bool ClickIn(const std::string& window, int x, int y)
    {
        const HWND w = Auto().Resolve(window);
        return w && WhileRunning([&](desk::Automation& a) {
                   return a.Mouse(w, desk::MouseAction::Move, x, y) &&
                          a.Mouse(w, desk::MouseAction::Click, x, y);
               });
    }
    // bob signed in online against the peer with the script, the Ecash window open.
    void OpenEcash(const std::vector<std::string>& script)
    {
        AddLocalUser("bob", AddUser("bob", "pw7"));
        StartPeer(script, {"--kinds", "1,2,3"});
        StartCasino("");
        ASSERT_TRUE(ThroughTheDoor() && SignIn("bob", "pw7") &&
                    UntilDone([&] { return Logged("music", "wav\\interior.mid"); }, 15000))
            << Scene();
        ASSERT_TRUE(ClickAt(175 + 70, 452));
        ASSERT_TRUE(Shown("Corvel Ecash")) << Scene();
    }
    // The summary's Current Statement, the statement shown.
    void OpenStatement()
    {
        ASSERT_TRUE(EcashClick(97 + 18, 232 + 18));
        ASSERT_TRUE(Shown("Balance summary")) << Scene();
        ASSERT_TRUE(ClickControl("Balance summary", 1031));
        ASSERT_TRUE(Shown("Ecash Statement")) << Scene();
        Advance(500);
    }
    // A printed page at 300 dots per inch, grey, read in the page's 0.1 mm (y negative
    // downward from the top).
    struct Page {
        int w = 0, h = 0;
        std::vector<unsigned char> px;
        int At(int x, int y) const
        {
            const int dx = x * 300 / 254, dy = -y * 300 / 254;
            return dx >= 0 && dy >= 0 && dx < w && dy < h ? px[static_cast<size_t>(dy * w + dx)] : 255;
        }
        int Grey(int x, int y) const { return At(x, y); }
        bool Ink(int x0, int y0, int x1, int y1) const
        {
            for (int y = std::max(y0, y1); y >= std::min(y0, y1); --y)
                for (int x = x0; x <= x1; ++x)
                    if (At(x, y) < 128)
                        return true;
            return false;
        }
    };
    // One page, as the print folder holds it (also copied to `keep` when given).
    Page Read(const std::string& file, const std::string& keep)
    {
        Page p;
        const std::string pdf = Folder() + "/prints/" + file, pgm = Folder() + "/page";
        if (!keep.empty())
            std::filesystem::copy_file(pdf, keep + "/" + file,
                                       std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(std::system(("pdfinfo '" + pdf + "' | grep -q '^Pages: *1$'").c_str()), 0) << file;
        if (std::system(("pdftoppm -r 300 -gray -singlefile '" + pdf + "' '" + pgm + "'").c_str()) != 0)
            return p;
        std::ifstream in(pgm + ".pgm", std::ios::binary);
        std::string magic;
        int maxv = 0;
        in >> magic >> p.w >> p.h >> maxv;
        in.get();
        p.px.resize(static_cast<size_t>(p.w) * static_cast<size_t>(p.h));
        in.read(reinterpret_cast<char*>(p.px.data()), static_cast<std::streamsize>(p.px.size()));
        if (magic != "P5" || !in)
            p.px.clear();
        return p;
    }
    // The statement view's rectangle in the dialog's client area.
    RECT StatementView()
    {
        for (const auto& c : Window("Ecash Statement", true).controls)
            if (c.id == 4097 && c.rect.top < 50)
                return c.rect;
        return RECT{};
    }
};

// The account state's message, the summary of the peer's amounts, a three-row statement,
// its legend printed (the statement stays) and then the statement printed (it closes),
// each a one-page PDF of the print folder.
TEST_F(CasinoEcashOnline, MessageSummaryStatementAndItsPrints)
{
    const std::string prints = Folder() + "/prints";
    std::filesystem::create_directories(prints);
    ::setenv("WIN_PRINTDIR", prints.c_str(), 1);
    const std::vector<std::string> script = {
        "ecash MONE195 answer " + AccountState(2, true) + "Your card expires in May",
        "ecash MONE118 answer MONE414     12523     50000     14900     20000",
        "ecash MONE117 answer MONE413  3     10000052397CCW123456789      2550D052497001ROULETTE       1000W"
        "052597TRA000000042        50W",
    };
    OpenEcash(script);
    ::unsetenv("WIN_PRINTDIR");
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(Logged("sound", "voices\\f83.wav"));
    EXPECT_TRUE(Logged("msgbox", "Ecash Message 2012-M0763\tYour card expires in May")) << Scene();
    const char* dir = std::getenv("ECASH_SHOTS");
    const std::string shots = dir ? dir : Folder();
    Advance(500);
    EXPECT_TRUE(Shot("Corvel Ecash", shots + "/online_window.png"));
    ASSERT_TRUE(EcashClick(97 + 18, 232 + 18));
    ASSERT_TRUE(Shown("Balance summary")) << Scene();
    EXPECT_TRUE(Shot("Balance summary", shots + "/summary.png"));
    std::map<int, std::string> amounts;
    for (const auto& c : Window("Balance summary", true).controls)
        amounts[c.id] = c.text;
    EXPECT_EQ(amounts[1155], "125.23");
    EXPECT_EQ(amounts[1156], "500.00");
    EXPECT_EQ(amounts[1157], "149.00");
    EXPECT_EQ(amounts[1158], "200.00");
    ASSERT_TRUE(ClickControl("Balance summary", 1031));
    ASSERT_TRUE(Shown("Ecash Statement")) << Scene();
    Advance(2000);
    EXPECT_TRUE(Shot("Ecash Statement", shots + "/statement.png"));

    // Print Codes, then Print, each confirmed in the print dialog.
    auto print = [&](int button, const std::string& file) {
        return ClickControl("Ecash Statement", button) && Shown("Print") && Press("Print", VK_RETURN) &&
               UntilDone([&] { return std::filesystem::exists(prints + "/" + file); }, 5000);
    };
    ASSERT_TRUE(print(4, "Statement.pdf")) << Scene();
    const Page codes = Read("Statement.pdf", dir ? shots : "");
    ASSERT_FALSE(codes.px.empty());
    // The legend from x 420, its rows 4 mm apart from 23 mm down: the codes end at 41.3 mm,
    // their texts begin at 42.7 mm; the fifth row is a gap; the 54th is the last entry.
    auto row = [](int r) { return -230 - 40 * r; };
    EXPECT_TRUE(codes.Ink(340, row(0) + 30, 413, row(0))) << "CCW";
    EXPECT_TRUE(codes.Ink(427, row(0) + 30, 800, row(0))) << "Credit Card Withdraw";
    EXPECT_FALSE(codes.Ink(200, row(4) + 30, 1500, row(4))) << "the gap";
    EXPECT_TRUE(codes.Ink(427, row(53) + 30, 800, row(53))) << "Other Game Result";
    EXPECT_FALSE(codes.Ink(200, row(54) + 30, 1500, row(54) - 200));
    Advance(500);
    EXPECT_TRUE(Window("Ecash Statement").visible);

    ASSERT_TRUE(print(3, "Statement (2).pdf")) << Scene();
    const Page statement = Read("Statement (2).pdf", dir ? shots : "");
    ASSERT_FALSE(statement.px.empty());
    // The heading at 35 mm, the table's rows 4 mm apart from 24 mm down, the second one on
    // a grey band, the deposit of the first under Deposits (96 to 117 mm).
    EXPECT_TRUE(statement.Ink(350, -50, 600, -80)) << "User bob";
    EXPECT_TRUE(statement.Ink(1000, -110, 1380, -140)) << "Total balance";
    EXPECT_TRUE(statement.Ink(965, -240, 1165, -280)) << "25.50";
    EXPECT_NEAR(statement.Grey(1065, -300), 220, 8);
    EXPECT_FALSE(statement.Ink(965, -282, 1165, -318));
    EXPECT_FALSE(statement.Ink(200, -420, 1500, -2000)) << "three rows only";
    ASSERT_TRUE(UntilDone([&] { return !Window("Ecash Statement").visible; }, 5000)) << Scene();
    ASSERT_TRUE(Press("Corvel Ecash", VK_ESCAPE));
    EXPECT_TRUE(UntilDone([&] { return PeerLog().find("ecash MONE117") != std::string::npos; }, 5000));
}

// 70 rows: the table holds the last 50, the last of them a deposit, the others
// withdrawals. Paging the view down ends on that row, its cells whole beside the
// scroll bar.
TEST_F(CasinoEcashOnline, SeventyRowsScrollToTheLast)
{
    std::string rows;
    for (int i = 0; i < 70; ++i)
        rows += "052397CCW123456789" + std::string(i == 69 ? "      9999D" : "       100W");
    OpenEcash({"ecash MONE195 answer " + AccountState(2, false), "ecash MONE118 answer MONE414",
               "ecash MONE117 answer MONE413 70   1000000" + rows});
    if (HasFatalFailure())
        return;
    OpenStatement();
    if (HasFatalFailure())
        return;
    const RECT view = StatementView();
    ASSERT_GT(view.right, view.left) << Scene();
    // Inside the view's borders; its vertical bar at the right, no horizontal one.
    const int left = view.left + 3, bottom = view.bottom - 3, bar = view.right - 3 - 16;
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(ClickIn("Ecash Statement", bar + 8, bottom - 16 - 4));
    Advance(500);
    const char* dir = std::getenv("ECASH_SHOTS");
    EXPECT_TRUE(Shot("Ecash Statement", std::string(dir ? dir : Folder()) + "/statement70.png"));
    Surface shot;
    ASSERT_TRUE(Grab("Ecash Statement", shot));
    // Dark pixels (text) in a column's cell of the row whose bottom is y.
    auto inked = [&](int x0, int x1, int y) {
        for (int yy = y - 9; yy < y; ++yy)
            for (int x = left + x0; x < left + x1; ++x)
                if ((shot.Row(yy)[x] & 0xFF) < 0x60)
                    return true;
        return false;
    };
    // Columns in pixels at 96 dpi, inside their separators: withdrawals 151 to 231,
    // deposits 231 to 310, balance 310 to 389; the last row fills the view's last 11
    // pixel rows, grey (an odd row).
    const int last = bottom - 1, above = bottom - 12;
    EXPECT_EQ(shot.Row(last - 2)[left + 200] & 0xFFFFFF, 0xC0C0C0u);
    EXPECT_TRUE(inked(233, 309, last)) << "the deposit of the last row";
    EXPECT_FALSE(inked(153, 230, last));
    EXPECT_TRUE(inked(153, 230, above)) << "a withdrawal above it";
    EXPECT_FALSE(inked(233, 309, above));
    // The balance's last digits stand left of the bar: 10000.00 - 69 + 99.99.
    EXPECT_LE(left + 389, bar);
    EXPECT_TRUE(inked(370, 388, last)) << "the balance cell cut";
    ASSERT_TRUE(Press("Ecash Statement", VK_ESCAPE));
}

} // namespace
