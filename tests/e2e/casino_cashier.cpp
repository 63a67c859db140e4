/*
 * Drives the running casino through simulated clicks and keys, and reads the outcome back from its
 * controls, its logs and a captured picture. A test first takes ToEcashWindow or
 * ToOnlineEcashWindow; both end in ThroughTheCashierDoor, which leaves the window's handle in
 * ecash for the clicks that follow. A failed ASSERT returns only from the helper it stands in, so
 * the tests check ecash for null before going on. ShowPage asks FrontPage after its clicks, and
 * PanelShowsBalance compares the captured panel with BalanceLine's own drawing.
 */
#include "tests/e2e/casino_cashier.h"

#include <fstream>

#include "corvel/casino/wire/UserInfoRecord.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/screenshot.h"
#include "platform/win/sys_colors.h"
#include "platform/win/user_constants.h"

namespace e2e {

namespace {

constexpr int kTabsId = 0x3020;
constexpr int kPanelId = 4096;

// The panel's balance line drawn here as the panel draws it at its top left: 18-pixel
// bold Arial, "Balance: " in black, the balance in blue, on the active border's colour.
win::Surface BalanceLine(const std::string& balance, int width, int& height)
{
    using namespace win;
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFont(18, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    height = static_cast<int>(tm.tmHeight);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so row y begins at y * width in the copy below;
    // 32-bit pixels leave no padding between rows.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    RECT all{0, 0, width, height};
    HBRUSH back = CreateSolidBrush(GetSysColor(COLOR_ACTIVEBORDER));
    FillRect(dc, &all, back);
    SetBkMode(dc, TRANSPARENT);
    const std::string label = "Balance: ";
    SIZE labelSize{};
    GetTextExtentPoint32(dc, label.c_str(), static_cast<int>(label.size()), &labelSize);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOut(dc, 0, 0, label.c_str(), static_cast<int>(label.size()));
    SetTextColor(dc, RGB(0, 0, 164));
    TextOut(dc, labelSize.cx, 0, balance.c_str(), static_cast<int>(balance.size()));
    // GDI may batch its drawing, so it is flushed before the bits are read directly from memory.
    GdiFlush();
    Surface out;
    out.Resize(width, height, 0);
    const auto* pixels = static_cast<const uint32_t*>(bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.Row(y)[x] = pixels ? pixels[y * width + x] & 0xFFFFFF : 0;
    // The old objects go back first, because GDI does not delete a bitmap or font properly while
    // it is selected into a device context.
    SelectObject(dc, oldBitmap);
    SelectObject(dc, oldFont);
    DeleteObject(bitmap);
    DeleteObject(font);
    DeleteObject(back);
    DeleteDC(dc);
    return out;
}

} // namespace

void CasinoCashierFixture::AddAnn(int64_t cents)
{
    ::corvel::UserInfo info;
    info.firstName = "Ann";
    info.lastName = "Lee";
    info.birthDate = "11/01/63";
    info.street = "1 Main Street";
    info.city = "Springfield";
    info.state = "IL";
    info.zip = "62701";
    info.country = "USA";
    info.userName = "ann";
    info.email = "ann@example.com";
    info.homePhone = "416-555-1234";
    const std::string file = Folder() + "/ann.info";
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is handed to AddUser.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << ::corvel::UserInfoRecord::Build(info).Bytes();
    AddLocalUser("ann", AddUser("ann", "right", {}, {"--balance", std::to_string(cents), "--info", file}));
}

// Signs in with a fixed name and password, so ann must have been added and the peer started before
// this call.
void CasinoCashierFixture::ToOnlineEcashWindow()
{
    StartCasino("");
    ASSERT_TRUE(ThroughTheDoor()) << Scene();
    ASSERT_TRUE(SignIn("ann", "right"));
    ASSERT_TRUE(UntilDone([&] { return Logged("music", "wav\\interior.mid"); }, 15000)) << Scene();
    ThroughTheCashierDoor();
}

// The path runs through the "Unknown User " box, so it needs a casino that has no record of bob
// yet.
void CasinoCashierFixture::ToEcashWindow()
{
    constexpr const char* kEntrance = "Corvel Rududa: Practice mode";
    constexpr const char* kLogin = "Corvel Rududa Login";
    StartCasino();
    ASSERT_TRUE(Shown(kEntrance, 5000));
    ASSERT_TRUE(Press(kEntrance, win::VK_RETURN));
    ASSERT_TRUE(Shown(kLogin, 5000));
    ASSERT_TRUE(TypeInto(kLogin, "bob"));
    ASSERT_TRUE(Press(kLogin, win::VK_RETURN));
    ASSERT_TRUE(Shown("Unknown User "));
    ASSERT_TRUE(ClickControl("Unknown User ", 1005));
    ASSERT_TRUE(Shown("Practice mode Registration"));
    ASSERT_TRUE(TypeInto("Practice mode Registration", "bob"));
    ASSERT_TRUE(Press("Practice mode Registration", win::VK_RETURN));
    ASSERT_TRUE(UntilDone([&] { return Logged("music", "wav\\interior.mid"); }, 10000));
    ThroughTheCashierDoor();
}

void CasinoCashierFixture::ThroughTheCashierDoor()
{
    // The practice notice comes before the window shows.
    Advance(500);
    const win::HWND lobby = Auto().Resolve("Corvel Rududa");
    ASSERT_TRUE(WhileRunning(
        [&](win::desk::Automation& a) { return a.Mouse(lobby, win::desk::MouseAction::Move, 245, 452); }));
    ASSERT_TRUE(ClickAt(lobby, 245, 452));
    // Each try stores its result in ecash, so the member holds the handle once the wait succeeds
    // and null when it times out.
    ASSERT_TRUE(UntilDone([&] { return (ecash = EcashWindow()) != nullptr; }, 10000)) << Scene();
}

win::HWND CasinoCashierFixture::EcashWindow()
{
    for (const auto& w : Auto().List(false))
        if (w.visible && w.title == "Corvel Ecash")
            return w.hwnd;
    return nullptr;
}

// The log is looked at first because a box the policy answered may never be seen among the
// windows; title then stays empty and no key is pressed. The log counts from its beginning, so an
// earlier box with the same caption also ends the wait. To wait for the n-th box, compare Answered
// with n.
bool CasinoCashierFixture::Answer(const std::string& caption, uint64_t ms)
{
    std::string title;
    if (!UntilDone(
            [&] {
                if (Answered(caption) > 0)
                    return true;
                for (const auto& w : Auto().List(false))
                    if (w.visible && w.title.rfind(caption, 0) == 0) {
                        title = w.title;
                        return true;
                    }
                return false;
            },
            ms))
        return false;
    return title.empty() || Press(title, win::VK_RETURN);
}

// Reads the log anew on each call; a file that does not exist yet counts as 0. A line counts only
// when it also holds a tab.
size_t CasinoCashierFixture::Answered(const std::string& caption) const
{
    std::ifstream in(corvel + "/boxes.log", std::ios::binary);
    size_t n = 0;
    for (std::string line; std::getline(in, line);)
        n += line.rfind(caption, 0) == 0 && line.find('\t') != std::string::npos;
    return n;
}

std::string CasinoCashierFixture::Text(const std::string& window, int id)
{
    for (const auto& c : Window(window, true).controls)
        if (c.id == id && c.visible)
            return c.text;
    return "<none>";
}

bool CasinoCashierFixture::Replace(const std::string& window, int id, const std::string& text)
{
    if (!ClickControl(window, id) || !Press(window, win::VK_END))
        return false;
    // From the end of the text, 30 backspaces clear up to 30 characters; a longer text would keep
    // its beginning.
    for (int i = 0; i < 30; ++i)
        if (!Press(window, win::VK_BACK))
            return false;
    return TypeInto(window, text);
}

std::string CasinoCashierFixture::FrontPage(const std::string& sheet)
{
    const win::desk::WindowInfo w = Window(sheet, true);
    // The pages are the sheet's own children; only the front one is visible.
    for (const auto& c : w.controls)
        if (c.visible && c.parent == w.hwnd && c.cls == "#32770")
            return c.text;
    return {};
}

bool CasinoCashierFixture::ShowPage(const std::string& sheet, const std::string& caption)
{
    if (FrontPage(sheet) == caption)
        return true;
    const win::desk::WindowInfo w = Window(sheet, true);
    for (const auto& c : w.controls) {
        if (c.id != kTabsId)
            continue;
        // The tabs stand in rows of 20 pixels from the control's top; each is tried
        // along its row until the page comes to the front.
        for (int y = c.rect.top + 12; y < c.rect.top + 62; y += 20)
            for (int x = c.rect.left + 8; x < c.rect.right; x += 16) {
                // With the control's top at 30, the rows tried are y = 42, 62 and 82. The
                // rectangle's coordinates are used as they are for a click on the sheet.
                if (!ClickAt(w.hwnd, x, y))
                    return false;
                if (FrontPage(sheet) == caption)
                    return true;
            }
    }
    return false;
}

bool CasinoCashierFixture::PanelShowsBalance(const std::string& sheet, const std::string& balance)
{
    win::HWND panel = nullptr;
    // Only the visible panel is captured, since hidden ones may carry the same id.
    for (const auto& c : Window(sheet, true).controls)
        if (c.id == kPanelId && c.visible)
            panel = c.hwnd;
    std::vector<uint8_t> png;
    win::Surface shot;
    if (!panel || !WhileRunning([&](win::desk::Automation& a) {
            png = a.Capture(panel);
            return !png.empty();
        }) ||
        !win::LoadPng(png, shot))
        return false;
    int height = 0;
    const win::Surface line = BalanceLine(balance, shot.width, height);
    constexpr int kTop = 25;
    // Checked before the comparison so that no row below the picture is read.
    if (shot.height < kTop + height)
        return false;
    // The full width must match pixel for pixel, so "$100.00" fails against "$120.00" and so does
    // anything drawn after the balance. This looks once without waiting; wrap it in UntilDone when
    // the panel may still be repainting.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if ((shot.Row(kTop + y)[x] & 0xFFFFFF) != line.Row(y)[x])
                return false;
    return true;
}

} // namespace e2e
