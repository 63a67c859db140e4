/*
 * Checks that resources described by a ResourceTable of ids, names and file names are found
 * through the Win32 loading calls. The fixture writes small bitmap files and a wave file into a
 * folder of its own, fills the table and registers it; the tests then load strings, dialogs,
 * bitmaps, icons and cursors by id or by name. Teardown unregisters the table before the files are
 * deleted and the fixture that holds it goes away.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/gdi/gdi.h"
#include "platform/kernel/process.h"
#include "platform/ui/tests/ui_test_util.h"
#include "platform/win/cursor_image.h"

using namespace win;

namespace {

// A 2x1 BMP, 24 bits, bottom-up: written field by field. The pixels are blue, green,
// red bytes, then the row's padding.
std::vector<uint8_t> TinyBmp(const std::array<uint8_t, 8>& px = {0, 0, 255, 0, 255, 0, 0, 0})
{
    std::vector<uint8_t> b;
    // BMP fields are little-endian, so the low byte goes out first whatever the byte order of the
    // host.
    auto u16 = [&](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    b.push_back('B');
    b.push_back('M');
    // Whole file size: 14 bytes of file header, 40 of info header and 8 of pixels, 62 in all.
    u32(14 + 40 + 8);
    u32(0);
    // Offset of the pixels, which follow straight after the two headers.
    u32(14 + 40);
    u32(40);
    u32(2);
    // A positive height is what marks the rows as bottom-up.
    u32(1);
    u16(1);
    u16(24);
    u32(0);
    // Two pixels of 3 bytes make 6, and rows are padded to a multiple of 4, so the single row
    // takes 8.
    u32(8);
    u32(0);
    u32(0);
    u32(0);
    u32(0);
    b.insert(b.end(), px.begin(), px.end());
    return b;
}

struct ResourcesTest : ::testing::Test {
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("ui-res-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // Eight bytes with no terminator, the size the wave test expects. The temporary stream
        // closes at the end of the statement, so the file is complete before anything loads it.
        std::ofstream(dir / "click.wav", std::ios::binary) << "RIFFdata";
        auto bmp = TinyBmp();
        // The table says chip.bmp, so on a case-sensitive file system bitmap 129 loads only if the
        // lookup ignores case.
        std::ofstream(dir / "Chip.bmp", std::ios::binary)
            .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
        auto icon = TinyBmp({255, 0, 255, 0, 255, 0, 0, 0}); // magenta (see-through), green
        std::ofstream(dir / "face.bmp", std::ios::binary)
            .write(reinterpret_cast<const char*>(icon.data()), static_cast<std::streamsize>(icon.size()));
        // Icon and cursor share one picture but sit in separate lists with separate names, so a
        // lookup in the wrong list shows up as a wrong result.
        table.icons = {{130, "ICON_1", "face.bmp"}};
        table.cursors = {{140, "HAND_1", "face.bmp"}};
        table.assetFolder = dir.string();
        table.strings = {{1, "Welcome"}, {152, "Please specify your Country"}};
        table.waves = {{7, "CLICK", "click.wav"}};
        table.bitmaps = {{129, nullptr, "chip.bmp"}};
        table.dialogs = {{106,
                          "Options",
                          WS_POPUP | WS_CAPTION,
                          0,
                          0,
                          100,
                          50,
                          {{IDOK, "BUTTON", "OK", WS_VISIBLE, 10, 10, 40, 14}}}};
        table.accelerators = {{1, {{FVIRTKEY, static_cast<WORD>(VK_F1), 9}}}};
        // Passed by address; as a fixture member the table stays alive until TearDown has put null
        // in its place.
        SetResourceTable(&table);
    }
    void TearDown() override
    {
        SetResourceTable(nullptr);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    ResourceTable table;
};

TEST_F(ResourcesTest, StringsTemplatesAndFiles)
{
    char buf[16];
    // The length returned leaves out the terminator.
    EXPECT_EQ(LoadString(nullptr, 1, buf, sizeof buf), 7);
    EXPECT_STREQ(buf, "Welcome");
    // A buffer of 8 holds 7 characters and the terminator, so the text ends at the space after
    // "Please".
    EXPECT_EQ(LoadString(nullptr, 152, buf, 8), 7); // cut to the buffer
    EXPECT_STREQ(buf, "Please ");
    // A missing string also empties the buffer, which still held the cut text.
    EXPECT_EQ(LoadString(nullptr, 99, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_NE(ui::FindDialogTemplate(MAKEINTRESOURCE(106)), nullptr);
    // A number sign followed by digits is the text form of an integer id, so this finds the same
    // entry as MAKEINTRESOURCE(106).
    EXPECT_NE(ui::FindDialogTemplate("#106"), nullptr);
    EXPECT_EQ(ui::FindDialogTemplate(MAKEINTRESOURCE(107)), nullptr);
    EXPECT_NE(LoadAccelerators(nullptr, MAKEINTRESOURCE(1)), nullptr);
    // Wave data by name (any case) and by id.
    for (LPCSTR name : {static_cast<LPCSTR>("click"), MAKEINTRESOURCE(7)}) {
        HRSRC r = FindResource(nullptr, name, RT_WAVE);
        ASSERT_NE(r, nullptr);
        HGLOBAL g = LoadResource(nullptr, r);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(SizeofResource(nullptr, r), 8u);
        // Compared by length, because resource data carries no terminator.
        EXPECT_EQ(std::memcmp(LockResource(g), "RIFFdata", 8), 0);
    }
    EXPECT_EQ(FindResource(nullptr, "nothing", RT_WAVE), nullptr);
    // The bitmap loader of the drawing layer finds the file without regard to case.
    HBITMAP bm = LoadBitmap(nullptr, MAKEINTRESOURCE(129));
    ASSERT_NE(bm, nullptr);
    BITMAP info{};
    GetObject(bm, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 2);
    EXPECT_EQ(info.bmHeight, 1);
    DeleteObject(bm);
}

TEST_F(ResourcesTest, DialogByIdFromTheTable)
{
    HWND owner = uitest::MakeParent();
    // Queued before DialogBox blocks. Return reaches the procedure as a WM_COMMAND with IDOK.
    uitest::RunSteps(owner, {[] { headless::KeyPress(VK_RETURN); }});
    auto proc = [](HWND d, UINT m, WPARAM w, LPARAM) -> INT_PTR {
        if (m == WM_COMMAND && LOWORD(w) == IDOK) {
            // A result of 5 differs from IDOK, so the test can tell that the value comes from the
            // procedure and not from the button.
            EndDialog(d, 5);
            return TRUE;
        }
        // TRUE for WM_INITDIALOG lets the dialog set the first focus itself; zero for the rest
        // asks for default handling.
        return m == WM_INITDIALOG;
    };
    EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(106), owner, proc), 5);
    DestroyWindow(owner);
}

TEST_F(ResourcesTest, ProgramIconsFromFilesAndStandardIconsDrawn)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP canvas = CreateCompatibleBitmap(dc, 40, 40);
    HGDIOBJ old = SelectObject(dc, canvas);
    RECT all{0, 0, 40, 40};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, white);
    // The program's icon: its magenta pixel lets the white through.
    EXPECT_TRUE(DrawIcon(dc, 3, 4, LoadIcon(nullptr, MAKEINTRESOURCE(130))));
    // Drawn at (3, 4), the 2x1 icon covers just (3, 4) and (4, 4).
    EXPECT_EQ(GetPixel(dc, 3, 4), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 4, 4), RGB(0, 255, 0));
    // A standard one the layer draws: the stop sign is red.
    FillRect(dc, &all, white);
    // The canvas was painted white again, so nothing of the first icon can be taken for this one.
    EXPECT_TRUE(DrawIcon(dc, 0, 0, LoadIcon(nullptr, IDI_HAND)));
    EXPECT_EQ(GetPixel(dc, 8, 16), RGB(255, 0, 0));
    EXPECT_FALSE(DrawIcon(dc, 0, 0, nullptr));
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteObject(white);
    DeleteDC(dc);
    // An icon static names its icon and takes its size.
    HWND parent = uitest::MakeParent();
    // Asked for at 100x100, yet the control shrinks to the icon's 2x1.
    HWND icon = uitest::MakeControl(parent, "STATIC", "#130", SS_ICON, 9, 10, 10, 100, 100);
    RECT r;
    GetClientRect(icon, &r);
    EXPECT_EQ(r.right, 2);
    EXPECT_EQ(r.bottom, 1);
    EXPECT_NE(SendMessage(icon, STM_GETICON, 0, 0), 0);
    // A name without an entry leaves the static with no icon, and STM_GETICON answers 0.
    HWND unknown = uitest::MakeControl(parent, "STATIC", "nothing", SS_ICON, 10, 10, 40, 32, 32);
    EXPECT_EQ(SendMessage(unknown, STM_GETICON, 0, 0), 0);
    DestroyWindow(parent);
    // A cursor file comes to the backend with alpha: none where magenta was.
    Surface cursor;
    ASSERT_TRUE(detail::LoadCursorImage(CursorResourceId(LoadCursor(nullptr, MAKEINTRESOURCE(140))), cursor));
    ASSERT_EQ(cursor.width, 2);
    ASSERT_EQ(cursor.height, 1);
    // Pixels are laid out as alpha, red, green, blue from the top byte. The see-through pixel is
    // zero throughout, its magenta gone too, while the green one is fully opaque.
    EXPECT_EQ(cursor.pixels[0], 0u);
    EXPECT_EQ(cursor.pixels[1], 0xFF00FF00u);
    // The table has no cursor 141, so the load reports failure.
    EXPECT_FALSE(detail::LoadCursorImage(141, cursor));
}

TEST_F(ResourcesTest, IconsAndCursorsByName)
{
    // A name finds the entry of its own list, without regard to case.
    EXPECT_EQ(CursorResourceId(LoadIcon(detail::ProcessInstance(), "ICON_1")), 130);
    // Name and id must give the same handle, so programs may compare handles however they loaded
    // the icon.
    EXPECT_EQ(LoadIcon(detail::ProcessInstance(), "icon_1"),
              LoadIcon(detail::ProcessInstance(), MAKEINTRESOURCE(130)));
    EXPECT_EQ(CursorResourceId(LoadCursor(nullptr, "HAND_1")), 140);
    EXPECT_EQ(LoadIcon(nullptr, "HAND_1"), nullptr) << "a cursor's name is no icon";
    EXPECT_EQ(LoadCursor(nullptr, "ICON_1"), nullptr);
    EXPECT_EQ(LoadIcon(nullptr, "ICON_2"), nullptr);
}

} // namespace
